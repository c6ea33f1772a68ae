// wxmiv-tool, run as a user runs it: a separate process on real files.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "diag_capture.h"
#include "page/ttx_page.h"
#include "tool/tool_runner.h"

namespace {

bool IsValidJson(const std::string& text) {
  TempFolder folder;
  const std::string path = folder.Write("out.json", text);
  return Shell("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + Quote(path)).status == 0;
}

const std::string kSample = std::string(WXMIV_SAMPLES_DIR) + "/BBC100.tti";

TEST(ToolTest, DumpPrintsOnlyJsonAndSendsDiagnosticsToStandardError) {
  const ToolRun run = Tool({"dump", kSample});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsValidJson(run.out)) << run.out;
  EXPECT_EQ(run.out.rfind("{\"loaded\": true, \"subpages\": [{\"page_number\": 65537, \"subcode\": 1,", 0),
            0u);
  EXPECT_NE(run.out.find("\"short_filename\": \"BBC100.tti\""), std::string::npos);
  EXPECT_NE(run.out.find("\"fastext\": [257, 258, 259, 260, 2303, 256]"), std::string::npos);
  EXPECT_NE(run.err.find("Finished reading page. Loaded=1 type=1"), std::string::npos);
  EXPECT_EQ(run.out.find("Finished reading"), std::string::npos);
}

TEST(ToolTest, DumpShowsStoredCellsAndEscapesStrings) {
  TempFolder folder;
  const std::string path = folder.Write("odd.tti",
                                        "DE,quote \" back\\ \xff\xfe caf\xc3\xa9\nOL,2,\x1bG"
                                        "AB\nOL,5,\n");
  const ToolRun run = Tool({"dump", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsValidJson(run.out)) << run.out;
  EXPECT_NE(run.out.find("\"description\": \"quote \\\" back\\\\ \\u00ff\\u00fe caf\xc3\xa9\""),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"2\": \"074142\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"5\": \"\""), std::string::npos);
  EXPECT_NE(run.out.find("\"3\": \"6f64642e747469\""), std::string::npos);  // the short name in row 3
  EXPECT_EQ(run.out.find("\"0\":"), std::string::npos);
}

TEST(ToolTest, DumpListsThePacketsOfEverySubpageAndOfTheFileHead) {
  TempFolder folder;
  const std::string path = folder.Write("packets.tti",
                                        "OL,29,DAB\nPN,10000\nOL,26,@ab\nOL,1,row\nOL,26,Acd\nOL,28,\x1b"
                                        "D\x7f\nPN,10001\nOL,27,Ex\n");
  const ToolRun run = Tool({"dump", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsValidJson(run.out)) << run.out;
  EXPECT_NE(run.out.find("\"packets\": [{\"row\": 26, \"designation\": 0, \"cells\": \"406162\"}, "
                         "{\"row\": 26, \"designation\": 1, \"cells\": \"416364\"}, "
                         "{\"row\": 28, \"designation\": 4, \"cells\": \"047f\"}]"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"packets\": [{\"row\": 27, \"designation\": 5, \"cells\": \"4578\"}]}]"),
            std::string::npos)
      << run.out;
  // The file head's magazine packets close the dump.
  EXPECT_NE(run.out.find("], \"packets\": [{\"row\": 29, \"designation\": 4, \"cells\": \"444142\"}]}\n"),
            std::string::npos)
      << run.out;
}

TEST(ToolTest, InputsThatCannotBeLoadedFailWithOneLine) {
  TempFolder folder;
  const std::string empty = folder.Write("empty.tti", "");
  const std::string binary = folder.Write("binary.tti", std::string("\x00\x01\x02\x03 no rows", 12));
  for (const std::string& path : {empty, binary, folder.Path("missing.tti")}) {
    const ToolRun dump = Tool({"dump", path});
    EXPECT_EQ(dump.status, 2) << path;
    EXPECT_TRUE(IsValidJson(dump.out));
    EXPECT_EQ(dump.out.rfind("{\"loaded\": false,", 0), 0u);
    EXPECT_NE(dump.err.find("wxmiv-tool: " + path + ": not a page file that can be read\n"),
              std::string::npos);
    const ToolRun convert = Tool({"convert", path, folder.Path("out.tti")});
    EXPECT_EQ(convert.status, 2);
    EXPECT_EQ(convert.out, "");
  }
}

TEST(ToolTest, ConvertWritesATtiFileThatReadsBack) {
  TempFolder folder;
  const std::string out = folder.Path("copy.tti");
  const ToolRun run = Tool({"convert", kSample, out});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  DiagCapture diag;
  TTXPage original(kSample, "BBC100.tti");
  TTXPage copy(out, "copy.tti");
  ASSERT_TRUE(copy.IsLoaded());
  ASSERT_EQ(copy.GetPageCount(), original.GetPageCount());
  for (unsigned int n = 0; n < 3; ++n) {
    for (unsigned int row = 0; row < 25; ++row) {
      const TTXLine* a = original.GetPage(n)->FindRow(row);
      const TTXLine* b = copy.GetPage(n)->FindRow(row);
      ASSERT_EQ(a == nullptr, b == nullptr) << n << " " << row;
      if (a != nullptr) {
        EXPECT_EQ(a->Cells(), b->Cells());
      }
    }
  }
  const ToolRun unwritable = Tool({"convert", kSample, folder.Path("no/such/folder/x.tti")});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_NE(unwritable.err.find("could not be written"), std::string::npos);
}

TEST(ToolTest, UrlAndDecodeRoundTrip) {
  const ToolRun url = Tool({"url", kSample, "1"});
  ASSERT_EQ(url.status, 0) << url.err;
  ASSERT_FALSE(url.out.empty());
  EXPECT_EQ(url.out.back(), '\n');
  EXPECT_EQ(url.out.find('\n'), url.out.size() - 1);
  // The header mark carries the page number: "P100" and four spaces.
  const std::string address = url.out.substr(0, url.out.size() - 1);
  EXPECT_NE(address.find(":PN=100:SC=0001:PS=8000:X270=1010000102000010300001040000"), std::string::npos)
      << address;

  TempFolder folder;
  const std::string out = folder.Path("decoded.tti");
  const ToolRun decode = Tool({"decode", address, out});
  ASSERT_EQ(decode.status, 0) << decode.err;
  DiagCapture diag;
  TTXPage sample(kSample, "BBC100.tti");
  TTXPage decoded(out, "decoded.tti");
  ASSERT_TRUE(decoded.IsLoaded());
  EXPECT_EQ(decoded.GetPageNumber(), 0x10000);
  EXPECT_EQ(decoded.FindRow(0)->Cells().substr(0, 8), "P100    ");
  for (unsigned int row = 1; row < 25; ++row) {
    const TTXLine* a = sample.GetPage(1)->FindRow(row);
    const TTXLine* b = decoded.FindRow(row);
    const std::string expected = a != nullptr ? std::string(a->Cells()) : std::string(40, ' ');
    if (b == nullptr) {
      EXPECT_EQ(expected, std::string(40, ' ')) << row;
    } else {
      EXPECT_EQ(b->Cells(), expected) << row;
    }
  }
}

TEST(ToolTest, DecodeOfATextWithoutAnAddressFails) {
  TempFolder folder;
  const ToolRun run = Tool({"decode", "just some words", folder.Path("x.tti")});
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("x.tti")));
}

TEST(ToolTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {{},
                                                       {"frobnicate"},
                                                       {"dump"},
                                                       {"dump", "a", "b"},
                                                       {"convert", "a"},
                                                       {"url"},
                                                       {"url", kSample, "x"},
                                                       {"url", kSample, "3"},
                                                       {"decode", "x"}};
  for (const auto& args : cases) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 1) << (args.empty() ? "" : args[0]);
    EXPECT_NE(run.err.find("usage: wxmiv-tool"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
}

TEST(ToolTest, HugeAndEndlessInputsEnd) {
  TempFolder folder;
  const std::string sparse = folder.Path("huge.tti");
  ASSERT_EQ(Shell("truncate -s 2G " + Quote(sparse)).status, 0);
  for (const std::string& path : {sparse, std::string("/dev/zero")}) {
    const ToolRun run = Tool({"dump", path});
    EXPECT_TRUE(run.status == 0 || run.status == 2) << path;
    EXPECT_TRUE(IsValidJson(run.out)) << path;
  }
}

}  // namespace
