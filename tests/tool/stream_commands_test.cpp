// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool on packet streams: split into TTI files with its summary,
// convert to and from T42 and EP1 by the output's extension, dump with the
// marks of damaged rows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "formats/foreign_page_fixtures.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "formats/t42_encoding.h"
#include "formats/t42_fixtures.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "tool/tool_runner.h"

namespace {

using t42::Cells40;

// Builds packet streams in memory, damages chosen bits in some of them, and checks what the tool
// makes of them: the exit status, both output channels and the files written. StreamOf gives each
// subpage the rows 0, 1 and 3. The split test addresses packets by their position in that order,
// so a row added here shifts the packet numbers it passes to Flip. Files made by split are loaded
// again with the page reader and checked as pages.
std::string StreamOf(int magazinePage, int subpages) {
  return t42::StreamBytes(*t42::MakeCarousel(magazinePage, subpages, [magazinePage](TTXPage& page, int n) {
    page.SetRow(0, "        header");
    page.SetRow(1, "page " + std::to_string(magazinePage) + " subpage " + std::to_string(n));
    page.SetRow(3, "third row");
  }));
}

TEST(StreamCommandsTest, SplitWritesEveryPageAndSaysWhatTheStreamHeld) {
  TempFolder folder;
  t42::Stream stream;
  stream.Append(StreamOf(0x100, 2)).Append(StreamOf(0x1A5, 1)).Append(StreamOf(0x800, 1));
  // Packet 1 is row 1 of page 100: a parity error; packet 2 its row 3: an
  // address that cannot be decoded. Then a packet cut short.
  stream.Flip(1, 2 + 5, 7).Flip(2, 1, 0).Flip(2, 1, 1).Append("cut!!");
  const std::string path = folder.Write("service.t42", stream.bytes);
  const std::string out = folder.Path("pages/new");

  const ToolRun run = Tool({"split", path, out});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, out + "/P100.tti\n" + out + "/P1A5.tti\n" + out + "/P800.tti\n");
  EXPECT_NE(run.err.find(
                "wxmiv-tool: " + path + ": 3 pages, 4 subpages, " + std::to_string(stream.Packets()) +
                " packets read, 1 packets skipped, 1 rows with errors, the last packet cut after 5 bytes\n"),
            std::string::npos)
      << run.err;

  DiagCapture diag;
  const std::unique_ptr<TTXCarousel> p100 = LoadPageFile(out + "/P100.tti", "P100.tti");
  ASSERT_TRUE(p100->IsLoaded());
  EXPECT_EQ(p100->Count(), 2);
  EXPECT_EQ(p100->First().FindRow(1)->Cells(), Cells40("page  56 subpage 1"));
  // Row 3 of the first subpage was lost with its address: only the second has one.
  const std::string text = ReadWholeFile(out + "/P100.tti");
  EXPECT_EQ(text.find("OL,3,third row"), text.rfind("OL,3,third row"));
  EXPECT_GT(text.find("OL,3,third row"), text.find("PN,10002"));
  EXPECT_EQ(p100->GetDescription(), "service.t42");
  const std::unique_ptr<TTXCarousel> p1a5 = LoadPageFile(out + "/P1A5.tti", "P1A5.tti");
  EXPECT_EQ(p1a5->GetPageNumber(), 0x1A500);
  EXPECT_EQ(LoadPageFile(out + "/P800.tti", "P800.tti")->GetPageNumber(), 0x80000);
}

// A service of more pages than one batch of files: every page takes its
// name, in order, and no file waiting for its name is left behind.
TEST(StreamCommandsTest, SplitWritesEveryPageOfALargeServiceAndLeavesNothingHidden) {
  TempFolder folder;
  t42::Stream stream;
  std::string expected;
  const std::string out = folder.Path("service");
  std::vector<int> numbers;
  for (int magazine = 1; magazine <= 3; ++magazine) {
    for (int page = 0; page < 200; ++page) numbers.push_back(magazine * 0x100 + page);
  }
  for (const int number : numbers) {
    stream.Append(StreamOf(number, 1));
    char name[16];
    std::snprintf(name, sizeof name, "/P%03X.tti\n", static_cast<unsigned int>(number));
    expected += out + name;
  }
  const ToolRun run = Tool({"split", folder.Write("service.t42", stream.bytes), out});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    ++files;
  }
  EXPECT_EQ(files, numbers.size());
}

// A page's region comes from its own X/28 or its magazine's M/29; a TTI file
// always gives one, so the summary says how many subpages the stream gave none.
TEST(StreamCommandsTest, SplitSaysHowManySubpagesTheStreamGaveNoRegion) {
  TempFolder folder;
  t42::Stream stream;
  stream.Triplets(1, 29, t42::TripletCells(0, {4U << 10}))
      .Header(1, 0x00, 0)
      .Row(1, 1, "magazine 1: region 4")
      .Header(2, 0x00, 1)
      .Row(2, 1, "no region")
      .Header(2, 0x00, 2)
      .Row(2, 1, "no region either")
      .Header(3, 0x00, 0)
      .Triplets(3, 28, t42::TripletCells(0, {6U << 10}))
      .Row(3, 1, "its own region 6")
      .Header(3, 0xFF, 0x3F7F);
  const std::string path = folder.Write("service.t42", stream.bytes);
  const ToolRun run = Tool({"split", path, folder.Path("pages")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find("wxmiv-tool: " + path +
                   ": 2 subpages have no character-set region in the stream (no X/28 or M/29 packet names "
                   "one the editor draws): their TTI files say region 0\n"),
      std::string::npos)
      << run.err;
  DiagCapture diag;
  const struct {
    const char* file;
    std::vector<int> regions;
  } pages[] = {{"P100.tti", {4}}, {"P200.tti", {0, 0}}, {"P300.tti", {6}}};
  for (const auto& page : pages) {
    const std::unique_ptr<TTXCarousel> root =
        LoadPageFile(folder.Path(std::string("pages/") + page.file), page.file);
    std::vector<int> regions;
    for (int n = 0; n < root->Count(); ++n) regions.push_back(root->SubPage(n).GetRegion());
    EXPECT_EQ(regions, page.regions) << page.file;
  }

  // A stream that gives every subpage its region has no such line.
  const ToolRun named =
      Tool({"split", folder.Write("named.t42", stream.bytes.substr(0, 42 * 3)), folder.Path("named")});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.err.find("character-set region"), std::string::npos) << named.err;
}

// What `convert` writes as a packet stream says on standard error what the
// stream cannot hold of the page's region.
TEST(StreamCommandsTest, ConvertToAStreamSaysWhatRegionItCannotHold) {
  TempFolder folder;
  const std::string tti = folder.Write("page.tti", "PN,12300\nSC,0000\nRE,6\nOL,1,Greek\n");
  const ToolRun run = Tool({"convert", tti, folder.Path("page.t42")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("wxmiv-tool: " + folder.Path("page.t42") +
                         ": region 6 of page 123 cannot be held in a packet stream without an X/28 or M/29 "
                         "packet; it reads back as region 0\n"),
            std::string::npos)
      << run.err;
}

TEST(StreamCommandsTest, SplitFailsClearly) {
  TempFolder folder;
  const std::string stream = folder.Write("one.t42", StreamOf(0x100, 1));
  const std::string text = folder.Write("text.tti", "PN,10000\nOL,1,not a stream\n");
  const std::string aFile = folder.Write("a-file", "");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"split", folder.Path("missing.t42"), folder.Path("out")},
       2,
       folder.Path("missing.t42") + ": cannot be opened"},
      {{"split", text, folder.Path("out")}, 2, text + ": no page found in the packet stream"},
      {{"split", stream, aFile}, 2, aFile + ": not a folder that can be written"},
      {{"split", stream}, 1, "split STREAM FOLDER"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Neither a stream that cannot be opened nor one without pages may leave an output folder
  // behind.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out")));
}

// What stands at a page's name in the output folder is replaced, never
// written through: a link planted there leads nowhere the page goes, and
// a file there passes its permissions on, a folder there is left alone.
TEST(StreamCommandsTest, SplitReplacesWhatStandsAtAPagesNameWithoutFollowingIt) {
  TempFolder folder;
  t42::Stream stream;
  stream.Append(StreamOf(0x100, 1))
      .Append(StreamOf(0x1A5, 1))
      .Append(StreamOf(0x800, 1))
      .Append(StreamOf(0x200, 1));
  const std::string path = folder.Write("service.t42", stream.bytes);
  const std::string out = folder.Path("out");
  std::filesystem::create_directory(out);
  std::filesystem::create_directory(out + "/P200.tti");
  const std::string target = folder.Write("target", "precious");
  std::filesystem::create_symlink("../target", out + "/P100.tti");
  std::filesystem::create_symlink("../made-by-split", out + "/P1A5.tti");
  ::chmod(folder.Write("out/P800.tti", "OL,1,old\n").c_str(), 0640);

  const ToolRun run = Tool({"split", path, out});
  // A folder at a page's name stays, and only that page is not written.
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(
      run.err.find(out + "/P200.tti: could not be written: " + out + "/P200.tti is not a regular file\n"),
      std::string::npos)
      << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(out + "/P200.tti"));
  EXPECT_EQ(ReadWholeFile(target), "precious");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("made-by-split")));
  for (const char* name : {"P100.tti", "P1A5.tti", "P800.tti"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(std::filesystem::is_symlink(out + "/" + name));
    EXPECT_TRUE(LoadPageFile(out + "/" + name, name)->IsLoaded());
  }
  struct stat info {};
  ASSERT_EQ(::stat((out + "/P800.tti").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 4);
}

// A folder name longer than a name may be is an error like any other.
TEST(StreamCommandsTest, SplitTellsOfAFolderNameTooLong) {
  TempFolder folder;
  const std::string stream = folder.Write("one.t42", StreamOf(0x100, 1));
  std::string deep = folder.Path("");
  while (deep.size() < 5000) deep += "/" + std::string(100, 'd');
  for (const std::string& out : {folder.Path(std::string(300, 'x')), deep}) {
    SCOPED_TRACE(out.size());
    const ToolRun run = Tool({"split", stream, out});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.err.find("wxmiv-tool: " + out + ": not a folder that can be written: the name is too long\n"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// The files beside the pages that the user made are theirs, whatever their
// names; what a killed run of split left behind goes once it cannot be a
// run that still goes on.
TEST(StreamCommandsTest, ConvertAndSplitKeepTheUsersCopies) {
  TempFolder folder;
  const std::string stream = folder.Write("two.t42", StreamOf(0x100, 1) + StreamOf(0x101, 1));
  const std::string out = folder.Path("out");
  ASSERT_EQ(Tool({"split", stream, out}).status, 0);
  ASSERT_EQ(Tool({"convert", stream, folder.Path("page.tti")}).status, 0);
  const std::string split = ReadWholeFile(out + "/P100.tti");
  const std::string converted = ReadWholeFile(folder.Path("page.tti"));
  const std::vector<std::string> suffixes = {".Backup", ".Copy01", ".OLDv2a", ".bak001", ".2Jan25"};
  for (const std::string& suffix : suffixes) {
    folder.Write("out/P100.tti" + suffix, split);
    folder.Write("page.tti" + suffix, converted);
  }
  const std::string killed = out + "/.P100.tti.wxmiv-save-Ab12Cd34Ef56";
  const std::string running = out + "/.P101.tti.wxmiv-save-Zz9Yy8Xx7Ww6";
  folder.Write("out/.P100.tti.wxmiv-save-Ab12Cd34Ef56", split.substr(0, 30));
  std::filesystem::last_write_time(killed,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  folder.Write("out/.P101.tti.wxmiv-save-Zz9Yy8Xx7Ww6", split.substr(0, 30));

  const ToolRun again = Tool({"split", stream, out});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, out + "/P100.tti\n" + out + "/P101.tti\n");
  const ToolRun convertAgain = Tool({"convert", stream, folder.Path("page.tti")});
  EXPECT_EQ(convertAgain.status, 0) << convertAgain.err;
  for (const std::string& suffix : suffixes) {
    EXPECT_EQ(ReadWholeFile(out + "/P100.tti" + suffix), split) << suffix;
    EXPECT_EQ(ReadWholeFile(folder.Path("page.tti" + suffix)), converted) << suffix;
  }
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_TRUE(std::filesystem::exists(running));
}

// A pipe would keep split waiting for a writer: it is refused at once, as
// dump refuses it. The time limit makes a wait fail the test.
TEST(StreamCommandsTest, SplitRefusesWhatIsNotARegularFile) {
  TempFolder folder;
  const std::string fifo = folder.Path("pipe.t42");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path("folder.t42"));
  for (const std::string& path : {fifo, folder.Path("folder.t42")}) {
    SCOPED_TRACE(path);
    const ToolRun run = Shell("timeout 10 " + Quote(WXMIV_TOOL_PATH) + " split " + Quote(path) + " " +
                              Quote(folder.Path("out")));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "wxmiv-tool: " + path +
                           ": not a regular file (a folder, a pipe or a device); it was not opened\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out")));
}

TEST(StreamCommandsTest, ConvertWritesTheTypeOfTheOutputsExtension) {
  TempFolder folder;
  const std::string tti = folder.Write("page.tti",
                                       "PN,12300\nSC,0000\nOL,0,        head\nOL,1,first row\n"
                                       "PN,12301\nSC,0001\nOL,1,second subpage\n");
  // The extension in capitals must select the stream format too.
  const ToolRun toStream = Tool({"convert", tti, folder.Path("page.T42")});
  EXPECT_EQ(toStream.status, 0) << toStream.err;
  const ToolRun dump = Tool({"dump", folder.Path("page.T42")});
  EXPECT_EQ(dump.status, 0);
  // Hex of "first row" and one padding space, since a stream row is filled to 40 cells.
  EXPECT_NE(dump.out.find("\"1\": \"666972737420726f7720"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"error_rows\": []"), std::string::npos);

  const ToolRun toEp1 = Tool({"convert", folder.Path("page.T42"), folder.Path("page.ep1")});
  // Leaving out the second subpage is a warning on standard error, so the status stays 0.
  EXPECT_EQ(toEp1.status, 0);
  EXPECT_NE(toEp1.err.find("wxmiv-tool: " + folder.Path("page.ep1") +
                           ": an EP1 file holds one page: only the first of 2 subpages was written\n"),
            std::string::npos)
      << toEp1.err;
  EXPECT_EQ(ReadWholeFile(folder.Path("page.ep1")).size(), 1008u);

  const std::string filler = folder.Write("filler.tti", "PN,3ff00\nOL,1,page FF\n");
  const ToolRun refused = Tool({"convert", filler, folder.Path("filler.t42")});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find(
                "wxmiv-tool: " + folder.Path("filler.t42") +
                ": page 3FF cannot be sent in a packet stream: receivers take page FF for time filling\n"),
            std::string::npos)
      << refused.err;
  // The refusal must not leave even an empty file.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("filler.t42")));
}

TEST(StreamCommandsTest, ConvertToEp1AndBackKeepsEveryCell) {
  TempFolder folder;
  DiagCapture diag;
  const std::vector<std::string> rows = foreign::EveryCodeRows();
  TTXCarousel page;
  foreign::PutRows(page.First(), rows);
  const std::string tti = folder.Path("x.tti");
  ASSERT_TRUE(SavePageFile(page, tti, PageFileType::TTI).written);

  const ToolRun toEp1 = Tool({"convert", tti, folder.Path("x.ep1")});
  ASSERT_EQ(toEp1.status, 0) << toEp1.err;
  const ToolRun back = Tool({"convert", folder.Path("x.ep1"), folder.Path("y.tti")});
  ASSERT_EQ(back.status, 0) << back.err;
  const std::unique_ptr<TTXCarousel> read = LoadPageFile(folder.Path("y.tti"), "y.tti");
  ASSERT_TRUE(read->IsLoaded());
  EXPECT_EQ(foreign::FirstDifferentRow(read->First(), rows), "");
}

TEST(StreamCommandsTest, DumpMarksTheRowsAndPacketsThatCameDamaged) {
  TempFolder folder;
  t42::Stream stream;
  stream.Header(1, 0x00, 0).Row(1, 4, "row four").Triplets(1, 26, t42::TripletCells(0, {1, 2, 3}));
  stream.Flip(1, 2 + 1, 7).Flip(2, 3, 0).Flip(2, 3, 1);
  const ToolRun run = Tool({"dump", folder.Write("damaged.t42", stream.bytes)});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(
      run.out.find("\"error_rows\": [4], \"packets\": [{\"row\": 26, \"designation\": 0, \"cells\": \"40"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\", \"error\": true}]"), std::string::npos) << run.out;

  // Links that came damaged: the page's links are marked as row 27.
  t42::Stream linked;
  linked.Append(t42::StreamBytes(*t42::MakeCarousel(0x100, 1, [](TTXPage& page, int) {
    page.SetRow(1, "row one");
    page.SetFastextLink(0, 0x123);
  })));
  const std::size_t links = 1;  // after the header
  ASSERT_EQ(UnHamming84(static_cast<std::uint8_t>(linked.bytes[links * 42 + 1])) << 1 |
                UnHamming84(static_cast<std::uint8_t>(linked.bytes[links * 42])) >> 3,
            27);
  linked.Flip(links, 3, 0).Flip(links, 3, 1);
  const ToolRun linksRun = Tool({"dump", folder.Write("links.t42", linked.bytes)});
  EXPECT_EQ(linksRun.status, 0);
  EXPECT_NE(linksRun.out.find("\"error_rows\": [27]"), std::string::npos) << linksRun.out;
}

// A byte lost from a recording: the packets are found again after it, every
// page comes back, and the summary says how many bytes it skipped.
TEST(StreamCommandsTest, SplitFindsThePacketsAgainAfterALostByte) {
  TempFolder folder;
  t42::Stream stream;
  stream.Append(StreamOf(0x100, 2)).Append(StreamOf(0x1A5, 1)).Append(StreamOf(0x800, 1));
  const std::size_t packets = stream.Packets();
  // Packet 1 is row 1 of the first subpage of page 100.
  const std::string cut = stream.bytes.substr(0, 42 + 20) + stream.bytes.substr(42 + 21);
  const std::string path = folder.Write("cut.t42", cut);
  const ToolRun run = Tool({"split", path, folder.Path("pages")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find("wxmiv-tool: " + path + ": 3 pages, 4 subpages, " + std::to_string(packets - 1) +
                   " packets read, 0 packets skipped, 1 rows with errors, 1 re-alignments after lost or "
                   "extra bytes (41 bytes skipped)\n"),
      std::string::npos)
      << run.err;
  DiagCapture diag;
  for (const char* name : {"P100.tti", "P1A5.tti", "P800.tti"}) {
    const std::unique_ptr<TTXCarousel> page = LoadPageFile(folder.Path(std::string("pages/") + name), name);
    EXPECT_TRUE(page->IsLoaded()) << name;
    const TTXLine* third = page->First().FindRow(3);
    EXPECT_TRUE(third != nullptr && third->Cells() == Cells40("third row")) << name;
  }
  // The stream's own reading marks the row of the packet the byte was lost from.
  const ToolRun dump = Tool({"dump", path});
  EXPECT_NE(dump.out.find("\"error_rows\": [1]"), std::string::npos) << dump.out;
}

// A stream that goes on for long without a page is not read to its end: a
// recording followed by a huge stretch of zero bytes (a sparse file) stops
// at the limit, says so, and what it found is written.
TEST(StreamCommandsTest, SplitStopsWhereNoPageComesForLong) {
  TempFolder folder;
  // Enough packets at its start to be told for a stream.
  const std::string path = folder.Write("long.t42", StreamOf(0x100, 20));
  ASSERT_EQ(Shell("truncate -s 1G " + Quote(path)).status, 0);
  const ToolRun run = Shell("timeout 60 " + Quote(WXMIV_TOOL_PATH) + " split " + Quote(path) + " " +
                            Quote(folder.Path("pages")));
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find(", reading stopped after 2097152 packets (84 MB) in a row that belong to no page\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, folder.Path("pages") + "/P100.tti\n");
  const ToolRun dump = Shell("timeout 60 " + Quote(WXMIV_TOOL_PATH) + " dump " + Quote(path));
  EXPECT_EQ(dump.status, 2);
  EXPECT_NE(dump.out.find("\"format\": \"t42\", \"cut\": \"stream_end\""), std::string::npos) << dump.out;
  EXPECT_NE(
      dump.err.find(path + ": cut short: its reading stopped after 2097152 packets (84 MB) in a row that "
                           "belong to no page\n"),
      std::string::npos)
      << dump.err;
}

}  // namespace
