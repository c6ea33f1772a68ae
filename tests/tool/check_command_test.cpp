// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool check, run as a user runs it: one line for each problem on
// standard output, the counts on standard error, and an exit status that a
// script can test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diag_capture.h"
#include "tool/tool_runner.h"

namespace {

const std::string kSamples = WXMIV_SAMPLES_DIR;

TEST(CheckCommandTest, TheSamplesPassWithNothingWritten) {
  for (const char* sample : {"BBC100.tti", "LEVEL25.tti"}) {
    SCOPED_TRACE(sample);
    const ToolRun run = Tool({"check", kSamples + "/" + sample});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
}

TEST(CheckCommandTest, ProblemsAreLinesOnStandardOutputWithStatusThree) {
  TempFolder folder;
  const std::string path = folder.Write(
      "carousel.tti",
      "PN,10101\nSC,0001\nOL,1,one\nPN,10102\nSC,0001\nOL,1,two\nOL,5,\x1bMTall\nOL,6,  hidden\n");
  const ToolRun run = Tool({"check", path});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(
      run.out,
      "P101 subpage 1: error: subcode 0001 is an earlier subpage's as well: receivers take the two for one "
      "subpage (a save in the editor gives this one a subcode of its own) [subcode-shared]\n"
      "P101 subpage 1, row 6, columns 2-7: warning: row 6 lies under the double height of row 5: receivers "
      "do not show its text [row-hidden-under-double-height]\n");
  EXPECT_EQ(run.err, "wxmiv-tool: " + path + ": 1 error and 1 warning\n");

  // The library's lines go to standard error with --verbose; the findings stay alone on standard output.
  const ToolRun verbose = Tool({"--verbose", "check", path});
  EXPECT_EQ(verbose.status, 3);
  EXPECT_EQ(verbose.out, run.out);
  EXPECT_NE(verbose.err.find("Finished reading page. Loaded=1 type=1"), std::string::npos) << verbose.err;
}

TEST(CheckCommandTest, AFileThatCannotBeReadIsStatusTwoAndWrongArgumentsOne) {
  TempFolder folder;
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{"check", folder.Path("missing.tti")}, 2, ": cannot be opened: No such file or directory\n"},
      {{"check", folder.Write("notes.txt", "a few words, no page\n")},
       2,
       ": not a page file that can be read\n"},
      {{"check", folder.Path("")},
       2,
       ": not a regular file (a folder, a pipe or a device); it was not opened\n"},
      {{"check"}, 1, "usage: wxmiv-tool check FILE\n"},
      {{"check", "a.tti", "b.tti"}, 1, "wxmiv-tool: one argument too many: 'b.tti'\n"},
      {{"check", "--strict"}, 1, "wxmiv-tool: unknown option '--strict'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(CheckCommandTest, HelpDescribesTheCommandAndItsStatus) {
  const ToolRun help = Tool({"check", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: wxmiv-tool check FILE\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("Exit status 0 when nothing was found, 3 when"), std::string::npos) << help.out;
  const ToolRun usage = Tool({"--help"});
  EXPECT_NE(usage.out.find("\n  check FILE "), std::string::npos) << usage.out;
  EXPECT_NE(usage.out.find("3 problems found (check)"), std::string::npos) << usage.out;
}

// A file that no reader recognises but that is long enough reads as a raw
// page dump, as convert says; check says it too, and checks that page.
TEST(CheckCommandTest, ARawDumpIsCheckedWithANote) {
  TempFolder folder;
  const std::string path =
      folder.Write("photo.jpg", std::string("\xFF\xD8\xFF\xE0") + std::string(2000, '\x7F'));
  const ToolRun run = Tool({"check", path});
  EXPECT_NE(run.err.find("wxmiv-tool: " + path +
                         ": no page format recognised; its first 1000 bytes were read as a raw page dump\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out.rfind("P1FF: error: the page has no number", 0), 0u) << run.out;
}

}  // namespace
