// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool, run as a user runs it: a separate process on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cell_code_pages.h"
#include "diag_capture.h"
#include "display/triplet_listing.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "tool/tool_runner.h"

namespace {

// Repeats a sequence of several bytes, which the std::string fill constructor cannot do; a count
// of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Lets Python's parser decide: malformed or empty text raises an exception, which ends python3
// with a non-zero status. A machine without python3 also gives false here, so a sudden failure of
// many tests may have that cause.
bool IsValidJson(const std::string& text) {
  TempFolder folder;
  const std::string path = folder.Write("out.json", text);
  return Shell("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + Quote(path)).status == 0;
}

const std::string kSample = std::string(WXMIV_SAMPLES_DIR) + "/BBC100.tti";

TEST(ToolTest, DumpPrintsOnlyJsonAndSendsDiagnosticsToStandardErrorWhenAsked) {
  const ToolRun quiet = Tool({"dump", kSample});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "") << "the library's lines only when asked for";
  // --verbose may stand before the command or among its arguments.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--verbose", "dump", kSample},
                                               std::vector<std::string>{"dump", kSample, "--verbose"}}) {
    const ToolRun verbose = Tool(args);
    EXPECT_EQ(verbose.status, 0);
    // Byte for byte the same output with and without --verbose, so a program that reads the JSON
    // is not disturbed by the diagnostics.
    EXPECT_EQ(verbose.out, quiet.out);
    EXPECT_NE(verbose.err.find("Finished reading page. Loaded=1 type=1\n"), std::string::npos) << verbose.err;
  }
  const ToolRun run = Tool({"--verbose", "dump", kSample});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsValidJson(run.out)) << run.out;
  // A search with rfind from position 0 can match only at the start, so this is a starts-with
  // test. Page numbers are printed in decimal: 65537 is 0x10001, page 100 with 01 in its last two
  // digits.
  EXPECT_EQ(
      run.out.rfind("{\"loaded\": true, \"format\": \"tti\", \"cut\": null, \"subpages\": [{\"page_number\": "
                    "65537, \"subcode\": 1,",
                    0),
      0u);
  EXPECT_NE(run.out.find("\"short_filename\": \"BBC100.tti\""), std::string::npos);
  // The links are decimal as well: 257 is 0x101, page 101; 2303 is 0x8FF and 256 is 0x100.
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
  // Cells are printed as two hex digits each. In the file, ESC and a letter stand for one control
  // code: ESC G is 0x47 less 0x40, so 07, and A and B follow as 41 and 42.
  EXPECT_NE(run.out.find("\"2\": \"074142\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"5\": \"\""), std::string::npos);
  // Rows as the file has them: the short name stays out of an empty row 3.
  EXPECT_EQ(run.out.find("\"3\":"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"short_filename\": \"odd.tti\""), std::string::npos);
  EXPECT_EQ(run.out.find("\"0\":"), std::string::npos);
}

// A packet's designation is the low four bits of its first cell: '@' (0x40) gives 0, 'A' gives 1,
// 'E' gives 5, and ESC D, stored as 04, gives 4. That first cell stays in the printed cells too.
TEST(ToolTest, DumpListsThePacketsOfEverySubpageAndOfTheFileHead) {
  TempFolder folder;
  // The row 29 line stands before the first PN, so it belongs to no subpage. The literal is split
  // after \x1b because D is a hex digit and would otherwise be read as part of the escape.
  const std::string path = folder.Write("packets.tti",
                                        "OL,29,DAB\nPN,10000\nOL,26,@ab\nOL,1,row\nOL,26,Acd\nOL,28,\x1b"
                                        "D\x7f\nPN,10001\nOL,27,Ex\n");
  const ToolRun run = Tool({"dump", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsValidJson(run.out)) << run.out;
  // Both row 26 packets are kept, in file order and told apart by designation; the ordinary row 1
  // between them does not show up in this list.
  EXPECT_NE(run.out.find("\"packets\": [{\"row\": 26, \"designation\": 0, \"cells\": \"406162\"}, "
                         "{\"row\": 26, \"designation\": 1, \"cells\": \"416364\"}, "
                         "{\"row\": 28, \"designation\": 4, \"cells\": \"047f\"}]"),
            std::string::npos)
      << run.out;
  // The closing brackets are part of the check: they end the second subpage and then the list of
  // subpages, so this packet is proved to belong to the last subpage.
  EXPECT_NE(run.out.find("\"packets\": [{\"row\": 27, \"designation\": 5, \"cells\": \"4578\"}]}]"),
            std::string::npos)
      << run.out;
  // The file head's magazine packets close the dump.
  EXPECT_NE(run.out.find("], \"packets\": [{\"row\": 29, \"designation\": 4, \"cells\": \"444142\"}]}\n"),
            std::string::npos)
      << run.out;
}

// After the designation character, three characters make one triplet, six bits each. "Brr" gives
// 2, 50 and 50: the address is 2, the mode is the low five bits of the second value, 18, and the
// data is its top bit plus twice the third value, 1 + 100 = 101, the letter e. An address from 40
// up names a row, so 42 is row 2.
TEST(ToolTest, DumpListsTheTripletsInTheEditorsWords) {
  TempFolder folder;
  // X/26/0: row 2's active position, an e with acute, a reserved column mode.
  const std::string path =
      folder.Write("triplets.tti", "PN,10000\nOL,1,row\nOL,26,@jD@Brr`D@" + Repeat("\x7f_@", 10) + "\n");
  const ToolRun run = Tool({"dump", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsValidJson(run.out)) << run.out;
  // The packet holds 13 triplets, 3 with content and 10 fillers of address 63 and mode 31, which
  // fill the 40 columns together with the designation. The list must close after the third, so the
  // fillers are not printed.
  EXPECT_NE(
      run.out.find("\"triplets\": [{\"packet\": 0, \"index\": 0, \"address\": 42, \"mode\": 4, \"data\": 0, "
                   "\"words\": \"row 2: active position column 0\"}, "
                   "{\"packet\": 0, \"index\": 1, \"address\": 2, \"mode\": 18, \"data\": 101, "
                   "\"words\": \"column 2: \xc3\xa9 (e with acute)\"}, "
                   "{\"packet\": 0, \"index\": 2, \"address\": 32, \"mode\": 4, \"data\": 0, "
                   "\"words\": \"column 32: reserved column mode 0x04 (not a triplet receivers know)\", "
                   "\"invalid\": true}], \"rows\": "),
      std::string::npos)
      << run.out;
  // The same words as the editor's list.
  const std::unique_ptr<TTXCarousel> page = LoadPageFile(path, "triplets.tti");
  for (const TripletEntry& entry : ListTriplets(page->First(), nullptr).entries) {
    // The words are compared unescaped, which works because these hold no quote or backslash and
    // the dump leaves valid UTF-8 as it is.
    EXPECT_NE(run.out.find("\"words\": \"" + entry.words + "\""), std::string::npos) << entry.words;
  }
  // A page without them lists none.
  EXPECT_NE(Tool({"dump", kSample}).out.find("\"triplets\": [], \"rows\": "), std::string::npos);
}

TEST(ToolTest, InputsThatCannotBeLoadedFailWithOneLine) {
  TempFolder folder;
  const std::string empty = folder.Write("empty.tti", "");
  // The length of 12 is needed: the text begins with a NUL, and a string built from the bare
  // literal would stop there and write no bytes at all.
  const std::string binary = folder.Write("binary.tti", std::string("\x00\x01\x02\x03 no rows", 12));
  const std::string missing = folder.Path("missing.tti");
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {empty, ": not a page file that can be read\n"},
      {binary, ": not a page file that can be read\n"},
      {missing, ": cannot be opened: No such file or directory\n"},
  };
  for (const auto& [path, says] : cases) {
    const ToolRun dump = Tool({"dump", path});
    // Status 2 stands for input or output that failed, in contrast to the 1 that UsageErrors
    // expects for a wrong command line.
    EXPECT_EQ(dump.status, 2) << path;
    // Even a failed load leaves a complete JSON object on standard output, so a caller can parse
    // first and look at "loaded" afterwards.
    EXPECT_TRUE(IsValidJson(dump.out));
    EXPECT_EQ(dump.out.rfind("{\"loaded\": false,", 0), 0u);
    EXPECT_NE(dump.err.find("wxmiv-tool: " + path + says), std::string::npos) << dump.err;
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
  const std::unique_ptr<TTXCarousel> original = LoadPageFile(kSample, "BBC100.tti");
  const std::unique_ptr<TTXCarousel> copy = LoadPageFile(out, "copy.tti");
  ASSERT_TRUE(copy->IsLoaded());
  ASSERT_EQ(copy->Count(), original->Count());
  // The count is fixed, so the sample must keep at least three subpages. The checks above stop the
  // test before a copy with a different number of subpages is indexed.
  for (int n = 0; n < 3; ++n) {
    for (unsigned int row = 0; row < 25; ++row) {
      const TTXLine* a = original->SubPage(n).FindRow(row);
      const TTXLine* b = copy->SubPage(n).FindRow(row);
      // A row must be missing on both sides or on neither. This has to be an ASSERT, because the
      // comparison below dereferences b whenever a exists.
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
  // Subpages are counted from 0 on the command line, so "1" is the second one; SubPage(1) below
  // must stay in step with it.
  const ToolRun url = Tool({"url", kSample, "1"});
  ASSERT_EQ(url.status, 0) << url.err;
  ASSERT_FALSE(url.out.empty());
  EXPECT_EQ(url.out.back(), '\n');
  // The first newline is also the last character, so the output is exactly one line and the
  // address can be taken by cutting off one character.
  EXPECT_EQ(url.out.find('\n'), url.out.size() - 1);
  // The header mark carries the page number: "P100" and four spaces; SC is
  // the second subpage's subcode in the file.
  const std::string address = url.out.substr(0, url.out.size() - 1);
  // The X270 value begins with 1010000 and goes on with 1020000, 1030000 and 1040000: the first
  // four links that the dump test sees as 257 to 260, here with their page numbers written in hex.
  EXPECT_NE(address.find(":PN=100:SC=0002:PS=8000:X270=1010000102000010300001040000"), std::string::npos)
      << address;

  TempFolder folder;
  const std::string out = folder.Path("decoded.tti");
  const ToolRun decode = Tool({"decode", address, out});
  ASSERT_EQ(decode.status, 0) << decode.err;
  DiagCapture diag;
  const std::unique_ptr<TTXCarousel> sample = LoadPageFile(kSample, "BBC100.tti");
  const std::unique_ptr<TTXCarousel> decoded = LoadPageFile(out, "decoded.tti");
  ASSERT_TRUE(decoded->IsLoaded());
  // The decoded page starts afresh as 0x10000, with 00 in the last two digits, although the
  // sample's first subpage is numbered 0x10001.
  EXPECT_EQ(decoded->GetPageNumber(), 0x10000);
  EXPECT_EQ(decoded->First().FindRow(0)->Cells().substr(0, 8), "P100    ");
  for (unsigned int row = 1; row < 25; ++row) {
    const TTXLine* a = sample->SubPage(1).FindRow(row);
    const TTXLine* b = decoded->First().FindRow(row);
    // A row that the file lacks looks the same as forty spaces, so either side may leave out a
    // blank row. A row with text that is missing from the decoded page still fails in the branch
    // below.
    const std::string expected = a != nullptr ? std::string(a->Cells()) : std::string(40, ' ');
    if (b == nullptr) {
      EXPECT_EQ(expected, std::string(40, ' ')) << row;
    } else {
      EXPECT_EQ(b->Cells(), expected) << row;
    }
  }
}

TEST(ToolTest, UrlAndDecodeKeepEveryCodeInEveryColumn) {
  // Six pages whose columns rise by one code a row, 25 codes apart, put
  // every code into every column; falling by three along the row puts 0x0D
  // and 0x0A, a CR LF, in columns 38 and 39.
  const CodePattern patterns[] = {{1, 1, "rising"}, {-3, 1, "falling by three"}};
  TempFolder folder;
  DiagCapture diag;
  for (const CodePattern& pattern : patterns) {
    // A column takes 25 consecutive codes from the 25 rows. Shifts 0, 25, 50, 75, 100 and 125
    // therefore cover 150 codes in sequence, more than the 128 that exist; a larger step would
    // leave gaps.
    for (int shift = 0; shift < 128; shift += 25) {
      SCOPED_TRACE(std::string(pattern.what) + ", shift " + std::to_string(shift));
      const std::array<char, kHashCells> cells = PatternCells(pattern, shift);
      const ToolRun url = Tool({"url", folder.Write("page.tti", TtiOfCells(cells, "1AB00"))});
      ASSERT_EQ(url.status, 0) << url.err;
      const std::string out = folder.Path("decoded.tti");
      const ToolRun decode = Tool({"decode", url.out.substr(0, url.out.size() - 1), out});
      ASSERT_EQ(decode.status, 0) << decode.err;

      const std::unique_ptr<TTXCarousel> decoded = LoadPageFile(out, "decoded.tti");
      ASSERT_TRUE(decoded->IsLoaded());
      std::string expected = CellsOf(cells);
      // The first eight cells of the header do not survive the trip: decoding puts the page number
      // there, in lower case for the hex digits of page 1AB, so the pattern is overwritten in the
      // expectation too.
      expected.replace(0, 8, "P1ab    ");
      EXPECT_EQ(FirstDifference(expected, PageCells(decoded->First())), "");
      for (int row = 0; row < kDisplayRows; ++row) {
        const TTXLine* line = decoded->First().FindRow(static_cast<unsigned int>(row));
        ASSERT_NE(line, nullptr) << "row " << row;
        // Equal cells are not enough: the row must also be stored at full width, so that one
        // ending in spaces or control codes is not shortened.
        EXPECT_EQ(line->Length(), kColumns) << "row " << row;
      }
    }
  }
}

TEST(ToolTest, DecodeGivesThePageTheCharacterSetOfTheAddress) {
  TempFolder folder;
  // A Russian page (region 4, language 1) and an address without page status, as the online editor writes.
  const std::string russian = folder.Write("ru.tti", "PN,10000\nPS,8080\nRE,4\nOL,1,Privet\n");
  const ToolRun url = Tool({"url", russian});
  ASSERT_EQ(url.status, 0) << url.err;
  // Cutting at ":PN=" removes the page number and everything behind it, the page status included,
  // so the character set can come only from the part that remains.
  const std::string address = url.out.substr(0, url.out.find(":PN="));
  for (const std::string& text : {url.out.substr(0, url.out.size() - 1), address}) {
    const std::string out = folder.Path("decoded.tti");
    ASSERT_EQ(Tool({"decode", text, out}).status, 0);
    const ToolRun dump = Tool({"dump", out});
    // Both forms of the address must restore both values: the language, which the file gave in PS,
    // and the region, which it gave in RE. The message is cut to 200 characters to keep a failure
    // readable.
    EXPECT_NE(dump.out.find("\"language\": 1, \"region\": 4,"), std::string::npos) << dump.out.substr(0, 200);
  }
}

TEST(ToolTest, DecodeOfATextWithoutAnAddressFails) {
  TempFolder folder;
  const ToolRun run = Tool({"decode", "just some words", folder.Path("x.tti")});
  EXPECT_EQ(run.status, 2);
  // A refused decode must not leave an output file behind that could pass for a page.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("x.tti")));
}

TEST(ToolTest, UsageErrors) {
  // Where an argument is at fault, the line before the usage names it.
  const struct {
    std::vector<std::string> args;
    // Text that must occur somewhere in standard error, not the whole of it, since the usage
    // follows. The subpage "3" is just past the end of the sample, whose subpages are 0 to 2, and
    // counts as a usage error, not as a failed load.
    std::string says;
  } cases[] = {
      {{}, ""},
      {{"frobnicate"}, ""},
      {{"dump"}, ""},
      {{"dump", "a", "b"}, ""},
      {{"convert", "a"}, ""},
      {{"url"}, ""},
      {{"url", kSample, "x"}, "wxmiv-tool: the subpage is a number from 0, not 'x'\n"},
      {{"url", kSample, "0", "1"}, "wxmiv-tool: one argument too many: '1'\n"},
      {{"url", kSample, "3"}, "numbered from 0"},
      {{"decode", "x"}, ""},
  };
  for (const auto& [args, says] : cases) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 1) << (args.empty() ? "" : args[0]);
    EXPECT_NE(run.err.find("usage: wxmiv-tool"), std::string::npos);
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(ToolTest, DumpNamesTheReaderAndConvertTellsOfARawDump) {
  TempFolder folder;
  const struct {
    const char* name;
    std::string bytes;
    const char* format;
  } cases[] = {
      {"page.tti", "PN,10000\nOL,1,text\n", "tti"},
      {"page.vtx", std::string(9, '\x15') + std::string(1200, ' '), "vtx"},
      {"page.ep1", std::string("\xFE\x01\x09") + std::string(1000, ' '), "ep1"},
      {"photo.jpg", std::string("\xFF\xD8\xFF\xE0") + std::string(2000, '\x7F'), "raw"},
      {"notes.txt", "a few words, no page\n", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    const ToolRun dump = Tool({"dump", path});
    EXPECT_TRUE(IsValidJson(dump.out));
    EXPECT_NE(dump.out.find(std::string("\"format\": \"") + c.format + "\""), std::string::npos) << dump.out;

    const std::string out = folder.Path(std::string(c.name) + ".converted.tti");
    const ToolRun convert = Tool({"convert", path, out});
    const bool raw = std::string(c.format) == "raw";
    // A raw dump still converts with status 0, since the guess may be what the user wants; only
    // the input that no reader takes ends with 2.
    EXPECT_EQ(convert.status, std::string(c.format) == "none" ? 2 : 0) << convert.err;
    // The search result is compared with raw, so the warning is required for the raw case and
    // forbidden for the others.
    EXPECT_EQ(convert.err.find("wxmiv-tool: " + path +
                               ": no page format recognised; its first 1000 bytes were read as a raw page "
                               "dump\n") != std::string::npos,
              raw)
        << convert.err;
    EXPECT_EQ(convert.out, "");
  }
}

TEST(ToolTest, APipeOrAFolderIsRefusedWithoutWaiting) {
  TempFolder folder;
  const std::string fifo = folder.Path("pipe.tti");
  // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
  // does here. A tool that opened the path before checking its kind would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, folder.Path(""), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    for (const char* command : {"dump", "convert", "url", "show"}) {
      // The command line is built by hand instead of through Tool so that timeout can stand in
      // front and turn a hang into a failed check.
      std::string line = "timeout 10 " + Quote(WXMIV_TOOL_PATH) + " " + command + " " + Quote(path);
      // Without a second path convert would stop at its usage error with status 1 and never reach
      // the check of the input.
      if (std::string(command) == "convert") line += " " + Quote(folder.Path("out.tti"));
      const ToolRun run = Shell(line);
      EXPECT_EQ(run.status, 2) << command;  // 124 when it blocked until the time-out
      EXPECT_NE(run.err.find("wxmiv-tool: " + path +
                             ": not a regular file (a folder, a pipe or a device); it was not opened\n"),
                std::string::npos)
          << command << ": " << run.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out.tti")));
}

TEST(ToolTest, ACarouselCutByALimitIsAnErrorAndIsNotConverted) {
  TempFolder folder;
  std::string text;
  // Counting from 0 up to and including 10000 writes 10001 subpages, one more than the limit.
  for (int n = 0; n <= 10000; ++n) text += "PN,10001\nOL,1,subpage " + std::to_string(n) + "\n";
  const std::string path = folder.Write("long.tti", text);
  const std::string message =
      "wxmiv-tool: " + path + ": cut short: only its first 10000 subpages were read\n";

  const ToolRun convert = Tool({"convert", path, folder.Path("out.tti")});
  EXPECT_EQ(convert.status, 2);
  EXPECT_NE(convert.err.find(message), std::string::npos) << convert.err;
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out.tti")));

  // The dump shows what was read, and says that it is not all.
  const ToolRun dump = Tool({"dump", path});
  // The status is 2 although the JSON is valid and holds subpages, so a script that looks only at
  // the status does not take a cut page for a whole one.
  EXPECT_EQ(dump.status, 2);
  EXPECT_NE(dump.err.find(message), std::string::npos);
  EXPECT_TRUE(IsValidJson(dump.out));
  EXPECT_NE(dump.out.find("\"cut\": \"subpages\""), std::string::npos);

  // One subpage fewer converts.
  const std::string fits = folder.Write("fits.tti", text.substr(0, text.rfind("PN,")));
  EXPECT_EQ(Tool({"convert", fits, folder.Path("fits-out.tti")}).status, 0);
}

// A page whose TTI text takes about 2 KB: every cell a control code, written as two bytes.
std::string WidePage() {
  std::string text = "PN,10000\n";
  // Each row has 40 cells of two bytes, so 80 bytes, plus its "OL,n," and newline: 86 bytes for
  // rows 1 to 9 and 87 for the others. With the PN line that makes 2088 bytes, well above the 1500
  // that the size limit test allows.
  for (int row = 1; row <= 24; ++row)
    text += "OL," + std::to_string(row) + "," +
            Repeat(
                "\x1b"
                "A",
                40) +
            "\n";
  return text;
}

TEST(ToolTest, AFileSizeLimitMakesConvertFailInsteadOfKillingIt) {
  TempFolder folder;
  const std::string in = folder.Write("in.tti", WidePage());
  const std::string out = folder.Path("out.tti");
  // A write past the limit raises SIGXFSZ, which ends a process by default; only a process that
  // does not die of the signal sees the write fail and can report it. The limit starts with
  // prlimit, so the input written above is not affected.
  const ToolRun run =
      Shell("prlimit --fsize=1500 " + Quote(WXMIV_TOOL_PATH) + " convert " + Quote(in) + " " + Quote(out));
  EXPECT_EQ(run.status, 2);  // -1 when the signal ended it
  EXPECT_NE(run.err.find("wxmiv-tool: " + out +
                         ": could not be written: the file would be larger than this program may write\n"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  // Only in.tti: no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1);
}

// A folder that the user may not write to, holding a page file that they
// may: the file is not written over in place, where a kill would leave it
// half old and half new, nor copied to the temporary folder; the save is
// refused with the way out.
class UnwritableFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // When the tool runs as another user, that user must be able to enter this folder to reach the
    // files inside.
    std::filesystem::permissions(folder.Path(""), std::filesystem::perms(0755));
    in = folder.Write("in.tti", WidePage());
    // Makes the input for the split test.
    ASSERT_EQ(Tool({"convert", in, folder.Path("in.t42")}).status, 0);
    std::filesystem::create_directory(folder.Path("pages"));
    std::filesystem::create_directory(folder.Path("tmp"));
    // Has to come before the folder is closed to writing below, since creating a file needs write
    // permission on its folder.
    page = folder.Write("pages/page.tti", "OL,1,the old page\n");
    // Open to everybody, so the temporary folder would be usable; that it stays empty in the test
    // then shows that the tool chose not to use it.
    std::filesystem::permissions(folder.Path("tmp"), std::filesystem::perms(0777));
    if (::geteuid() == 0) {
      // Root writes anywhere: the tool runs as another user.
      std::filesystem::permissions(page, std::filesystem::perms(0666));
      // The trailing space matters, because Run puts this directly in front of the next command.
      // The page was opened to all users just above, while its folder was not, so the other user
      // may write the file but not its folder.
      asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    } else {
      // An ordinary user keeps write permission on the page as its owner and loses it only on the
      // folder.
      std::filesystem::permissions(folder.Path("pages"), std::filesystem::perms(0555));
    }
  }
  void TearDown() override {
    // Deleting page.tti needs write permission on its folder, so this must be given back before
    // the temporary folder can be cleared away.
    std::filesystem::permissions(folder.Path("pages"), std::filesystem::perms(0755));
  }

  // Works like Tool, with the change of user and TMPDIR in front. The prefix is not quoted because
  // the shell must split it into several words.
  ToolRun Run(const std::string& tmp, const std::vector<std::string>& args) {
    std::string line = asUser + "env TMPDIR=" + Quote(tmp) + " " + Quote(WXMIV_TOOL_PATH);
    for (const std::string& arg : args) line += " " + Quote(arg);
    return Shell(line);
  }
  static ino_t Inode(const std::string& path) {
    // Cleared first, so a failed stat gives 0 instead of a random value.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
  }

  TempFolder folder;
  std::string in;
  std::string page;
  std::string asUser;
};

TEST_F(UnwritableFolderTest, TheSaveIsRefusedAndThePageStaysAsItWas) {
  // Taken before the runs: a save that writes a new file and renames it over the old one would
  // leave the same path with another inode, which the contents alone might not show.
  const ino_t inode = Inode(page);
  // The second folder does not exist. The same refusal in both rounds shows that it does not
  // depend on having a usable temporary folder.
  for (const std::string& tmp : {folder.Path("tmp"), folder.Path("no-such-folder")}) {
    SCOPED_TRACE(tmp);
    const ToolRun run = Run(tmp, {"convert", in, page});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("wxmiv-tool: " + page + ": could not be written: the folder " +
                           folder.Path("pages") + " cannot be written: choose another folder\n"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(ReadWholeFile(page), "OL,1,the old page\n");
  EXPECT_EQ(Inode(page), inode);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("tmp")), {}), 0);
  // The page itself is the one entry, so no half-written temporary file was left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("pages")), {}), 1);
}

TEST_F(UnwritableFolderTest, SplitSaysSoBeforeItWritesAnyPage) {
  const ToolRun run = Run(folder.Path("tmp"), {"split", folder.Path("in.t42"), folder.Path("pages")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("wxmiv-tool: " + folder.Path("pages") +
                         ": not a folder that can be written: permission denied: choose another folder\n"),
            std::string::npos)
      << run.err;
  // Still just the old page: the refusal came before the first page of the split was written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("pages")), {}), 1);
}

TEST(ToolTest, HugeAndEndlessInputsEnd) {
  TempFolder folder;
  const std::string sparse = folder.Path("huge.tti");
  // The file is sparse: it reports 2 GiB and reads as zeros, but takes hardly any disk space.
  ASSERT_EQ(Shell("truncate -s 2G " + Quote(sparse)).status, 0);
  for (const std::string& path : {sparse, std::string("/dev/zero")}) {
    const ToolRun run = Tool({"dump", path});
    // Either outcome is accepted, since the point is that the tool ends by itself and in order; a
    // crash would give some other status.
    EXPECT_TRUE(run.status == 0 || run.status == 2) << path;
    EXPECT_TRUE(IsValidJson(run.out)) << path;
  }
}

}  // namespace
