// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's commands on a session, without a window: files, keys, paging,
// the mouse's cursor and selection, copy and paste, subpages and their undo,
// properties, region and language, and what the views read.
#include "editor/editor_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cell_code_pages.h"
#include "diag_capture.h"
#include "display/packet_fixtures.h"
#include "display/page_render_model.h"
#include "display/region_language.h"
#include "editor/web_export.h"
#include "formats/foreign_page_fixtures.h"
#include "formats/page_readers.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_line.h"
#include "page/ttx_page.h"

namespace {

// Only the first subpage carries the description, a header row and links; the other two have just
// row 1. Tests of deletion use this to see those properties pass on, and tests of row 0 must stay
// on the first subpage.
const char* const kCarousel =
    "DE,three of them\nPN,15001\nSC,1\nOL,0,HEADER\nOL,1,first\nFL,101,102,103,104,8ff,100\n"
    "PN,15002\nSC,2\nOL,1,second\nPN,15003\nSC,3\nOL,1,third\n";
// Ctrl with a letter arrives as the letter's place in the alphabet, the ASCII control code, so Y
// is 25 and Z is 26.
constexpr int kCtrlY = 25;
constexpr int kCtrlZ = 26;

// A row of exactly kColumns cells, so substr and indexing stay in range. A row the page lacks
// reads as blanks, the same as a stored blank row; tests that must tell the two apart ask FindRow.
std::string Row(const TTXPage& page, unsigned row) {
  const TTXLine* line = page.FindRow(row);
  std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
  cells.resize(kColumns, ' ');
  return cells;
}

// Row 1 of every subpage, trimmed.
std::vector<std::string> Rows1Of(const TTXCarousel& carousel) {
  std::vector<std::string> rows;
  for (int n = 0; n < carousel.Count(); ++n) {
    const std::string row = Row(carousel.SubPage(n), 1);
    rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  }
  return rows;
}
std::vector<std::string> Rows1(const EditorSession& session) { return Rows1Of(session.Carousel()); }

// Holds one session per test, with the files it reads and writes in a temporary folder. A test
// that never calls Start works on the session as constructed.
class SessionTest : public ::testing::Test {
 protected:
  // A session on `tti`, written as `name` and opened as the window opens a named page.
  void Start(const std::string& tti, const std::string& name = "page.tti") {
    session.Start(folder.Write(name, tti), false);
  }
  void Type(const std::string& text) {
    // Taken as unsigned char so that a byte above 0x7F gives a positive key code. Each character
    // is one key press and thus one edit to undo.
    for (const unsigned char c : text) session.TypeKey(c, 0);
  }
  // Steps forward only: an index behind the shown subpage does nothing. The index must exist,
  // since NextSubPage stops at the last subpage and the loop would never end.
  void GoToSubPage(int index) {
    while (session.SubPageIndex() < index) session.NextSubPage();
  }

  // Members are destroyed in reverse order, so the session goes first, while its folder and the
  // capture of diagnostics still exist.
  DiagCapture diag;
  TempFolder folder;
  EditorSession session;
};

// ------------------------------------------------------------------ files

TEST_F(SessionTest, ANewSessionHoldsAPageWithTheDefaults) {
  EXPECT_EQ(session.Carousel().GetPageNumber(), kUnnumberedPage);
  EXPECT_EQ(&session.Current(), &session.Carousel().First());
  EXPECT_EQ(session.SubPageCount(), 1);
  EXPECT_EQ(session.Cursor().x, 0);
  EXPECT_EQ(session.Cursor().y, 1);
  EXPECT_FALSE(session.CanSave());
  EXPECT_FALSE(session.IsModified());
  EXPECT_TRUE(session.Reveal());
  EXPECT_FALSE(session.ShowControlCodes());
  EXPECT_TRUE(session.ShowHeader());
  EXPECT_EQ(session.Level(), PresentationLevel::Level1);
}

TEST_F(SessionTest, TheStartPageIsAStartingPointAndANamedPageItsOwnFile) {
  const std::string start = folder.Write("BBC100.tti", "PN,10000\nOL,1,Sample row\n");
  session.Start(start, true);
  EXPECT_EQ(session.Title(), std::string("wxMIV ") + WXMIV_VERSION);
  EXPECT_EQ(session.Carousel().GetFilename(), "");
  EXPECT_FALSE(session.CanSave());
  EXPECT_FALSE(session.IsModified());
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 10), "Sample row");

  session.Start(start, false);
  EXPECT_EQ(session.Title(), start);
  EXPECT_TRUE(session.CanSave());

  // A page no reader takes has no file to be saved to.
  session.Start(folder.Path("missing.tti"), false);
  EXPECT_EQ(session.Title(), folder.Path("missing.tti"));
  EXPECT_FALSE(session.CanSave());
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 19), "Unable to load file");
}

TEST_F(SessionTest, OpenShowsTheFirstSubpageAtTheLevelAndRegionOfTheFile) {
  Start("PN,10000\nOL,1,one\n");
  session.TypeKey(KEY_DOWN, 0);
  const std::string path = folder.Write("carousel.tti",
                                        "PN,10001\nRE,6\nPS,8380\nOL,1,one\nPN,10002\nOL,1,two\n"
                                        "OL,26,\x40\x40\x40\n");
  session.Open(path, "carousel.tti");
  EXPECT_EQ(session.SubPageCount(), 2);
  EXPECT_EQ(session.SubPageIndex(), 0);
  EXPECT_EQ(&session.Current(), &session.Carousel().First());
  EXPECT_EQ(session.Title(), path);
  EXPECT_TRUE(session.CanSave());
  EXPECT_EQ(session.SaveType(), PageFileType::TTI);
  EXPECT_EQ(session.Current().GetRegion(), 6);
  EXPECT_EQ(session.MenuRegion(), 6);
  EXPECT_EQ(session.Cursor().y, 2) << "the cursor stays where it was";
  EXPECT_FALSE(session.IsModified());

  // A region without a character set is stored as 0; the menus show the one asked for.
  session.Open(folder.Write("odd.tti", "PN,10000\nRE,5\nOL,1,odd\n"), "odd.tti");
  EXPECT_EQ(session.Current().GetRegion(), 0);
  EXPECT_EQ(session.MenuRegion(), 5);
  EXPECT_FALSE(session.IsModified());

  session.Open(folder.Write("notes.txt", "just words\n"), "notes.txt");
  EXPECT_FALSE(session.CanSave());
  EXPECT_EQ(session.Title(), "Unable to load page");
}

TEST_F(SessionTest, NewForgetsTheCarouselButNotTheCursorOrTheSaveTarget) {
  Start(kCarousel);
  session.TypeKey(KEY_RIGHT, 0);
  session.NewPage();
  EXPECT_EQ(session.Carousel().GetPageNumber(), kUnnumberedPage);
  EXPECT_EQ(session.SubPageCount(), 1);
  EXPECT_EQ(session.Title(), "");
  EXPECT_TRUE(session.CanSave()) << "New leaves Save as it was";
  EXPECT_EQ(session.Cursor().x, 1);
  EXPECT_FALSE(session.IsModified());
}

TEST_F(SessionTest, SaveWritesTheCarouselToItsFileAndSaveAsNamesANewOne) {
  Start(kCarousel);
  Type("X");
  ASSERT_TRUE(session.IsModified());
  const SaveResult saved = session.Save();
  EXPECT_EQ(saved.status, SaveResult::Status::Saved);
  EXPECT_FALSE(session.IsModified());
  EXPECT_EQ(Row(LoadPageFile(folder.Path("page.tti"), "")->First(), 1).substr(0, 5), "Xirst");

  Type("Y");
  const std::string copy = folder.Path("copy.t42");
  const SaveResult as = session.SaveAs(copy, "copy.t42", PageFileType::T42);
  ASSERT_EQ(as.status, SaveResult::Status::Saved) << as.problem;
  EXPECT_EQ(session.Title(), copy);
  EXPECT_EQ(session.Carousel().GetFilename(), copy);
  EXPECT_EQ(session.Carousel().GetShortFilename(), "copy.t42");
  EXPECT_EQ(session.SaveType(), PageFileType::T42);
  EXPECT_FALSE(session.IsModified());
  const auto stream = LoadPageFile(copy, "copy.t42");
  EXPECT_EQ(stream->GetLoadOutcome().format, PageFileFormat::T42);
  EXPECT_EQ(Row(stream->First(), 1).substr(0, 5), "XYrst");

  // An EP1 file holds one page: written, with a note.
  const SaveResult ep1 = session.SaveAs(folder.Path("one.ep1"), "one.ep1", PageFileType::EP1);
  EXPECT_EQ(ep1.status, SaveResult::Status::Saved);
  EXPECT_NE(ep1.note.find("only the first of 3"), std::string::npos) << ep1.note;
}

TEST_F(SessionTest, AFailedSaveSaysWhyAndKeepsTheChanges) {
  session.NewPage();
  Type("A");
  // The folder "missing" does not exist, so the file cannot be created.
  const SaveResult result = session.SaveAs(folder.Path("missing/p.tti"), "p.tti", PageFileType::TTI);
  EXPECT_EQ(result.status, SaveResult::Status::Failed);
  EXPECT_FALSE(result.problem.empty());
  // A failed save must leave the session as it was: still modified, without a save target and
  // without the name that was tried. Otherwise the edits would seem to be on disk.
  EXPECT_TRUE(session.IsModified());
  EXPECT_FALSE(session.CanSave());
  EXPECT_EQ(session.Title(), "");
}

// Copies of the page that the user keeps beside it are their own files,
// whatever their names: saving the page never removes one.
TEST_F(SessionTest, SavesKeepTheUsersCopiesBesideThePage) {
  Start(kCarousel);
  Type("X");
  ASSERT_EQ(session.Save().status, SaveResult::Status::Saved);
  const std::string page = folder.Path("page.tti");
  const std::string saved = ReadWholeFile(page);
  const std::vector<std::string> copies = {"page.tti.Backup", "page.tti.Copy01", "page.tti.OLDv2a",
                                           "page.tti.bak001", "page.tti.2Jan25"};
  for (const std::string& copy : copies) folder.Write(copy, saved);
  Type("Y");
  ASSERT_EQ(session.Save().status, SaveResult::Status::Saved);
  ASSERT_EQ(session.SaveAs(page, "page.tti", PageFileType::T42).status, SaveResult::Status::Saved);
  for (const std::string& copy : copies) EXPECT_EQ(ReadWholeFile(folder.Path(copy)), saved) << copy;
}

TEST_F(SessionTest, ACutCarouselIsWrittenOverItsFileOnlyWhenTheAnswerSaysSo) {
  // A line longer than the reader keeps: the file was read only in part.
  Start("PN,10000\nOL,1,short\nXX," + std::string(70000, 'x') + "\n");
  ASSERT_NE(session.Carousel().GetLoadOutcome().cut, LoadCut::None);
  const std::string path = folder.Path("page.tti");
  const std::string before = ReadWholeFile(path);

  EXPECT_EQ(session.Save().status, SaveResult::Status::NeedsCutFileAnswer);
  EXPECT_EQ(ReadWholeFile(path), before);
  const CutFileQuestion question = session.CutFileQuestionFor(path);
  EXPECT_EQ(question.path, path);
  EXPECT_EQ(question.subpages, 1);
  EXPECT_NE(question.cut.find("read only in part"), std::string::npos) << question.cut;

  // Elsewhere nothing is lost: no question.
  EXPECT_EQ(session.SaveAs(folder.Path("other.tti"), "other.tti", PageFileType::TTI).status,
            SaveResult::Status::Saved);
  EXPECT_EQ(session.SaveAs(path, "page.tti", PageFileType::TTI, CutFileAnswer::WriteOver).status,
            SaveResult::Status::Saved);
  EXPECT_NE(ReadWholeFile(path), before);
  // The file now holds what the carousel holds: the next save asks nothing.
  EXPECT_EQ(session.Save().status, SaveResult::Status::Saved);
}

TEST_F(SessionTest, TheSaveTargetCheckTellsWhatBecameOfTheFileSinceItWasOpenedOrSaved) {
  // What another program (or another window) does to the file meanwhile.
  const struct {
    const char* name;
    std::function<void(const std::string&)> meanwhile;
    FileChange change;
  } cases[] = {
      {"left alone", [](const std::string&) {}, FileChange::None},
      {"written to", [](const std::string& path) { std::ofstream(path, std::ios::app) << "DE,more\n"; },
       FileChange::Modified},
      {"touched, its size kept",
       [](const std::string& path) {
         std::filesystem::last_write_time(path,
                                          std::filesystem::last_write_time(path) + std::chrono::seconds(1));
       },
       FileChange::Modified},
      {"replaced, as a save by rename does",
       [](const std::string& path) {
         std::ofstream(path + ".new") << kCarousel;
         std::filesystem::rename(path + ".new", path);
       },
       FileChange::Replaced},
      {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, FileChange::Deleted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder.Path("page.tti"));
    Start(kCarousel);
    const std::string path = folder.Path("page.tti");
    c.meanwhile(path);
    SaveTargetCheck check = session.CheckSaveTarget();
    EXPECT_EQ(check.change, c.change);
    EXPECT_EQ(check.path, path);
    EXPECT_FALSE(check.sinceSave);
    // Saved, the file is the session's again, until the next change.
    ASSERT_EQ(session.Save().status, SaveResult::Status::Saved);
    EXPECT_EQ(session.CheckSaveTarget().change, FileChange::None);
    c.meanwhile(path);
    check = session.CheckSaveTarget();
    EXPECT_EQ(check.change, c.change);
    EXPECT_TRUE(check.sinceSave);
  }

  // A foreign file is saved beside it: a file made there meanwhile counts.
  const std::string vtx = folder.Write("page.vtx", foreign::VtxFile(foreign::RowTexts("vtx", 1, 24)));
  session.Open(vtx, "page.vtx");
  EXPECT_EQ(session.CheckSaveTarget().change, FileChange::None);
  folder.Write("page.vtx.tti", kCarousel);
  EXPECT_EQ(session.CheckSaveTarget().change, FileChange::Created);

  // No file to check: New, or a name that a failed Save as left.
  session.NewPage();
  EXPECT_EQ(session.CheckSaveTarget().change, FileChange::None);
  Start(kCarousel);
  ASSERT_EQ(session.SaveAs(folder.Path("missing/p.tti"), "p.tti", PageFileType::TTI).status,
            SaveResult::Status::Failed);
  EXPECT_EQ(session.CheckSaveTarget().change, FileChange::None);
}

// ------------------------------------------------------------ keys, paging

TEST_F(SessionTest, KeysEditTheShownSubpageAndMoveTheCursor) {
  Start(kCarousel);
  Type("AB");
  // Two keys replace two cells and leave the rest: "first" becomes "ABrst", and the cursor stands
  // on column 2.
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "ABrst");
  EXPECT_EQ(session.Cursor().x, 2);
  EXPECT_TRUE(session.IsModified());
  // Graphics red, then the cursor's cell is a mosaic cell.
  session.TypeKey(KEY_F1 + 0, MOD_CONTROL);
  EXPECT_FALSE(session.CursorIsAlpha());
  session.TypeKey(KEY_HOME, 0);
  // The mode is that of the cursor's position, not of the last key: at column 0 no code stands to
  // the left, so the cell is a text cell again.
  EXPECT_TRUE(session.CursorIsAlpha());

  // Ctrl alone changes nothing; F11 conceals; Ctrl-Y writes the undo log out.
  const std::string row = Row(session.Current(), 1);
  session.TypeKey(KEY_CONTROL, MOD_CONTROL);
  EXPECT_EQ(Row(session.Current(), 1), row);
  session.TypeKey(KEY_F11, 0);
  EXPECT_FALSE(session.Reveal());
  session.TypeKey(KEY_F11, 0);
  EXPECT_TRUE(session.Reveal());
  // Emptied first, so that whatever the capture holds afterwards was written by this key.
  diag.Clear();
  session.TypeKey(kCtrlY, MOD_CONTROL);
  EXPECT_FALSE(diag.Text().empty());

  // Ctrl-Z takes the edits back one by one, to the file's page.
  for (int i = 0; i < 3; ++i) session.TypeKey(kCtrlZ, MOD_CONTROL);
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "first");
  // Undoing back to the loaded cells clears the modified mark too.
  EXPECT_FALSE(session.IsModified());
}

TEST_F(SessionTest, PagingStaysInTheCarouselAndPageUpLeavesTheHeaderRow) {
  Start(kCarousel);
  const struct {
    int key;
    int index;  // afterwards
  } steps[] = {{KEY_PAGEDOWN, 0}, {KEY_PAGEUP, 1}, {KEY_PAGEUP, 2}, {KEY_PAGEUP, 2}, {KEY_PAGEDOWN, 1}};
  for (const auto& step : steps) {
    session.TypeKey(step.key, 0);
    EXPECT_EQ(session.SubPageIndex(), step.index);
    EXPECT_EQ(&session.Current(), &session.Carousel().SubPage(step.index));
  }
  session.TypeKey(KEY_UP, 0);
  ASSERT_EQ(session.Cursor().y, 0);
  session.TypeKey(KEY_PAGEDOWN, 0);
  EXPECT_EQ(session.Cursor().y, 0) << "Page Down keeps the cursor row";
  session.TypeKey(KEY_PAGEUP, 0);
  EXPECT_EQ(session.Cursor().y, 1);
  // The wheel's steps.
  session.NextSubPage();
  session.NextSubPage();
  EXPECT_EQ(session.SubPageIndex(), 2);
  session.PreviousSubPage();
  EXPECT_EQ(session.SubPageIndex(), 1);
  session.PreviousSubPage();
  session.PreviousSubPage();
  EXPECT_EQ(session.SubPageIndex(), 0);
}

// ------------------------------------------------------- cursor, selection

TEST_F(SessionTest, APressMovesTheCursorInsideThePageAndCollapsesTheSelection) {
  // Gives the first press a selection to collapse.
  session.SelectAll();
  // Valid cells are columns 0 to 39 and rows 0 to 24, so column 40 and row 25 are the first ones
  // outside. Those presses return false and leave the cursor at {39, 24} from the press before.
  const struct {
    // Columns are unsigned: -1, left of the page, wraps to a huge value and fails the same upper
    // limit as a press on the right.
    unsigned column, row;
    bool inPage;
    CellPoint cursor;  // afterwards
  } presses[] = {
      {39, 24, true, {39, 24}}, {40, 3, false, {39, 24}},
      {5, 25, false, {39, 24}}, {static_cast<unsigned>(-1), 2, false, {39, 24}},  // left of the page
      {0, 0, true, {0, 0}},
  };
  for (const auto& press : presses) {
    EXPECT_EQ(session.PressAt(press.column, press.row), press.inPage) << press.column << "," << press.row;
    EXPECT_EQ(session.Cursor().x, press.cursor.x);
    EXPECT_EQ(session.Cursor().y, press.cursor.y);
    // An empty selection has its start and its end both on the cursor, also after a press outside
    // the page.
    EXPECT_EQ(session.SelectionStart().x, press.cursor.x);
    EXPECT_EQ(session.SelectionEnd().y, press.cursor.y);
    // Even a press outside the page starts a drag, so the caller has to end it in either case.
    EXPECT_TRUE(session.IsDragging());
  }
}

TEST_F(SessionTest, ADragSelectsFromItsFirstCellToTheCellUnderThePointer) {
  // The end lies one past the last cell in both directions. From {5, 2} to {3, 1} the corners are
  // sorted to {3, 1} and {5, 2}, and the end becomes {6, 3}. A target past the page is first held
  // to {39, 24}, which gives the end {40, 25}.
  const struct {
    CellPoint from, to;
    CellPoint start, end;
  } drags[] = {
      {{5, 2}, {3, 1}, {3, 1}, {6, 3}},      // up and left: both cells included
      {{5, 2}, {8, 4}, {5, 2}, {9, 5}},      // down and right
      {{5, 2}, {60, 30}, {5, 2}, {40, 25}},  // past the page: its last column and row
      {{5, 2}, {-4, -2}, {0, 0}, {6, 3}},    // before it: its first
  };
  for (const auto& drag : drags) {
    session.PressAt(static_cast<unsigned>(drag.from.x), static_cast<unsigned>(drag.from.y));
    // Within the first cell a drag has selected nothing yet.
    session.DragTo(drag.from.x, drag.from.y);
    // Equal columns mean an empty selection, so a small tremble of the mouse during a click
    // selects nothing.
    EXPECT_EQ(session.SelectionStart().x, session.SelectionEnd().x);
    session.DragTo(drag.to.x, drag.to.y);
    EXPECT_EQ(session.SelectionStart().x, drag.start.x);
    EXPECT_EQ(session.SelectionStart().y, drag.start.y);
    EXPECT_EQ(session.SelectionEnd().x, drag.end.x);
    EXPECT_EQ(session.SelectionEnd().y, drag.end.y);
    // Back over the first cell it stays selected.
    session.DragTo(drag.from.x, drag.from.y);
    // Once the drag has left its first cell, coming back leaves that one cell selected, a width of
    // 1, not an empty selection.
    EXPECT_EQ(session.SelectionEnd().x - session.SelectionStart().x, 1);
    session.EndDrag();
    EXPECT_FALSE(session.IsDragging());
    // The drag has ended, so this movement must leave the selection alone.
    session.DragTo(20, 20);
    EXPECT_EQ(session.SelectionEnd().x - session.SelectionStart().x, 1) << "no drag without the button";
  }
}

TEST_F(SessionTest, CopyGivesTheSelectedCellsRowByRow) {
  Start(kCarousel);
  session.SelectAll();
  const std::wstring all = session.CopyText();
  // 25 rows of 40 cells, each row closed by one separator character: 25 * 41 = 1025.
  EXPECT_EQ(all.size(), 1025u);
  // Row 0 with its separator takes positions 0 to 40, so row 1 starts at 41.
  EXPECT_EQ(all.substr(41, 5), L"first");
  session.PressAt(1, 1);
  session.DragTo(3, 2);
  // Columns 1 to 3 of rows 1 and 2. Row 2 is not in the file and is copied as blanks, and the last
  // row has its separator as well.
  EXPECT_EQ(session.CopyText(), std::wstring(L"irs") + L'\u00FF' + L"   " + L'\u00FF');
  session.PressAt(1, 1);
  EXPECT_EQ(session.CopyText(), L"") << "a click selects nothing";
}

// ------------------------------------------------------------------ edits

TEST_F(SessionTest, PasteTypesTextFromTheCursorOrTakesAnAddressWhole) {
  Start(kCarousel);
  session.Paste(std::wstring(L"AB") + L'\u00FF' + L"CD");
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "ABrst");
  EXPECT_EQ(Row(session.Current(), 2).substr(0, 2), "CD");
  session.Paste(L"");
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "ABrst");

  TTXCarousel source;
  source.SetPageNumber(0x2CD00);
  source.First().SetRow(1, "From the web");
  const std::string address = ExportAddress(source, 0);
  session.Paste(std::wstring(address.begin(), address.end()));
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 12), "From the web");
  EXPECT_EQ(session.Carousel().GetPageNumber(), 0x2CD00);
  // Each paste is one step: undone and redone whole.
  session.Undo();
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "ABrst");
  EXPECT_EQ(session.Carousel().GetPageNumber(), 0x15001) << "the page number the address set goes back";
  session.Undo();
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "first");
  EXPECT_EQ(Row(session.Current(), 2).substr(0, 2), "  ");
  EXPECT_FALSE(session.CanUndo());
  session.Redo();
  EXPECT_EQ(Row(session.Current(), 2).substr(0, 2), "CD");
  session.Redo();
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 12), "From the web");
  EXPECT_EQ(session.Carousel().GetPageNumber(), 0x2CD00);
}

TEST_F(SessionTest, ExportThenPasteGivesBackEveryCodeInEveryCellAndUndoTheOldOnes) {
  for (const CodePattern& pattern : kCodePatterns) {
    for (int shift = 0; shift < 128; ++shift) {
      const std::array<char, kHashCells> exported = PatternCells(pattern, shift);
      Start(TtiOfCells(exported, "1AB00"));
      const std::string address = session.ExportAddress();
      // Every cell of the page pasted into differs from the exported one.
      const std::array<char, kHashCells> old = PatternCells(pattern, shift + 64);
      Start(TtiOfCells(old, "2CD00"));
      session.Paste(std::wstring(address.begin(), address.end()));
      std::string expected = CellsOf(exported);
      expected.replace(0, 8, "P1ab    ");
      EXPECT_EQ(FirstDifference(expected, PageCells(session.Current())), "")
          << pattern.what << ", shift " << shift;
      session.Undo();
      EXPECT_EQ(FirstDifference(CellsOf(old), PageCells(session.Current())), "")
          << "undone, " << pattern.what << ", shift " << shift;
    }
  }
}

TEST_F(SessionTest, InsertedSubpagesFollowTheShownOneAndSayWhereTheyStand) {
  Start(kCarousel);
  GoToSubPage(2);
  session.InsertSubPage();
  EXPECT_EQ(session.SubPageIndex(), 3);
  EXPECT_EQ(session.SubPageCount(), 4);
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 25), "New subpage inserted 4/4 ");
  // Without a subcode of its own: the writers number it after the highest in use.
  EXPECT_EQ(session.Current().GetSubCode(), -1);
  EXPECT_EQ(NumberedSubcodes(session.Carousel()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(session.Carousel().GetPageNumber(), 0x15001);
  EXPECT_TRUE(session.IsModified());
  GoToSubPage(0);
  while (session.SubPageIndex() > 0) session.PreviousSubPage();
  session.InsertSubPage();
  EXPECT_EQ(Rows1(session), (std::vector<std::string>{"first", "New subpage inserted 2/5", "second", "third",
                                                      "New subpage inserted 4/4"}));
}

TEST_F(SessionTest, ASubpageInsertedBeforeTheShownOneIsShownAndUndoGoesBackToThatOne) {
  const struct {
    int shown;
    std::vector<std::string> rows;
    std::vector<int> numbered;  // the subcodes the writers give
  } cases[] = {
      {0, {"New subpage inserted 1/4", "first", "second", "third"}, {4, 1, 2, 3}},
      {1, {"first", "New subpage inserted 2/4", "second", "third"}, {1, 4, 2, 3}},
      {2, {"first", "second", "New subpage inserted 3/4", "third"}, {1, 2, 4, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Start(kCarousel);
    GoToSubPage(c.shown);
    session.InsertSubPageBefore();
    EXPECT_EQ(session.SubPageIndex(), c.shown);
    EXPECT_EQ(&session.Current(), &session.Carousel().SubPage(c.shown));
    EXPECT_EQ(Rows1(session), c.rows);
    EXPECT_EQ(session.Current().GetSubCode(), -1);
    EXPECT_EQ(NumberedSubcodes(session.Carousel()), c.numbered);
    EXPECT_EQ(session.Carousel().GetPageNumber(), 0x15001);
    EXPECT_TRUE(session.IsModified());

    session.Undo();
    EXPECT_EQ(Rows1(session), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(session.SubPageIndex(), c.shown) << "the subpage it was inserted before";
    EXPECT_FALSE(session.IsModified());
    session.Redo();
    EXPECT_EQ(Rows1(session), c.rows);
    EXPECT_EQ(session.SubPageIndex(), c.shown);
  }
}

TEST_F(SessionTest, ACopyOfTheShownSubpageHoldsItsRowsPacketsAndPropertiesButNoSubcode) {
  Start(
      "DE,three of them\nPN,15001\nSC,1\nOL,0,HEADER\nOL,1,first\n"
      "PN,15002\nSC,7\nPS,c108\nCT,12,C\nRE,4\nOL,0,HEADER two\nOL,1,second\nOL,5,\x1bQ\x7f\x35\n"
      "OL,26,\x40\x41\x42\nFL,201,202,203,204,205,200\nRD,routing\n"
      "PN,15003\nSC,3\nOL,1,third\n");
  session.NextSubPage();
  const TTXPage& original = session.Carousel().SubPage(1);
  session.InsertCopyOfSubPage();
  EXPECT_EQ(session.SubPageIndex(), 2);
  EXPECT_EQ(session.SubPageCount(), 4);
  const TTXPage& copy = session.Current();
  EXPECT_EQ(&copy, &session.Carousel().SubPage(2));
  EXPECT_NE(&copy, &original);
  for (unsigned row = 0; row < kDisplayRows; ++row) EXPECT_EQ(Row(copy, row), Row(original, row)) << row;
  ASSERT_EQ(copy.GetPackets().size(), 1u);
  EXPECT_EQ(copy.GetPackets()[0].row, original.GetPackets()[0].row);
  EXPECT_EQ(copy.GetPackets()[0].line.Cells(), original.GetPackets()[0].line.Cells());
  EXPECT_EQ(copy.GetPageStatus(), 0xC108u);
  EXPECT_EQ(copy.GetCycleTime(), 12);
  EXPECT_EQ(copy.GetTimedMode(), 'C');
  EXPECT_EQ(copy.GetRegion(), 4);
  for (unsigned link = 0; link < kFastextLinkCount; ++link) {
    EXPECT_EQ(copy.GetFastextLink(link), original.GetFastextLink(link)) << link;
  }
  EXPECT_EQ(copy.GetKeptLines(), original.GetKeptLines());
  // Two subpages of one subcode would be one on the air: the copy is numbered after the highest.
  EXPECT_EQ(copy.GetSubCode(), -1);
  EXPECT_EQ(original.GetSubCode(), 7);
  EXPECT_EQ(NumberedSubcodes(session.Carousel()), (std::vector<int>{1, 7, 8, 3}));
  EXPECT_TRUE(session.IsModified());

  // One step: Undo takes the copy out and shows the original, Redo brings it back.
  session.Undo();
  EXPECT_EQ(session.SubPageCount(), 3);
  EXPECT_EQ(session.SubPageIndex(), 1);
  EXPECT_FALSE(session.IsModified());
  session.Redo();
  EXPECT_EQ(session.SubPageCount(), 4);
  EXPECT_EQ(session.SubPageIndex(), 2);

  // The copy is a subpage of its own: typing into it leaves the original.
  session.PressAt(0, 1);
  Type("S");
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 6), "Second");
  EXPECT_EQ(Row(session.Carousel().SubPage(1), 1).substr(0, 6), "second");

  // Saved and read again, both are there with their rows and packets.
  ASSERT_EQ(session.Save().status, SaveResult::Status::Saved);
  const std::unique_ptr<TTXCarousel> reread = LoadPageFile(folder.Path("page.tti"), "page.tti");
  ASSERT_EQ(reread->Count(), 4);
  EXPECT_EQ(Rows1Of(*reread), (std::vector<std::string>{"first", "second", "Second", "third"}));
  EXPECT_EQ(reread->SubPage(2).GetSubCode(), 8);
  EXPECT_EQ(Row(reread->SubPage(2), 5), Row(reread->SubPage(1), 5));
  ASSERT_EQ(reread->SubPage(2).GetPackets().size(), 1u);
  EXPECT_EQ(reread->SubPage(2).GetPackets()[0].line.Cells(), reread->SubPage(1).GetPackets()[0].line.Cells());
  EXPECT_EQ(reread->SubPage(2).GetFastextLink(4), 0x205);
}

TEST_F(SessionTest, TheWindowTitleShowsTheSubpagesPlaceInACarousel) {
  Start("PN,10000\nOL,1,alone\n", "one.tti");
  EXPECT_EQ(session.WindowTitle(), folder.Path("one.tti")) << "a single page shows no count";

  Start(kCarousel);
  const std::string path = folder.Path("page.tti");
  EXPECT_EQ(session.WindowTitle(), path + " (1/3)");
  session.NextSubPage();
  EXPECT_EQ(session.WindowTitle(), path + " (2/3)");
  // Deleting the second of three shows the one before it, hence 1/2. Undo shows the subpage it
  // brought back, and an insertion shows the new one behind it, hence 3/4.
  session.DeleteSubPage();
  EXPECT_EQ(session.WindowTitle(), path + " (1/2)");
  session.Undo();
  EXPECT_EQ(session.WindowTitle(), path + " (2/3)");
  session.InsertSubPage();
  EXPECT_EQ(session.WindowTitle(), path + " (3/4)");
  // The count belongs to WindowTitle alone; Title stays the bare path.
  EXPECT_EQ(session.Title(), path);

  // A new page has no name: a carousel made of it shows the count alone.
  session.NewPage();
  EXPECT_EQ(session.WindowTitle(), "");
  session.InsertSubPage();
  // Without a name the count stands without a space in front.
  EXPECT_EQ(session.WindowTitle(), "(2/2)");
}

TEST_F(SessionTest, DeletedSubpagesComeBackWithUndoAfterTheEditsNewerThanThem) {
  Start(kCarousel);
  // The first: the carousel keeps its properties.
  ASSERT_TRUE(session.CanDeleteSubPage());
  session.DeleteSubPage();
  EXPECT_EQ(Rows1(session), (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(session.SubPageIndex(), 0);
  EXPECT_EQ(session.Carousel().GetDescription(), "three of them");
  EXPECT_EQ(session.Carousel().GetPageNumber() >> 8, 0x150);
  // The subpage now first keeps its own links: the file gave it none.
  EXPECT_EQ(session.Carousel().First().GetFastextLink(0), kNoLink);
  // The last: the one before it is shown.
  GoToSubPage(1);
  session.DeleteSubPage();
  EXPECT_EQ(session.SubPageIndex(), 0);
  EXPECT_EQ(session.SubPageCount(), 1);
  EXPECT_FALSE(session.CanDeleteSubPage());
  session.DeleteSubPage();
  EXPECT_EQ(session.SubPageCount(), 1) << "the last subpage stays";

  session.Undo();
  EXPECT_EQ(Rows1(session), (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(session.SubPageIndex(), 1);
  session.Undo();
  EXPECT_EQ(Rows1(session), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(session.SubPageIndex(), 0);
  EXPECT_EQ(session.Carousel().First().GetFastextLink(0), 0x101);

  // An edit is newer than a deletion: Undo takes the edit back first, then the deletion.
  session.DeleteSubPage();
  Type("Z");
  session.Undo();
  EXPECT_EQ(Rows1(session), (std::vector<std::string>{"second", "third"}));
  session.Undo();
  EXPECT_EQ(Rows1(session), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(session.SubPageIndex(), 0);
}

TEST_F(SessionTest, InsertionsAndDeletionsOfSubpagesAreUndoneAndRedoneInTurn) {
  Start(kCarousel);
  session.InsertSubPage();
  GoToSubPage(3);
  session.DeleteSubPage();
  const std::vector<std::string> after{"first", "New subpage inserted 2/4", "second"};
  const std::vector<std::string> inserted{"first", "New subpage inserted 2/4", "second", "third"};
  const std::vector<std::string> loaded{"first", "second", "third"};
  const struct {
    bool undo;  // else redo
    std::vector<std::string> rows;
    int index;
    bool modified;
  } steps[] = {
      {true, inserted, 3, true},  {true, loaded, 0, false}, {true, loaded, 0, false},  // nothing left
      {false, inserted, 1, true}, {false, after, 2, true},  {false, after, 2, true},   // nothing left
      {true, inserted, 3, true},
  };
  for (const auto& step : steps) {
    if (step.undo) {
      session.Undo();
    } else {
      session.Redo();
    }
    EXPECT_EQ(Rows1(session), step.rows);
    EXPECT_EQ(session.SubPageIndex(), step.index);
    EXPECT_EQ(&session.Current(), &session.Carousel().SubPage(step.index));
    EXPECT_EQ(session.SubPageCount(), static_cast<int>(step.rows.size()));
    EXPECT_EQ(session.IsModified(), step.modified);
  }
  // An edit of cells is newer: what was undone cannot come back, and the
  // insertion before it is undone after the edit.
  EXPECT_TRUE(session.CanRedo());
  Type("Z");
  EXPECT_FALSE(session.CanRedo());
  session.Undo();
  EXPECT_EQ(Rows1(session), inserted);
  session.Undo();
  EXPECT_EQ(Rows1(session), loaded);
  EXPECT_FALSE(session.CanUndo());
  EXPECT_FALSE(session.IsModified());
  // Redo brings the insertion back, then the edit.
  session.Redo();
  EXPECT_EQ(Rows1(session), inserted);
  session.Redo();
  EXPECT_EQ(session.SubPageIndex(), 3);
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "Zhird");
  EXPECT_FALSE(session.CanRedo());
}

TEST_F(SessionTest, ADeletionUndoneOrRedoneTellsWhetherTheCarouselMatchesItsFile) {
  Start(kCarousel);
  session.DeleteSubPage();
  ASSERT_EQ(session.Save().status, SaveResult::Status::Saved);
  session.Undo();
  EXPECT_TRUE(session.IsModified()) << "the file has two subpages";
  session.Redo();
  EXPECT_FALSE(session.IsModified());
  EXPECT_EQ(Rows1(session), (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(session.Carousel().GetDescription(), "three of them");
}

TEST_F(SessionTest, UndoAndRedoGoByKeysAndCtrlShiftZRedoes) {
  Start(kCarousel);
  Type("AB");
  session.TypeKey(KEY_DELETE, MOD_CONTROL);  // the row blanked in one step
  session.TypeKey(kCtrlZ, MOD_CONTROL);
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "ABrst");
  session.TypeKey(kCtrlZ, MOD_CONTROL);
  EXPECT_EQ(Row(session.Current(), 1).substr(0, 5), "Airst");
  session.TypeKey(kCtrlZ, MOD_CONTROL | MOD_SHIFT);
  session.TypeKey(kCtrlZ, MOD_CONTROL | MOD_SHIFT);
  EXPECT_TRUE(Row(session.Current(), 1).find_first_not_of(' ') == std::string::npos);
  EXPECT_EQ(session.Cursor().x, 0);
  EXPECT_FALSE(session.CanRedo());
  // One history for the carousel: from another subpage, Redo brings back the
  // first subpage's step and shows that subpage.
  session.Undo();
  session.NextSubPage();
  EXPECT_TRUE(session.CanRedo());
  EXPECT_TRUE(session.CanUndo());
  session.Redo();
  EXPECT_EQ(session.SubPageIndex(), 0);
  EXPECT_TRUE(Row(session.Current(), 1).find_first_not_of(' ') == std::string::npos);
  EXPECT_FALSE(session.CanRedo());
}

TEST_F(SessionTest, RowAndCharacterCommandsAreOneUndoStepEach) {
  Start(kCarousel);
  ASSERT_EQ(session.Cursor().y, 1);
  // Rows 1 to 3 of the first subpage after each command, trimmed.
  auto rows = [&] {
    std::vector<std::string> shown;
    for (unsigned row = 1; row <= 3; ++row) {
      const std::string cells = Row(session.Current(), row);
      shown.push_back(cells.substr(0, cells.find_last_not_of(' ') + 1));
    }
    return shown;
  };
  // Each step starts from the rows the one before it left. Deleting column 2 of "first" gives
  // "fist"; the inserted row pushes that down to row 2, and deleting row 1 brings it back up.
  const struct {
    const char* what;
    void (EditorSession::*command)();
    CellPoint cursor;  // where the command is given
    std::vector<std::string> rows;
    int cursorRow;  // afterwards
  } steps[] = {
      {"duplicate", &EditorSession::DuplicateRow, {0, 1}, {"first", "first", ""}, 2},
      {"insert space", &EditorSession::InsertSpace, {0, 2}, {"first", " first", ""}, 2},
      {"delete character", &EditorSession::DeleteCharacter, {2, 1}, {"fist", " first", ""}, 1},
      {"insert row", &EditorSession::InsertRow, {0, 1}, {"", "fist", " first"}, 1},
      {"delete row", &EditorSession::DeleteRow, {0, 1}, {"fist", " first", ""}, 1},
      {"clear page", &EditorSession::ClearPage, {0, 2}, {"", "", ""}, 2},
  };
  // Entry 0 is the page as loaded and entry i the page after command i, so undoing command i must
  // give entry i - 1.
  std::vector<std::vector<std::string>> history{rows()};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // A press places the cursor and EndDrag releases the button, so the command runs with neither
    // a drag nor a selection.
    session.PressAt(static_cast<unsigned>(step.cursor.x), static_cast<unsigned>(step.cursor.y));
    session.EndDrag();
    (session.*step.command)();
    EXPECT_EQ(rows(), step.rows);
    EXPECT_EQ(session.Cursor().y, step.cursorRow);
    EXPECT_TRUE(session.IsModified());
    history.push_back(rows());
  }
  // Clearing the page leaves the header row in place.
  EXPECT_EQ(Row(session.Current(), 0).substr(0, 6), "HEADER");
  // Undo takes the commands back one by one, to the page as it was loaded.
  for (std::size_t i = history.size() - 1; i > 0; --i) {
    session.Undo();
    EXPECT_EQ(rows(), history[i - 1]) << steps[i - 1].what;
  }
  EXPECT_FALSE(session.IsModified());
  for (std::size_t i = 1; i < history.size(); ++i) {
    session.Redo();
    EXPECT_EQ(rows(), history[i]) << steps[i - 1].what;
  }
  EXPECT_FALSE(session.CanRedo());
}

// An enhanced page: the accents that X/26 places go down with their row,
// come back on undo, and reach a saved packet stream.
TEST_F(SessionTest, RowCommandsTakeTheEnhancementsAlongToTheSavedFile) {
  session.Start(std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti", false);
  const auto accentAt = [](const TTXPage& page, int row) {
    RenderView view;
    view.level = PresentationLevel::Level25;
    auto decided = std::make_unique<DecidedPage>();
    DecidePage(page, view, *decided);
    return decided->cells[row][4].character == U'\u00e9';  // "Café"
  };
  ASSERT_TRUE(accentAt(session.Current(), 5));
  session.PressAt(0, 5);
  session.EndDrag();
  session.InsertRow();
  EXPECT_TRUE(accentAt(session.Current(), 6));
  session.Undo();
  EXPECT_TRUE(accentAt(session.Current(), 5));
  EXPECT_FALSE(session.IsModified());
  session.Redo();
  const std::string stream = folder.Path("moved.t42");
  const SaveResult saved = session.SaveAs(stream, "moved.t42", PageFileType::T42);
  ASSERT_EQ(saved.status, SaveResult::Status::Saved) << saved.problem;
  const auto reread = LoadPageFile(stream, "moved.t42");
  EXPECT_TRUE(accentAt(reread->First(), 6));
  EXPECT_FALSE(accentAt(reread->First(), 5));
}

// Typing over a letter that an enhancement draws changes nothing that shows:
// the status line says what draws the cell.
TEST_F(SessionTest, TheStatusLineNamesACellThatAnEnhancementDraws) {
  session.Start(std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti", false);
  ASSERT_NE(session.Level(), PresentationLevel::Level1);
  session.PressAt(4, 5);  // the é of "Café"
  session.EndDrag();
  EXPECT_NE(session.StatusText().find(", shown as \u00e9 by an enhancement"), std::string::npos)
      << session.StatusText();
  session.PressAt(3, 5);
  session.EndDrag();
  EXPECT_EQ(session.StatusText().find("enhancement"), std::string::npos) << session.StatusText();
  // At Level 1 the page's own letter shows.
  session.SetLevel(PresentationLevel::Level1);
  session.PressAt(4, 5);
  session.EndDrag();
  EXPECT_EQ(session.StatusText().find("enhancement"), std::string::npos) << session.StatusText();
}

// A font style changes how a letter is drawn, not what it is: the status
// line names only the characters that triplets place, DRCS characters too.
TEST_F(SessionTest, TheStatusLineNamesDrcsCharactersButNotFontStyles) {
  Start("PN,10000\nOL,2,styled and drcs\nOL,26," +
        PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                        {0, kFontStyle, kBoldBit},
                        {11, kDrcsCharacter, kNormalDrcsBit | 4},
                        kTermination}) +
        "\n");
  ASSERT_EQ(session.Level(), PresentationLevel::Level35);
  session.PressAt(1, 2);
  session.EndDrag();
  EXPECT_EQ(session.StatusText().find("enhancement"), std::string::npos) << session.StatusText();
  session.PressAt(11, 2);
  session.EndDrag();
  EXPECT_NE(session.StatusText().find(", shown as a DRCS character by an enhancement"), std::string::npos)
      << session.StatusText();
}

TEST_F(SessionTest, RowCommandsAreNewerThanSubpageStepsAndFollowTheCursorsMode) {
  Start(kCarousel);
  session.InsertSubPage();
  session.PreviousSubPage();
  session.DuplicateRow();
  session.Undo();
  EXPECT_EQ(session.SubPageCount(), 4) << "the row command was newer than the insertion";
  EXPECT_TRUE(session.CanUndo()) << "the insertion is next";
  EXPECT_EQ(session.Carousel().GetLastEvent()->m_Type, EVENT_INSERT_SUBPAGE);

  // A command that changes nothing is no step: the insertion is still there to undo.
  session.InsertSubPage();
  session.PreviousSubPage();
  session.PressAt(5, 20);
  session.EndDrag();
  session.InsertSpace();
  session.Undo();
  EXPECT_EQ(session.SubPageCount(), 4);

  // The mode at the cursor follows the cells that moved under it.
  session.PressAt(0, 5);
  session.EndDrag();
  session.TypeKey(KEY_F1, MOD_CONTROL);  // mosaic red at column 0, the cursor after it
  ASSERT_FALSE(session.CursorIsAlpha());
  session.DeleteRow();
  EXPECT_TRUE(session.CursorIsAlpha());
  session.Undo();
  EXPECT_FALSE(session.CursorIsAlpha());

  // With the header row hidden, the header stays as it is.
  session.SetShowHeader(false);
  session.PressAt(9, 0);
  session.EndDrag();
  const std::string header = Row(session.Current(), 0);
  session.DeleteCharacter();
  session.InsertSpace();
  session.DeleteRow();
  EXPECT_EQ(Row(session.Current(), 0), header);
}

TEST_F(SessionTest, AStrokeOverMosaicsLightsAllTheWayAndIsOneUndoStep) {
  Start(kCarousel);
  // Mosaics from column 1, with a capital at column 5 that shows as a letter.
  session.Current().SetRow(5, "\x11    A");
  const std::string blank = Row(session.Current(), 5);
  // Points count two to a cell across and six to a row down, so cell (column, row) starts at {2 *
  // column, 6 * row}. A refused DrawAt starts no stroke.
  EXPECT_FALSE(session.DrawAt({2 * 1, 6 * 1}, false)) << "row 1 holds text";
  EXPECT_FALSE(session.IsDrawing());

  // A click on the top left sextant of cell (1, 5), then one jump to the top
  // right sextant of cell 9: the top row of every mosaic cell between is lit.
  ASSERT_TRUE(session.DrawAt({2 * 1, 6 * 5}, false));
  // A mosaic is 0x20 plus its lit sextants: top left counts 1 and top right 2. Top left alone is
  // 0x21, top right alone 0x22, and both give 0x23, the '#' below.
  EXPECT_EQ(Row(session.Current(), 5)[1], '\x21');
  EXPECT_EQ(session.Cursor().x, 1);
  EXPECT_EQ(session.Cursor().y, 5);
  EXPECT_EQ(session.SubPixel().x, 0);
  EXPECT_EQ(session.SubPixel().y, 0);
  EXPECT_FALSE(session.CursorIsAlpha());
  // The jump passes over cells the pointer never reported, which the stroke fills in. The offset 1
  // is still in the top sextant row, and the capital at column 5 is left as it is.
  session.DrawTo({2 * 9 + 1, 6 * 5 + 1});
  session.EndDrag();
  const std::string drawn = Row(session.Current(), 5);
  EXPECT_EQ(drawn.substr(0, 10), "\x11####A####");
  EXPECT_TRUE(session.IsModified());

  // The pixel keys go on at the sextant of the click.
  session.TypeKey(' ', 0);
  // The space key switches the sextant at the cursor: 0x23 without the top left one is 0x22.
  EXPECT_EQ(Row(session.Current(), 5)[1], '\x22');
  session.Undo();

  // The right half of cell 3 cleared from top to bottom, as a second stroke.
  ASSERT_TRUE(session.DrawAt({2 * 3 + 1, 6 * 5}, true));
  // Offsets 0 to 5 cover all three sextant rows. Only the top right one was lit, so '#' loses 2
  // and becomes 0x21.
  session.DrawTo({2 * 3 + 1, 6 * 5 + 5});
  session.EndDrag();
  EXPECT_EQ(Row(session.Current(), 5)[3], '\x21');
  session.DrawTo({2 * 9, 6 * 5 + 5});
  EXPECT_EQ(Row(session.Current(), 5)[9], '#') << "after the release the pointer draws nothing";

  // Takes back the whole erasing stroke; the next Undo takes back the whole drawing stroke and
  // returns the cursor to where it began.
  session.Undo();
  EXPECT_EQ(Row(session.Current(), 5), drawn);
  session.Undo();
  EXPECT_EQ(Row(session.Current(), 5), blank);
  EXPECT_EQ(session.Cursor().x, 1);
  EXPECT_EQ(session.Cursor().y, 5);
  session.Redo();
  EXPECT_EQ(Row(session.Current(), 5), drawn);

  // Paging in the middle of a stroke ends it.
  ASSERT_TRUE(session.DrawAt({2 * 1, 6 * 5 + 5}, false));
  session.NextSubPage();
  session.DrawTo({2 * 9, 6 * 5 + 5});
  EXPECT_FALSE(session.IsDrawing());
  // The second subpage must stay blank: a stroke that lived on after paging would draw into a page
  // it did not start on.
  EXPECT_EQ(Row(session.Current(), 5), std::string(40, ' '));
}

TEST_F(SessionTest, PropertiesComeFromTheCarouselAndGoBackToIt) {
  Start(kCarousel);
  GoToSubPage(1);
  PageProperties properties = session.Properties();
  EXPECT_EQ(properties.description, "three of them");
  properties.description = "renamed";
  properties.pageNumber = "123";
  session.SetProperties(properties);
  EXPECT_EQ(session.Carousel().GetDescription(), "renamed");
  EXPECT_EQ(session.Carousel().GetPageNumber(), 0x12300);
  EXPECT_TRUE(session.IsModified());
}

// ----------------------------------------------------------- presentation

TEST_F(SessionTest, LanguageAndRegionBelongToTheShownSubpage) {
  Start(kCarousel);
  session.SetLanguage(0);
  session.SetRegion(0);
  EXPECT_FALSE(session.IsModified()) << "what the subpage already has is no change";
  session.SetRegion(4);
  session.SetLanguage(1);
  EXPECT_TRUE(session.IsModified());
  EXPECT_EQ(session.Current().GetRegion(), 4);
  EXPECT_EQ(session.Current().GetLanguage(), 1);
  EXPECT_EQ(session.MenuRegion(), 4);
  // Region 4 with language 1 selects a Cyrillic set, so a Latin P in the cell shows as a letter
  // from the Cyrillic block, U+0400 to U+04FF.
  const char16_t cyrillic = session.DisplayCharacter('P');
  EXPECT_GE(cyrillic, 0x0400);
  EXPECT_LE(cyrillic, 0x04FF);
  // Options run from 0 to 7; a number beyond them is ignored and the old one stays.
  session.SetLanguage(8);
  EXPECT_EQ(session.Current().GetLanguage(), 1) << "no such option";

  // A region without a character set: stored as 0, shown as chosen, until
  // the menus follow another subpage.
  session.SetRegion(5);
  EXPECT_EQ(session.Current().GetRegion(), 0);
  EXPECT_EQ(session.MenuRegion(), 5);
  // Changing the language must not make the menu fall back to the stored 0, as the same subpage is
  // still shown.
  session.SetLanguage(2);
  EXPECT_EQ(session.MenuRegion(), 5);
  session.NextSubPage();
  EXPECT_EQ(session.MenuRegion(), 0);
  session.PreviousSubPage();
  // Paging away has dropped the chosen 5 for good: coming back shows what the subpage stores.
  EXPECT_EQ(session.MenuRegion(), 0);
  // A change made to the subpage outside a command is followed too.
  session.Current().SetRegion(6);
  // A change made directly to the page tells the session nothing, so this call is needed before
  // the menu shows it.
  session.FollowShownPage();
  EXPECT_EQ(session.MenuRegion(), 6);
}

TEST_F(SessionTest, ASubpageWithoutHeaderRowTakesThePlaceholderThatTheDisplayShows) {
  session.NewPage();
  EXPECT_EQ(Row(session.Current(), 0).substr(0, 14), "XXXXXXXXQUINEL");
  EXPECT_FALSE(session.IsModified()) << "the display's row is no change";

  session.InsertSubPage();
  // Asks for the row itself, because the Row helper would give blanks for a missing one.
  EXPECT_NE(session.Current().FindRow(0), nullptr);
  // Not while the header is hidden, nor with the cursor on the header row.
  session.SetShowHeader(false);
  session.InsertSubPage();
  EXPECT_EQ(session.Current().FindRow(0), nullptr);
  session.PressAt(0, 0);
  // Showing the header again is not enough while the cursor stands on row 0; the placeholder comes
  // only once the cursor leaves that row.
  session.SetShowHeader(true);
  ASSERT_EQ(session.Cursor().y, 0);
  EXPECT_EQ(session.Current().FindRow(0), nullptr);
  session.TypeKey(KEY_DOWN, 0);
  EXPECT_NE(session.Current().FindRow(0), nullptr);
}

TEST_F(SessionTest, AnOpenedPageShowsAtTheHighestLevelItsPacketsUse) {
  const std::string plain = folder.Write("plain.tti", "PN,10000\nOL,1,plain\n");
  session.Open(plain, "plain.tti");
  EXPECT_EQ(session.Level(), PresentationLevel::Level1);
  session.SetLevel(PresentationLevel::Level25);
  EXPECT_EQ(session.View().level, PresentationLevel::Level25);
  EXPECT_FALSE(session.IsModified()) << "the level is the display's, not the page's";
  // Opening picks the level anew from the packets, so the level chosen by hand does not carry
  // over, even for the same file.
  session.Open(plain, "plain.tti");
  EXPECT_EQ(session.Level(), PresentationLevel::Level1);
}

// ------------------------------------------------------------------ views

TEST_F(SessionTest, TheViewsReadTheSessionAsItStands) {
  Start(kCarousel);
  session.TypeKey(KEY_RIGHT, 0);
  session.SelectAll();
  session.ToggleControlCodes();
  const RenderView view = session.View();
  EXPECT_EQ(view.cursor.x, 1);
  EXPECT_EQ(view.selectEnd.x, kColumns);
  EXPECT_EQ(view.selectEnd.y, kDisplayRows);
  EXPECT_TRUE(view.showControlCodes);
  EXPECT_TRUE(view.reveal);
  EXPECT_EQ(view.pageNumber >> 8, 0x150);
  EXPECT_EQ(view.magazinePackets, &session.Carousel().GetHeadPackets());

  EXPECT_EQ(session.StatusText(), "P1/3, (1,1) char=i 0x69");
  Type("x");
  EXPECT_EQ(session.StatusText(), "* P1/3, (2,1) char=r 0x72");
  EXPECT_EQ(session.ExportAddress(), ExportAddress(session.Carousel(), session.SubPageIndex()));
}

}  // namespace
