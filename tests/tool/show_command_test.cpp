// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool show, run as a user runs it: a separate process on a small page file.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/packet_fixtures.h"
#include "page/teletext_codes.h"
#include "tool/tool_runner.h"

namespace {

ToolRun Show(std::vector<std::string> args) {
  args.insert(args.begin(), "show");
  return Tool(args);
}

std::size_t CodePoints(const std::string& utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kRed = "38;2;255;0;0;48;2;0;0;0";

// Row 1: red text, then concealed text. Row 2: graphics red, a block, the
// left column, the middle row; separated, a block. Row 3: yellow flashing
// text. Row 4: double height, so row 5 is not drawn. Row 6: an escape code
// stored as a cell. A second subpage follows.
const char kFixture[] =
    "PN,12300\r\n"
    "SC,0000\r\n"
    "OL,0,XXXXXXXX mpp DAY dd MTH         hh:nn.ss\r\n"
    "OL,1,\x1b"
    "ARed\x1b"
    "Xsecret\r\n"
    "OL,2,\x1bQ\x7f"
    "5,\x1bZ\x7f\r\n"
    "OL,3,\x1b"
    "C\x1bHblink\r\n"
    "OL,4,\x1bMTall\r\n"
    "OL,5,underneath\r\n"
    "OL,6,esc\x1b[here\r\n"
    "PN,12301\r\n"
    "SC,0001\r\n"
    "OL,1,second subpage\r\n";

class ShowCommandTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder.Write("fixture.tti", kFixture);
};

TEST_F(ShowCommandTest, AnsiColoursSextantsBlinkAndDoubleHeight) {
  const ToolRun run = Show({path});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 25u) << "the double row twice, the row under it not at all";

  // The header shows the page and the clock, filled now.
  EXPECT_TRUE(Has(lines[0], "P123     123 ")) << lines[0];
  EXPECT_TRUE(std::regex_search(lines[0], std::regex("[0-9][0-9]:[0-9][0-9]\\.[0-9][0-9]"))) << lines[0];
  EXPECT_FALSE(Has(lines[0], "mpp"));

  EXPECT_TRUE(Has(lines[1], kRed + "mRed")) << lines[1];
  EXPECT_FALSE(Has(run.out, "secret")) << "concealed";
  // Block, left column, middle row; the separated block.
  EXPECT_TRUE(Has(lines[2], kRed + "m\xe2\x96\x88\xe2\x96\x8c\xf0\x9f\xac\x8b \xe2\x96\x88")) << lines[2];
  EXPECT_TRUE(Has(lines[3], "38;2;255;255;0;48;2;0;0;0;5mblink")) << lines[3];

  EXPECT_EQ(lines[4].rfind("\x1b#3", 0), 0u);
  EXPECT_EQ(lines[5].rfind("\x1b#4", 0), 0u);
  EXPECT_TRUE(Has(lines[4], "Tall"));
  EXPECT_TRUE(Has(lines[5], "Tall"));
  EXPECT_FALSE(Has(run.out, "underneath"));
  EXPECT_TRUE(Has(lines[6], "esc here")) << "an escape cell never reaches the terminal";
  for (const std::string& line : lines) EXPECT_EQ(line.substr(line.size() - 4), "\x1b[0m");
}

TEST_F(ShowCommandTest, RevealShowsConcealedText) {
  const ToolRun run = Show({path, "--reveal"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "secret"));
}

TEST_F(ShowCommandTest, PlainPrintsOnlyTheCharacters) {
  const ToolRun run = Show({"--plain", path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(Has(run.out, "\x1b"));
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) EXPECT_EQ(CodePoints(line), 40u) << line;
  EXPECT_EQ(lines[1], " Red                                    ");
  EXPECT_EQ(lines[2],
            " \xe2\x96\x88\xe2\x96\x8c\xf0\x9f\xac\x8b \xe2\x96\x88                                  ");
  EXPECT_EQ(lines[4], " Tall                                   ");
  EXPECT_EQ(lines[5], std::string(40, ' ')) << "the lower half of the double row";
  EXPECT_EQ(lines[6], "esc here                                ");
}

TEST_F(ShowCommandTest, SubpagesAreNumberedFromZero) {
  const ToolRun second = Show({path, "1", "--plain"});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(Has(second.out, "second subpage"));
  // The header of every subpage shows the carousel's page number.
  EXPECT_EQ(Lines(second.out)[0].substr(0, 4), "P123");

  const ToolRun beyond = Show({path, "2"});
  EXPECT_EQ(beyond.status, 1);
  EXPECT_EQ(beyond.out, "");
  EXPECT_TRUE(Has(beyond.err, "has 2 subpage(s), numbered from 0"));
}

// An enhanced page: an accented letter (Level 1.5), a colour of a redefined
// table and double width (Level 2.5).
std::string EnhancedPage() {
  TestSettings settings;
  settings.colours = {0x48C};
  return "PN,12400\r\nOL,1,Cafe WIDE\r\nOL,2,\x1bQ\x7f\x1bH\x7f\x1bG\x1bXhidden\r\nOL,28," +
         SettingsCells(0, settings) + "\r\nOL,26," +
         PacketCells(0, {{RowAddress(1), kSetActivePosition, 0},
                         {3, G0WithDiacritic(2), 0x65},
                         {5, kForegroundColour, 16},
                         {5, kDisplayAttributes, 0x40}}) +
         "\r\n";
}

TEST_F(ShowCommandTest, LevelsAndTheDecidedCellsAsJson) {
  const std::string enhanced = folder.Write("enhanced.tti", EnhancedPage());
  // Without --level: the highest level the packets use, as the editor opens the page.
  const ToolRun opened = Show({enhanced, "--json"});
  ASSERT_EQ(opened.status, 0) << opened.err;
  EXPECT_TRUE(Has(opened.out, "\"level\": \"2.5\""));
  EXPECT_EQ(CellFields(opened.out, 1, 3, "char code_point mosaic"), "\xc3\xa9\n233\nFalse\n");
  EXPECT_EQ(CellFields(opened.out, 1, 5, "char fg bg size part"),
            "W\n#4488cc\n#000000\ndouble width\nleft\n");
  EXPECT_EQ(CellFields(opened.out, 1, 6, "char size part"), "W\ndouble width\nright\n");
  EXPECT_EQ(CellFields(opened.out, 2, 1, "mosaic separated fg flash"), "True\nFalse\n#ff0000\nsteady\n");
  EXPECT_EQ(CellFields(opened.out, 2, 3, "flash flash_rate"), "normal\nslow\n");
  EXPECT_EQ(CellFields(opened.out, 2, 7, "char conceal"), " \nTrue\n");
  EXPECT_EQ(CellFields(opened.out, 0, 0, "char"), "P\n");

  const ToolRun level15 = Show({enhanced, "--json", "--level", "1.5"});
  ASSERT_EQ(level15.status, 0) << level15.err;
  EXPECT_EQ(CellFields(level15.out, 1, 3, "char"), "\xc3\xa9\n");
  EXPECT_EQ(CellFields(level15.out, 1, 5, "char fg size"), "W\n#ffffff\nnormal\n");

  const ToolRun level1 = Show({enhanced, "--plain", "--level=1"});
  ASSERT_EQ(level1.status, 0) << level1.err;
  EXPECT_EQ(Lines(level1.out)[1], "Cafe WIDE" + std::string(31, ' '));
  const ToolRun plain25 = Show({enhanced, "--plain", "--level", "2.5", "--reveal"});
  // The left half of a double-width cell stands for the whole.
  EXPECT_EQ(Lines(plain25.out)[1], "Caf\xc3\xa9 W D" + std::string(32, ' '));
  EXPECT_TRUE(Has(plain25.out, "hidden"));
}

// Level 3.5: the font styles and DRCS characters that triplets place, as
// JSON tells them; the page opens at 3.5 for its font style.
TEST_F(ShowCommandTest, FontStylesAndDrcsCharactersAsJson) {
  const std::string styled =
      folder.Write("styled.tti", "PN,12600\r\nOL,3,bold italic\r\nOL,26," +
                                     PacketCells(0, {{RowAddress(3), kSetActivePosition, 0},
                                                     {0, kFontStyle, kBoldBit},
                                                     {5, kFontStyle, kItalicBit | kProportionalBit},
                                                     {RowAddress(3), kDrcsMode, 0x40 | 2},
                                                     {12, kDrcsCharacter, kNormalDrcsBit | 9},
                                                     {13, kDrcsCharacter, 3},
                                                     kTermination}) +
                                     "\r\n");
  const ToolRun json = Show({styled, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_TRUE(Has(json.out, "\"level\": \"3.5\""));
  EXPECT_EQ(CellFields(json.out, 3, 0, "char bold italic proportional drcs"),
            "b\nTrue\nFalse\nFalse\nNone\n");
  EXPECT_EQ(CellFields(json.out, 3, 6, "char bold italic proportional"), "t\nFalse\nTrue\nTrue\n");
  EXPECT_EQ(CellFields(json.out, 3, 12, "drcs"), "{'set': 'normal', 'subpage': 2, 'character': 9}\n");
  EXPECT_EQ(CellFields(json.out, 3, 13, "drcs"), "{'set': 'global', 'subpage': 0, 'character': 3}\n");
  const ToolRun level25 = Show({styled, "--json", "--level", "2.5"});
  EXPECT_EQ(CellFields(level25.out, 3, 0, "bold"), "False\n");
  EXPECT_EQ(CellFields(level25.out, 3, 12, "drcs"), "{'set': 'normal', 'subpage': 0, 'character': 9}\n");
}

// A subtitle page: the picture shows around its box, and the terminal
// shows nothing of the page there.
TEST_F(ShowCommandTest, ThePictureAroundTheBoxOfASubtitle) {
  const std::string subtitle =
      folder.Write("subtitle.tti", "PN,12500\r\nPS,8002\r\nOL,20,outside\x1bK\x1bKinside\x1bJ\x1bJafter\r\n");
  const ToolRun json = Show({subtitle, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(CellFields(json.out, 20, 1, "char transparent"), "u\nTrue\n") << "the cell is kept, hidden";
  EXPECT_EQ(CellFields(json.out, 20, 10, "char transparent"), "n\nFalse\n");
  EXPECT_EQ(CellFields(json.out, 20, 17, "char transparent"), "a\nTrue\n");
  EXPECT_EQ(CellFields(json.out, 5, 0, "transparent"), "True\n");
  const ToolRun plain = Show({subtitle, "--plain"});
  EXPECT_EQ(Lines(plain.out)[20], "         inside" + std::string(25, ' '));
}

// The sample page's passive object (X/26/3, invoked as its triplet 0) shows
// its box, from the file and from the packet stream it converts to.
TEST_F(ShowCommandTest, TheSamplesObjectShowsFromItsFileAndAfterConversion) {
  const std::string sample = std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti";
  const std::string stream = folder.Path("level25.t42");
  ASSERT_EQ(Tool({"convert", sample, stream}).status, 0);
  for (const std::string& file : {sample, stream}) {
    SCOPED_TRACE(file);
    const ToolRun shown = Show({file, "--json", "--level", "2.5"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(CellFields(shown.out, 19, 20, "char"), "+\n");
    EXPECT_EQ(CellFields(shown.out, 19, 22, "char"), "-\n");
    EXPECT_EQ(CellFields(shown.out, 20, 25, "char"), "|\n");
    EXPECT_EQ(CellFields(shown.out, 21, 25, "char"), "+\n");
  }
}

TEST_F(ShowCommandTest, UsageAndUnreadableFiles) {
  // Each usage error names what was wrong, then the usage line follows.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{}, ""},
      {{path, "--colour"}, "unknown option '--colour'"},
      {{path, "x"}, "the subpage is a number from 0, not 'x'"},
      {{path, "-1"}, "the subpage is a number from 0, not '-1'"},
      {{path, "0x1"}, "the subpage is a number from 0, not '0x1'"},
      {{path, "0", "1"}, "one argument too many: '1'"},
      {{path, "--level"}, "the level is 1, 1.5, 2.5 or 3.5, not ''"},
      {{path, "--level", "3"}, "the level is 1, 1.5, 2.5 or 3.5, not '3'"},
      {{path, "--level=2"}, "the level is 1, 1.5, 2.5 or 3.5, not '2'"},
  };
  for (const auto& [args, says] : cases) {
    const ToolRun run = Show(args);
    EXPECT_EQ(run.status, 1) << args.size();
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Has(run.err, "usage: wxmiv-tool"));
    if (!says.empty()) {
      EXPECT_TRUE(Has(run.err, "wxmiv-tool: " + says)) << run.err;
    }
  }
  const ToolRun missing = Show({folder.Path("missing.tti")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_TRUE(Has(missing.err, "missing.tti: cannot be opened: No such file or directory"));
}

}  // namespace
