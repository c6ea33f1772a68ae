// SPDX-License-Identifier: GPL-3.0-or-later
// A Level 2.5 page made from nothing through the session's commands, saved
// as TTI and as a packet stream: read back by the editor it shows what the
// session showed, and libzvbi, reading the saved packets as a receiver does,
// shows the same characters and colours.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "diag_capture.h"
#include "display/page_render_model.h"
#include "display/zvbi_reference.h"
#include "editor/editor_session.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

constexpr int kRedefined = 18;  // CLUT 2, entry 2
constexpr int kScreen = 20;
constexpr int kRowColour = 17;

std::unique_ptr<DecidedPage> Decide(const TTXCarousel& carousel) {
  RenderView view;
  view.level = PresentationLevel::Level25;
  view.pageNumber = carousel.GetPageNumber();
  view.magazinePackets = &carousel.GetHeadPackets();
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(carousel.First(), view, *decided);
  return decided;
}

void Type(EditorSession& session, const std::u32string& text) {
  for (const char32_t c : text) {
    if (c < 0x80) {
      session.TypeKey(static_cast<int>(c), 0);
    } else {
      ASSERT_TRUE(session.TypeEnhancedCharacter(c)) << static_cast<unsigned>(c);
    }
  }
}

// The page of the test: screen colour, a redefined colour given to a
// headline typed with letters the English set lacks, a row colour, and a
// passive object placed on the page.
void MakePage(EditorSession& session) {
  session.SetLevel(PresentationLevel::Level25);
  PageProperties properties = session.Properties();
  properties.pageNumber = "123";
  session.SetProperties(properties);

  EnhancementSettings settings = session.PageSettings();
  settings.screenColour = kScreen;
  settings.colours[kRedefined - 16] = 0x4A8;
  // Row colours show on the black backgrounds where the page asks for it.
  settings.blackBackgroundSubstitution = true;
  ASSERT_TRUE(session.SetPageSettings(settings));

  session.PressAt(2, 2);
  session.EndDrag();
  Type(session, U"Café Ñandú: Łódź straße, ő");
  session.PressAt(2, 2);
  session.DragTo(13, 2);
  session.EndDrag();
  ASSERT_TRUE(session.SetSelectionForeground(kRedefined));

  session.PressAt(1, 4);
  session.EndDrag();
  Type(session, U"an ordinary row");
  ASSERT_TRUE(session.SetRowColour(4, kRowColour));

  const int object = session.DefineObject(ObjectKind::Passive);
  ASSERT_EQ(object, 1);
  ASSERT_TRUE(session.AddObjectTriplet(object, {0, kForegroundColour, 3}));
  ASSERT_TRUE(session.AddObjectTriplet(object, {0, kBackgroundColour, 4}));
  ASSERT_TRUE(session.AddObjectTriplet(object, {0, kG0WithoutDiacritic, 'O'}));
  ASSERT_TRUE(session.AddObjectTriplet(object, {1, kG0WithoutDiacritic, 'K'}));
  ASSERT_TRUE(session.AddObjectTriplet(object, {41, kSetActivePosition, 0}));
  ASSERT_TRUE(session.AddObjectTriplet(object, {1, kG2Character, 0x23}));  // £ below
  ASSERT_TRUE(session.InvokeObject(object, {30, 10}));
}

std::string Where(int row, int column) {
  std::ostringstream out;
  out << "row " << row << " column " << column;
  return out.str();
}

TEST(EnhancedPageZvbiTest, APageMadeThroughTheSessionIsShownAsItDecided) {
  TempFolder folder;
  EditorSession session;
  MakePage(session);
  const std::unique_ptr<DecidedPage> shown = Decide(session.Carousel());
  EXPECT_EQ(shown->screenColour, kScreen);
  EXPECT_EQ(shown->cells[2][2].character, U'C');
  EXPECT_EQ(shown->cells[2][5].character, U'é');
  EXPECT_EQ(shown->cells[2][5].foreground, kRedefined);
  EXPECT_EQ(shown->cells[2][14].foreground, kWhite) << "the colour ends with the selection";
  EXPECT_EQ(shown->cells[2][23].character, U'ß');
  EXPECT_EQ(shown->cells[4][20].background, kRowColour);
  EXPECT_EQ(shown->cells[10][30].character, U'O');
  EXPECT_EQ(shown->cells[10][30].foreground, 3);
  EXPECT_EQ(shown->cells[10][31].background, 4);
  EXPECT_EQ(shown->cells[11][31].character, U'£');

  for (const PageFileType type : {PageFileType::TTI, PageFileType::T42}) {
    SCOPED_TRACE(type == PageFileType::TTI ? "TTI" : "T42");
    const std::string path = folder.Path(type == PageFileType::TTI ? "made.tti" : "made.t42");
    ASSERT_EQ(session.SaveAs(path, "made", type).status, SaveResult::Status::Saved);
    const std::unique_ptr<TTXCarousel> read = LoadPageFile(path, "made");
    ASSERT_TRUE(read->IsLoaded());
    // Level 1 receivers see the nearest letters.
    const TTXLine* headline = read->First().FindRow(2);
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(std::string(headline->Cells()).substr(2, 26), "Cafe Nandu: Lodz strase, o");

    const std::unique_ptr<DecidedPage> again = Decide(*read);
    EXPECT_EQ(again->screenColour, shown->screenColour);
    for (int row = 1; row < kDisplayRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const DecidedCell& a = shown->cells[row][column];
        const DecidedCell& b = again->cells[row][column];
        EXPECT_EQ(a.character, b.character) << Where(row, column);
        EXPECT_EQ(a.foreground, b.foreground) << Where(row, column);
        EXPECT_EQ(a.background, b.background) << Where(row, column);
      }
    }

    // Level 1.5 receivers show the accented headline, without the colours.
    RenderView level15;
    level15.level = PresentationLevel::Level15;
    auto accented = std::make_unique<DecidedPage>();
    DecidePage(read->First(), level15, *accented);
    const ReferencePage zvbi15 = FormatWithZvbi(read->First(), read->GetPageNumber(), nullptr, 1);
    ASSERT_TRUE(zvbi15.formatted);
    for (int column = 0; column < kColumns; ++column) {
      EXPECT_EQ(accented->cells[2][column].character, zvbi15.cells[2][column].unicode) << Where(2, column);
      EXPECT_EQ(zvbi15.cells[2][column].foreground, kWhite) << Where(2, column);
    }
    EXPECT_EQ(accented->cells[2][27].character, U'ő');

    const ReferencePage zvbi =
        FormatWithZvbi(read->First(), read->GetPageNumber(), &read->GetHeadPackets(), 2);
    ASSERT_TRUE(zvbi.formatted);
    EXPECT_EQ(zvbi.screenColour, kScreen);
    EXPECT_EQ(zvbi.colours[kRedefined], 0x44AA88U);
    for (int row = 1; row < kDisplayRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const DecidedCell& ours = again->cells[row][column];
        const ReferenceCell& theirs = zvbi.cells[row][column];
        EXPECT_EQ(ours.character, theirs.unicode) << Where(row, column);
        EXPECT_EQ(ours.foreground, theirs.foreground) << Where(row, column);
        // libzvbi starts its rows in the default row colour and draws no
        // full row colour of a triplet: the row coloured by one is left out.
        if (row != 4) {
          EXPECT_EQ(ours.background, theirs.background) << Where(row, column);
        }
      }
    }
  }
}

}  // namespace
