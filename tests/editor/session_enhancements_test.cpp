// SPDX-License-Identifier: GPL-3.0-or-later
// The session's enhancement commands on pages read from files: the X/26
// triplet list, letters typed through triplets, colours of the selection and
// of rows, objects, the X/28/0 and M/29/0 settings, and the online editor's
// address that carries the packets. Each command is one step of the undo
// history, and what it makes is saved and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/packet_fixtures.h"
#include "display/page_render_model.h"
#include "editor/editor_session.h"
#include "formats/page_readers.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

// Makes one row line of a TTI file. Tests append it to the text given to Open(), so enhancement
// packets reach the session through the file reader.
std::string PacketLine(int row, const std::string& cells) {
  return "OL," + std::to_string(row) + "," + cells + "\n";
}

// Reduces a listing to its wording, which holds the address, mode and data of a triplet, so whole
// lists compare in order. A change to the wording of the listing changes the expected lists below.
std::vector<std::string> Words(const TripletListing& listing) {
  std::vector<std::string> out;
  for (const TripletEntry& e : listing.entries) out.push_back(e.words);
  return out;
}

// Copies the row number and cells of the packets, in order. The copy stays as it was when a later
// command changes the page, which a reference to GetPackets() would not.
std::vector<std::pair<int, std::string>> PacketBytes(const std::vector<TTXPacket>& packets) {
  std::vector<std::pair<int, std::string>> out;
  for (const TTXPacket& p : packets) out.emplace_back(p.row, std::string(p.line.Cells()));
  return out;
}

// Takes ints and narrows them here, so callers can write sums and character literals without a
// cast. A value above 255 would lose its high bits.
Triplet T(int address, int mode, int data) {
  return Triplet{static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(mode),
                 static_cast<std::uint8_t>(data)};
}

// Tests open a page from text, give the session a command, then look at the packets, the row cells
// and the decided display. The session is shared by the steps of one test, and GoogleTest builds a
// new fixture for the next.
class EnhancementsTest : public ::testing::Test {
 protected:
  // Opening replaces the page and starts with an empty undo history, so a test may call this again
  // to begin afresh. A failed ASSERT here ends this helper, not the test that called it.
  void Open(const std::string& tti) {
    session.Open(folder.Write("page.tti", "PN,12300\n" + tti), "page.tti");
    ASSERT_TRUE(session.Carousel().IsLoaded());
  }
  // A press and release without a drag moves the cursor and leaves no selection, so colour
  // commands then act on a single cell.
  void PutCursor(int column, int row) {
    session.PressAt(static_cast<unsigned>(column), static_cast<unsigned>(row));
    session.EndDrag();
  }
  // Both ends belong to the selection: columns 3 to 12 are ten cells.
  void Select(int column0, int row0, int column1, int row1) {
    session.PressAt(static_cast<unsigned>(column0), static_cast<unsigned>(row0));
    session.DragTo(column1, row1);
    session.EndDrag();
  }
  // Decides the page at the level asked for, whatever level the session is set to. The result is
  // one buffer that the next call overwrites, so a reference kept from an earlier call then shows
  // the newer page.
  const DecidedPage& Shown(PresentationLevel level = PresentationLevel::Level25) {
    RenderView view = session.View();
    view.level = level;
    DecidePage(session.Current(), view, *decided);
    return *decided;
  }
  // Pads to the full width, and a row the page lacks reads as 40 spaces. Tests can compare rows
  // without knowing whether they exist.
  std::string Row(unsigned row) const {
    const TTXLine* line = session.Current().FindRow(row);
    std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
    cells.resize(kColumns, ' ');
    return cells;
  }
  // The command changed the packets as one step: Undo gives back those
  // before it and leaves the cursor, Redo brings the change again. For the
  // first command since the page was read, the page is as read once more.
  void ExpectOneStep(const std::vector<std::pair<int, std::string>>& before, bool first = true) {
    const auto after = PacketBytes(session.Current().GetPackets());
    EXPECT_NE(after, before);
    EXPECT_TRUE(session.IsModified());
    // Taken after the command, so the checks below hold Undo itself to leaving the cursor alone.
    const CellPoint cursor = session.Cursor();
    session.Undo();
    EXPECT_EQ(PacketBytes(session.Current().GetPackets()), before);
    EXPECT_EQ(session.Cursor().x, cursor.x);
    EXPECT_EQ(session.Cursor().y, cursor.y);
    // Pass false when the page has had earlier commands: one Undo then leaves it modified and with
    // steps still to undo.
    if (first) {
      EXPECT_FALSE(session.IsModified());
      EXPECT_FALSE(session.CanUndo());
    }
    // The change is in place again when this returns, so a test can save it or build on it.
    session.Redo();
    EXPECT_EQ(PacketBytes(session.Current().GetPackets()), after);
  }
  std::vector<std::pair<int, std::string>> Packets() const {
    return PacketBytes(session.Current().GetPackets());
  }
  // The session's page saved, and the file's path.
  std::string SavedAndReadPath() {
    const std::string path = folder.Path("saved.tti");
    // Both saving helpers write the same file in the folder, so a later save replaces the earlier
    // one.
    EXPECT_EQ(session.SaveAs(path, "saved.tti", PageFileType::TTI).status, SaveResult::Status::Saved);
    return path;
  }
  // The session's page saved and read back.
  std::unique_ptr<TTXCarousel> SavedAndRead() {
    const std::string path = folder.Path("saved.tti");
    EXPECT_EQ(session.SaveAs(path, "saved.tti", PageFileType::TTI).status, SaveResult::Status::Saved);
    // Reads through the file loader and not the session, so the result owes nothing to what the
    // session still holds in memory.
    return LoadPageFile(path, "saved.tti");
  }

  // Members are destroyed in reverse order, so the session goes before the folder whose files it
  // opened.
  DiagCapture diag;
  TempFolder folder;
  EditorSession session;
  std::unique_ptr<DecidedPage> decided = std::make_unique<DecidedPage>();
};

// Four triplets, at list positions 0 to 3. The first pair goes to row 3 and puts a pound sign in
// column 4; the second goes to row 6 and puts a dollar sign in column 1. Tests below count from
// these positions, rows and columns.
const std::string kTwoCharacters = PacketLine(26, PacketCells(0, {{RowAddress(3), kSetActivePosition, 0},
                                                                  {4, kG2Character, 0x23},
                                                                  {RowAddress(6), kSetActivePosition, 0},
                                                                  {1, kG2Character, 0x24}}));

TEST_F(EnhancementsTest, TheTripletListIsEditedOneStepAtATime) {
  // The command is a plain function pointer, so the lambdas in the table cannot capture and get
  // the session as their argument.
  struct Case {
    const char* name;
    bool (*command)(EditorSession&);
    std::vector<std::string> words;
  };
  // Positions count from 0 in the list as it was before the command, and a target names the
  // triplet to go before. Moving two from 0 to 4 therefore puts the first pair behind the second,
  // as 4 is the end of the list of four.
  const Case cases[] = {
      {"insert before the first",
       [](EditorSession& s) { return s.InsertTriplets(0, {T(RowAddress(1), kFullRowColour, 4)}); },
       {"row 1: row colour 4", "row 3: active position column 0", "column 4: G2 character £",
        "row 6: active position column 0", "column 1: G2 character $"}},
      {"insert after the last",
       [](EditorSession& s) { return s.InsertTriplets(4, {T(9, kForegroundColour, 20)}); },
       {"row 3: active position column 0", "column 4: G2 character £", "row 6: active position column 0",
        "column 1: G2 character $", "column 9: foreground colour 20"}},
      {"change one's address, mode and data",
       [](EditorSession& s) { return s.ChangeTriplet(1, T(7, G0WithDiacritic(8), 'u')); },
       {"row 3: active position column 0", "column 7: ü (u with diaeresis)",
        "row 6: active position column 0", "column 1: G2 character $"}},
      {"delete two",
       [](EditorSession& s) { return s.DeleteTriplets(0, 2); },
       {"row 6: active position column 0", "column 1: G2 character $"}},
      {"move the first row's before the end",
       [](EditorSession& s) { return s.MoveTriplets(0, 2, 4); },
       {"row 6: active position column 0", "column 1: G2 character $", "row 3: active position column 0",
        "column 4: G2 character £"}},
      {"copy the second row's to the front",
       [](EditorSession& s) { return s.CopyTriplets(2, 2, 0); },
       {"row 6: active position column 0", "column 1: G2 character $", "row 3: active position column 0",
        "column 4: G2 character £", "row 6: active position column 0", "column 1: G2 character $"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again for each case, so the command is the first since the page was read, as
    // ExpectOneStep() assumes by default.
    Open(kTwoCharacters);
    // A cell far from rows 3 and 6, so an Undo that jumped to the triplets would be noticed.
    PutCursor(10, 12);
    const auto before = Packets();
    ASSERT_TRUE(c.command(session));
    EXPECT_EQ(Words(session.Triplets()), c.words);
    ExpectOneStep(before);
    // Saved and read back, the list is the same.
    EXPECT_EQ(Words(ListTriplets(SavedAndRead()->First(), nullptr)), c.words);
  }

  // What cannot be done changes nothing and is no step.
  Open(kTwoCharacters);
  const auto before = Packets();
  // With four triplets, 4 is the last position to insert at, while 3 is the last one that can be
  // changed.
  EXPECT_FALSE(session.InsertTriplets(5, {T(1, kG2Character, 0x41)}));
  EXPECT_FALSE(session.InsertTriplets(0, {}));
  EXPECT_FALSE(session.ChangeTriplet(4, T(1, kG2Character, 0x41)));
  EXPECT_FALSE(session.ChangeTriplet(1, T(4, kG2Character, 0x23))) << "the same triplet";
  // Only position 3 exists of the two asked for. The command is refused as a whole and does not
  // delete the part it could.
  EXPECT_FALSE(session.DeleteTriplets(3, 2));
  EXPECT_FALSE(session.MoveTriplets(0, 2, 5));
  // Position 1 lies inside the two triplets being moved, so there is nowhere to move them.
  EXPECT_FALSE(session.MoveTriplets(0, 2, 1)) << "onto itself";
  EXPECT_FALSE(session.CopyTriplets(-1, 1, 0));
  EXPECT_EQ(Packets(), before);
  EXPECT_FALSE(session.CanUndo());
  EXPECT_FALSE(session.IsModified());
}

TEST_F(EnhancementsTest, AListThatOutgrowsItsPacketGetsAnotherAndShrinksBack) {
  Open(kTwoCharacters + "OL,1,row one\n");
  std::vector<Triplet> many;
  // Ten characters with data 0x4B to 0x54. They are added after the move to row 6, so they land in
  // that row, in columns 10 to 19.
  for (int column = 10; column < 20; ++column) many.push_back(T(column, kG2Character, 0x41 + column));
  ASSERT_TRUE(session.InsertTriplets(4, many));
  const auto& packets = session.Current().GetPackets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1].Designation(), 1);
  // Four and ten make 14. The first packet holds 13 triplets, so the one at position 13 is the
  // first in the packet with designation 1.
  EXPECT_EQ(session.Triplets().entries.size(), 14u);
  EXPECT_EQ(session.Triplets().entries[13].packet, 1);
  // Level 1.5 shows the last of them, from the new packet.
  EXPECT_EQ(Shown(PresentationLevel::Level15).cells[6][19].character, U'\u2122');
  // Leaves the first two of the 14. They fit in one packet again, so the second packet must go.
  ASSERT_TRUE(session.DeleteTriplets(2, 12));
  EXPECT_EQ(session.Current().GetPackets().size(), 1u);
  ASSERT_TRUE(session.DeleteTriplets(0, 2));
  EXPECT_TRUE(session.Current().GetPackets().empty()) << "no triplet: no packet";
  EXPECT_TRUE(session.Triplets().entries.empty());
}

TEST_F(EnhancementsTest, LettersTheSetLacksAreTypedThroughTriplets) {
  // The code in column 0 starts mosaics, which last to the end of the row. The space in column 3
  // is therefore a mosaic cell too, as a check further down needs.
  Open("OL,1,\x11\x7f\x7f mosaics\n");
  session.SetLevel(PresentationLevel::Level15);
  PutCursor(5, 5);
  for (const char32_t letter : {U'é', U'ł', U'ß'}) ASSERT_TRUE(session.TypeEnhancedCharacter(letter));
  EXPECT_EQ(session.Cursor().x, 8);
  // The row itself gets the nearest plain letters, so a Level 1 display still shows something
  // readable in these cells.
  EXPECT_EQ(Row(5).substr(5, 3), "els");
  // Read in full before the Level 1 check below, which decides into the same buffer.
  const DecidedPage& shown = Shown(PresentationLevel::Level15);
  EXPECT_EQ(shown.cells[5][5].character, U'é');
  EXPECT_EQ(shown.cells[5][6].character, U'ł');
  EXPECT_EQ(shown.cells[5][7].character, U'ß');
  EXPECT_EQ(Shown(PresentationLevel::Level1).cells[5][5].character, U'e');
  // One move to row 5 serves all three letters. The first is a plain letter with a diacritic, the
  // other two are characters of the G2 set.
  EXPECT_EQ(Words(session.Triplets()),
            (std::vector<std::string>{"row 5: active position column 0", "column 5: é (e with acute)",
                                      "column 6: G2 character ł", "column 7: G2 character ß"}));

  // Another letter on the same cell takes the place of the first one's triplet.
  PutCursor(5, 5);
  ASSERT_TRUE(session.TypeEnhancedCharacter(U'è'));
  // Still the row's position and three letters: the triplet for column 5 was replaced, not joined
  // by another.
  EXPECT_EQ(session.Triplets().entries.size(), 4u);
  EXPECT_EQ(Shown(PresentationLevel::Level15).cells[5][5].character, U'è');

  // One step each, with the cell: Undo puts the cursor on it.
  session.Undo();
  EXPECT_EQ(Shown(PresentationLevel::Level15).cells[5][5].character, U'é');
  EXPECT_EQ(session.Cursor().x, 5);
  // The first Undo took back the replacing letter. These three take back the typed letters from
  // last to first, and with the last of them the position triplet and the packet go as well.
  session.Undo();
  session.Undo();
  session.Undo();
  EXPECT_EQ(Row(5).substr(5, 3), "   ");
  EXPECT_TRUE(session.Current().GetPackets().empty());
  EXPECT_EQ(session.Cursor().x, 5);
  session.Redo();
  EXPECT_EQ(Row(5)[5], 'e');
  // Redo puts the cursor behind the letter, where typing had left it, while Undo puts it on the
  // cell.
  EXPECT_EQ(session.Cursor().x, 6);
  EXPECT_EQ(Shown(PresentationLevel::Level15).cells[5][5].character, U'é');

  // What is not typed this way changes nothing.
  const auto before = Packets();
  const std::string row1 = Row(1);
  PutCursor(3, 1);
  EXPECT_FALSE(session.TypeEnhancedCharacter(U'é')) << "a mosaic cell";
  PutCursor(12, 0);
  EXPECT_FALSE(session.TypeEnhancedCharacter(U'é')) << "the header row";
  PutCursor(12, 9);
  // This command takes letters that need a triplet. One the page's set has is left to ordinary
  // typing.
  EXPECT_FALSE(session.TypeEnhancedCharacter(U'a')) << "in the set";
  EXPECT_FALSE(session.TypeEnhancedCharacter(U'€')) << "in no set";
  EXPECT_EQ(Packets(), before);
  EXPECT_EQ(Row(1), row1);
  // A refused letter does not move the cursor on.
  EXPECT_EQ(session.Cursor().x, 12);
}

// Typing goes through the triplets at Level 1.5 and above: a letter the
// page's set lacks is written by one, and a letter typed over a cell drops
// the triplet that showed another there, in the same step.
TEST_F(EnhancementsTest, TypingWritesAndReplacesTheLettersOfTriplets) {
  Open(kTwoCharacters + "OL,3,abcdefgh\n");
  // Makes sure the triplet hides the row's own letter, the "e" in column 4, before the tests rely
  // on it.
  ASSERT_EQ(Shown(PresentationLevel::Level15).cells[3][4].character, U'\u00A3');
  // The page starts with four triplets. The list already has a move to row 6, so a letter typed
  // there adds one triplet and makes five.
  const struct {
    PresentationLevel level;
    char32_t typed;
    char row;        // what cell (4, 6) holds after
    char32_t shown;  // what Level 1.5 shows there
    std::size_t triplets;
  } cases[] = {
      {PresentationLevel::Level25, U'\u00E9', 'e', U'\u00E9', 5},
      {PresentationLevel::Level15, U'\u0142', 'l', U'\u0142', 5},
      {PresentationLevel::Level1, U'\u00E9', ' ', U' ', 4},  // refused, as the set lacks it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    Open(kTwoCharacters);
    session.SetLevel(c.level);
    PutCursor(4, 6);
    session.TypeCharacter(c.typed);
    EXPECT_EQ(Row(6)[4], c.row);
    // Looked at on Level 1.5 in all the cases, so the level typed at is the only thing that
    // varies.
    EXPECT_EQ(Shown(PresentationLevel::Level15).cells[6][4].character, c.shown);
    EXPECT_EQ(session.Triplets().entries.size(), c.triplets);
  }

  // A letter of the set over a cell that a triplet showed: the triplet goes.
  Open(kTwoCharacters + "OL,3,abcdefgh\n");
  session.SetLevel(PresentationLevel::Level25);
  const auto before = Packets();
  const std::string row3 = Row(3);
  PutCursor(4, 3);
  // The "x" is in the page's set and needs no triplet. The old one must still go, or the pound
  // sign would keep covering the new letter.
  session.TypeCharacter(U'x');
  EXPECT_EQ(Row(3)[4], 'x');
  EXPECT_EQ(Shown(PresentationLevel::Level25).cells[3][4].character, U'x');
  // The move to row 3 stays, though no character follows it now: just the character's own triplet
  // is dropped.
  EXPECT_EQ(Words(session.Triplets()),
            (std::vector<std::string>{"row 3: active position column 0", "row 6: active position column 0",
                                      "column 1: G2 character $"}));
  // One Undo must restore both the cell and the packet, as either alone would leave a display the
  // page never had.
  session.Undo();
  EXPECT_EQ(Packets(), before);
  EXPECT_EQ(Row(3), row3);
  EXPECT_FALSE(session.CanUndo()) << "one step for the letter and its triplet";
  EXPECT_EQ(session.Cursor().x, 4);
  session.Redo();
  EXPECT_EQ(Row(3)[4], 'x');
  EXPECT_EQ(session.Triplets().entries.size(), 3u);
}

TEST_F(EnhancementsTest, TheSelectionTakesColoursOfThePaletteByTripletsAlone) {
  // Green text with a red stretch in it: the selection covers both and the
  // spacing attribute between them.
  Open("OL,2,\x02green \x01red\x02green again\n");
  const std::string row = Row(2);
  // Columns 3 to 12 include the red code in column 7 and the green code in column 11, so the new
  // colour has to hold across both.
  Select(3, 2, 12, 2);
  const auto before = Packets();
  ASSERT_TRUE(session.SetSelectionForeground(19));
  EXPECT_EQ(Row(2), row) << "no spacing attribute is written";
  const DecidedPage& shown = Shown();
  // Neither code may bring its own colour back inside the selection, and from column 13 on the row
  // must be green again as before.
  for (int column = 3; column <= 12; ++column) EXPECT_EQ(shown.cells[2][column].foreground, 19) << column;
  EXPECT_EQ(shown.cells[2][2].foreground, 2);
  for (int column = 13; column < kColumns; ++column)
    EXPECT_EQ(shown.cells[2][column].foreground, 2) << column;
  ExpectOneStep(before);

  // Goes on top of the foreground, which ExpectOneStep() left in place. Both colours must then
  // hold on the same cells.
  ASSERT_TRUE(session.SetSelectionBackground(28));
  const DecidedPage& both = Shown();
  for (int column = 3; column <= 12; ++column) {
    EXPECT_EQ(both.cells[2][column].background, 28) << column;
    EXPECT_EQ(both.cells[2][column].foreground, 19) << column;
  }
  EXPECT_EQ(both.cells[2][13].background, kBlack);
  // Colouring it again adds nothing.
  const std::size_t count = session.Triplets().entries.size();
  // Returns false when the cells already have the colour, and the list must not grow with repeated
  // use.
  EXPECT_FALSE(session.SetSelectionBackground(28));
  EXPECT_EQ(session.Triplets().entries.size(), count);

  // Without a selection, the cursor's cell; never the header row.
  PutCursor(30, 2);
  // The text ends in column 22, so this also shows that a blank cell past it can be coloured, and
  // that the colour stops after one cell.
  ASSERT_TRUE(session.SetSelectionForeground(5));
  EXPECT_EQ(Shown().cells[2][30].foreground, 5);
  EXPECT_EQ(Shown().cells[2][31].foreground, 2);
  // Rows for triplets start at 1, so a selection in row 0 has nothing to colour.
  Select(0, 0, 10, 0);
  EXPECT_FALSE(session.SetSelectionForeground(5));
  EXPECT_FALSE(session.SetSelectionForeground(32));
}

TEST_F(EnhancementsTest, RowsTakeAColourOfTheirOwn) {
  Open(kTwoCharacters + "OL,6,text\n");
  // Row colours show on the black backgrounds where the page asks for it:
  // the page is read again with that setting.
  EnhancementSettings settings = session.PageSettings();
  settings.blackBackgroundSubstitution = true;
  ASSERT_TRUE(session.SetPageSettings(settings));
  // Setting the page up was a step of its own. Reading the saved file gives a page without
  // history, so the row colour is its first command and ExpectOneStep() can check for an
  // unmodified page.
  session.Open(SavedAndReadPath(), "saved.tti");
  const auto before = Packets();
  ASSERT_TRUE(session.SetRowColour(6, 17));
  // Column 30 is beyond the row's text, so the colour is seen to reach across the row. Row 5 keeps
  // its black.
  EXPECT_EQ(Shown().cells[6][30].background, 17);
  EXPECT_EQ(Shown().cells[5][30].background, kBlack);
  EXPECT_EQ(Shown(PresentationLevel::Level15).cells[6][1].character, U'$')
      << "the row's triplets still act there";
  ExpectOneStep(before);
  ASSERT_TRUE(session.SetRowColour(6, 9));
  // The four triplets of the page and one for the row colour. A second colour changes the data of
  // that one.
  EXPECT_EQ(session.Triplets().entries.size(), 5u) << "the same triplet takes the new colour";
  EXPECT_EQ(Shown().cells[6][30].background, 9);
  ASSERT_TRUE(session.RemoveRowColour(6));
  EXPECT_EQ(Shown().cells[6][30].background, kBlack);
  // The colour is already gone, so there is nothing to remove and the command says so.
  EXPECT_FALSE(session.RemoveRowColour(6));
  // Row 24 is the last one shown, and colours run from 0 to 31.
  EXPECT_FALSE(session.SetRowColour(25, 3));
  EXPECT_FALSE(session.SetRowColour(3, 32));
}

TEST_F(EnhancementsTest, ObjectsAreDefinedFilledInvokedAndDeleted) {
  Open(kTwoCharacters);
  // Returns the new object's number. Numbers start at 1 and follow the order of definition,
  // whatever the kind.
  EXPECT_EQ(session.DefineObject(ObjectKind::Adaptive), 1);
  EXPECT_EQ(session.DefineObject(ObjectKind::Passive), 2);
  // Object 2 is filled before object 1, so the later additions have to go into the middle of the
  // list, ahead of the definition of object 2.
  ASSERT_TRUE(session.AddObjectTriplet(2, T(0, kG0WithoutDiacritic, 'P')));
  ASSERT_TRUE(session.AddObjectTriplet(1, T(0, kG2Character, 0x24)));
  ASSERT_TRUE(session.AddObjectTriplet(1, T(1, kG0WithoutDiacritic, 'A')));
  ASSERT_TRUE(session.InvokeObject(2, {20, 10}));
  const auto before = Packets();
  // The invocation is put in by its place on the page: after the triplets of row 3, column 4, and
  // before those of row 6.
  ASSERT_TRUE(session.InvokeObject(1, {8, 3}));
  // Objects were defined and filled before this, so one Undo does not lead back to the page as
  // read.
  ExpectOneStep(before, false);
  EXPECT_EQ(
      Words(session.Triplets()),
      (std::vector<std::string>{
          "row 3: active position column 0", "column 4: G2 character £", "row 3: active position column 8",
          "invoke adaptive object 1 at 3,8", "row 6: active position column 0", "column 1: G2 character $",
          "row 10: active position column 20", "invoke passive object 2 at 10,20", "termination marker",
          "define adaptive object 1", "column 0: G2 character $", "column 1: G0 character A",
          "termination marker", "define passive object 2", "column 0: G0 character P"}));
  const DecidedPage& shown = Shown();
  // An object's columns count from where it is invoked. Columns 0 and 1 of object 1, invoked at
  // column 8, show in columns 8 and 9.
  EXPECT_EQ(shown.cells[3][8].character, U'$');
  EXPECT_EQ(shown.cells[3][9].character, U'A');
  EXPECT_EQ(shown.cells[10][20].character, U'P');
  EXPECT_EQ(shown.cells[3][4].character, U'£') << "the page's own triplets stay";

  // Read back from its file, the page shows the same.
  const std::unique_ptr<TTXCarousel> read = SavedAndRead();
  RenderView view;
  view.level = PresentationLevel::Level25;
  auto again = std::make_unique<DecidedPage>();
  DecidePage(read->First(), view, *again);
  EXPECT_EQ(again->cells[3][9].character, U'A');
  EXPECT_EQ(again->cells[10][20].character, U'P');

  const auto withBoth = Packets();
  // Takes away the definition, the invocation and the move to column 8 that served it. Object 2
  // becomes object 1, so its invocation must be rewritten with the new number or it would point at
  // nothing.
  ASSERT_TRUE(session.DeleteObject(1));
  EXPECT_EQ(
      Words(session.Triplets()),
      (std::vector<std::string>{
          "row 3: active position column 0", "column 4: G2 character £", "row 6: active position column 0",
          "column 1: G2 character $", "row 10: active position column 20", "invoke passive object 1 at 10,20",
          "termination marker", "define passive object 1", "column 0: G0 character P"}));
  EXPECT_EQ(Shown().cells[10][20].character, U'P') << "the other object keeps its place";
  EXPECT_EQ(Shown().cells[3][9].character, U' ');
  session.Undo();
  EXPECT_EQ(Packets(), withBoth);

  // Undo has brought both objects back, so the next free number is 3.
  EXPECT_EQ(session.DefineObject(ObjectKind::Active), 3);
  EXPECT_FALSE(session.InvokeObject(4, {1, 1}));
  EXPECT_FALSE(session.InvokeObject(1, {1, 0})) << "the header row";
  // Object numbers start at 1, so 0 names none.
  EXPECT_FALSE(session.AddObjectTriplet(0, T(0, kG2Character, 0x24)));
  EXPECT_FALSE(session.DeleteObject(4));
}

TEST_F(EnhancementsTest, PageSettingsAreWrittenIntoX280) {
  Open(kTwoCharacters + "OL,1,text\n");
  EXPECT_FALSE(session.HasPageSettings());
  // Without a packet the session still gives settings to start from: the defaults, which the next
  // checks look at.
  EnhancementSettings settings = session.PageSettings();
  EXPECT_EQ(settings.defaultG0G2, 0);
  EXPECT_EQ(settings.colours[0], 0xF05) << "the default CLUT 2";
  EXPECT_EQ(settings.colours[15], 0xDDD);

  settings.screenColour = 20;
  settings.rowColour = 21;
  settings.blackBackgroundSubstitution = true;  // so that the row colour shows
  // The settings hold the 16 colours from palette entry 16 up, so index 3 is entry 19 below. Its
  // red digit 1 becomes 0x11 in the display's eight bits.
  settings.colours[3] = 0x123;
  settings.defaultG0G2 = static_cast<std::uint8_t>(DesignationOf(1, 0));  // Polish
  const auto before = Packets();
  ASSERT_TRUE(session.SetPageSettings(settings));
  EXPECT_TRUE(session.HasPageSettings());
  EXPECT_EQ(session.PageSettings(), settings);
  const auto& packets = session.Current().GetPackets();
  ASSERT_EQ(packets.size(), 2u);
  // The page's settings packet goes in front of the X/26 packet that was read from the file.
  EXPECT_EQ(packets[0].row, 28) << "before the triplets";
  const DecidedPage& shown = Shown();
  EXPECT_EQ(shown.screenColour, 20);
  EXPECT_EQ(shown.cells[1][30].background, 21);
  EXPECT_EQ(shown.palette[19].red, 0x11);
  // The page's own region follows, so Level 1 and the other file types agree.
  EXPECT_EQ(session.Current().GetRegion(), 1);
  EXPECT_EQ(session.MenuRegion(), 1);
  // The region changed together with the packet, so the same Undo must restore both. A region left
  // at 1 would give Level 1 another character set than before.
  session.Undo();
  EXPECT_EQ(Packets(), before);
  EXPECT_EQ(session.Current().GetRegion(), 0);
  EXPECT_FALSE(session.IsModified());
  session.Redo();
  EXPECT_EQ(session.Current().GetRegion(), 1);

  EXPECT_FALSE(session.SetPageSettings(settings)) << "nothing new";
  const std::unique_ptr<TTXCarousel> read = SavedAndRead();
  ASSERT_EQ(read->First().GetPackets().size(), 2u);
  // Decoded straight from the cells in the file, so the written packet is checked and not the
  // session's own copy.
  EXPECT_EQ(ReadEnhancementSettings(read->First().GetPackets()[0].line.Cells()), settings);
  EXPECT_EQ(read->First().GetRegion(), 1);

  ASSERT_TRUE(session.RemovePageSettings());
  EXPECT_FALSE(session.HasPageSettings());
  EXPECT_FALSE(session.RemovePageSettings());
}

TEST_F(EnhancementsTest, MagazineSettingsAreWrittenIntoTheFileHead) {
  Open("OL,1,text\n");
  EXPECT_FALSE(session.HasMagazineSettings());
  EnhancementSettings settings = session.MagazineSettings();
  settings.screenColour = 12;
  ASSERT_TRUE(session.SetMagazineSettings(settings));
  EXPECT_TRUE(session.HasMagazineSettings());
  EXPECT_EQ(session.MagazineSettings(), settings);
  // The page has no settings of its own, so the display takes those of the magazine.
  EXPECT_EQ(Shown().screenColour, 12);
  EXPECT_TRUE(session.IsModified());
  session.Undo();
  // These settings are kept with the carousel's head packets and not with the page, so Undo has to
  // reach those too.
  EXPECT_TRUE(session.Carousel().GetHeadPackets().empty());
  EXPECT_EQ(Shown().screenColour, kBlack);
  EXPECT_FALSE(session.IsModified());
  session.Redo();
  EXPECT_EQ(Shown().screenColour, 12);

  // The page's own X/28/0 comes first.
  EnhancementSettings own = session.PageSettings();
  own.screenColour = 3;
  ASSERT_TRUE(session.SetPageSettings(own));
  // Both packets are present now, with screen colours 12 and 3: the page's 3 wins.
  EXPECT_EQ(Shown().screenColour, 3);
  const std::unique_ptr<TTXCarousel> read = SavedAndRead();
  // The page's packet must not end up in the head, nor replace the magazine's there.
  ASSERT_EQ(read->GetHeadPackets().size(), 1u);
  EXPECT_EQ(ReadEnhancementSettings(read->GetHeadPackets()[0].line.Cells()), settings);
  ASSERT_TRUE(session.RemoveMagazineSettings());
  EXPECT_FALSE(session.HasMagazineSettings());
  EXPECT_FALSE(session.RemoveMagazineSettings());
}

// The page enhancements dialog's OK: both packets in one step, each written
// or removed.
TEST_F(EnhancementsTest, PageAndMagazineSettingsChangeTogetherAsOneStep) {
  Open("OL,1,text\n");
  EnhancementSettings page = session.PageSettings();
  page.screenColour = 5;
  EnhancementSettings magazine = session.MagazineSettings();
  magazine.rowColour = 9;
  // Each argument differs from its defaults in one field, so both packets have to be written. A
  // history with one step per packet would fail after the single Undo below.
  ASSERT_TRUE(session.SetEnhancementSettings(page, magazine));
  EXPECT_TRUE(session.HasPageSettings());
  EXPECT_TRUE(session.HasMagazineSettings());
  EXPECT_EQ(session.PageSettings(), page);
  EXPECT_EQ(session.MagazineSettings(), magazine);
  session.Undo();
  EXPECT_FALSE(session.HasPageSettings());
  EXPECT_FALSE(session.HasMagazineSettings());
  EXPECT_FALSE(session.CanUndo()) << "one step for both packets";
  session.Redo();
  EXPECT_TRUE(session.HasPageSettings());
  EXPECT_TRUE(session.HasMagazineSettings());

  // Nothing for a packet removes it; the same again changes nothing.
  ASSERT_TRUE(session.SetEnhancementSettings(std::nullopt, magazine));
  EXPECT_FALSE(session.HasPageSettings());
  EXPECT_TRUE(session.HasMagazineSettings());
  EXPECT_FALSE(session.SetEnhancementSettings(std::nullopt, magazine));
  // The refused call before this made no step. Had it made one, this Undo would take back that one
  // and the page's packet would still be missing.
  session.Undo();
  EXPECT_TRUE(session.HasPageSettings());
}

TEST_F(EnhancementsTest, TheOnlineEditorsAddressCarriesThePacketsBackAndForth) {
  Open(kTwoCharacters + "OL,1,text\n");
  EnhancementSettings settings = session.PageSettings();
  settings.screenColour = 6;
  ASSERT_TRUE(session.SetPageSettings(settings));
  const std::string address = session.ExportAddress();
  // The address has a part for the triplets and a part for the page's settings, next to the page
  // itself.
  EXPECT_NE(address.find(":X26=A"), std::string::npos);
  EXPECT_NE(address.find(":X28=A"), std::string::npos);
  const auto packets = Packets();

  EditorSession other;
  // Gives the receiving session content of its own, so the paste replaces something.
  other.TypeKey('x', 0);
  const auto otherBefore = PacketBytes(other.Current().GetPackets());
  // The characters are widened one by one, which is enough for the plain ASCII of an address.
  // Paste() has to recognise it as a page and not type it into the cells.
  other.Paste(std::wstring(address.begin(), address.end()));
  EXPECT_EQ(PacketBytes(other.Current().GetPackets()), packets);
  EXPECT_EQ(Words(other.Triplets()), Words(session.Triplets()));
  // A single Undo must take back all the packets of the paste. The cells of the rows are not
  // looked at here.
  other.Undo();
  EXPECT_EQ(PacketBytes(other.Current().GetPackets()), otherBefore);
}

}  // namespace
