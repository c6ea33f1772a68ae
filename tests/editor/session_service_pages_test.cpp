// SPDX-License-Identifier: GPL-3.0-or-later
// The session's DRCS and object pages: found in the stream a page is opened
// from, named as files for a page file, and never saved with the page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diag_capture.h"
#include "display/drcs_page_fixtures.h"
#include "display/page_render_model.h"
#include "editor/editor_session.h"
#include "formats/service_stream_fixture.h"
#include "page/ttx_carousel.h"

namespace {

// Holds a session and one decided page. A test changes the session, calls Decide to work out how
// the current page displays, then looks at single cells through At.
class SessionServicePagesTest : public ::testing::Test {
 protected:
  // Overwrites the same object each time, so a returned reference shows the latest decision and
  // not an earlier one. Call it again after any change to the session.
  const DecidedPage& Decide() {
    DecidePage(session.Current(), session.View(), *decided);
    return *decided;
  }
  // Reads what the last Decide left and decides nothing itself. The order is row, then column.
  const DecidedCell& At(int row, int column) const { return decided->cells[row][column]; }

  DiagCapture diag;
  TempFolder folder;
  EditorSession session;
  std::unique_ptr<DecidedPage> decided = std::make_unique<DecidedPage>();
};

TEST_F(SessionServicePagesTest, AStreamPageShowsTheStreamsDrcsAndObjectsAndSavesWithoutThem) {
  const std::string stream = folder.Write("service.t42", ServiceStream(true));
  // The two ways into a stream, starting on it and opening it later, must find the same service
  // pages, so the same checks run for both.
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "started on the stream" : "opened");
    if (atStart) {
      session.Start(stream, false);
    } else {
      // Clears away what the first pass found. Without this the second pass could succeed on
      // leftovers instead of on what Open reads.
      session.NewPage();
      EXPECT_EQ(session.View().service.normalDrcs, nullptr);
      session.Open(stream, "service.t42");
    }
    ASSERT_EQ(session.Carousel().GetPageNumber() >> 8, 0x100);
    Decide();
    EXPECT_EQ(At(2, 1).drcs.lookup, DrcsLookup::Found);
    // The cell holds an index into drcsPixels, not the pixels themselves, so the lookup is checked
    // first.
    EXPECT_EQ(decided->drcsPixels[At(2, 1).drcs.pixels].pixels[0][4], 1) << "the arrow of 1A0";
    EXPECT_EQ(At(2, 2).drcs.lookup, DrcsLookup::Found);
    EXPECT_EQ(decided->drcsPixels[At(2, 2).drcs.pixels].pixels[0][0], 1) << "the block of 1B0";
    EXPECT_EQ(At(5, 10).character, U'G');
    // PressAt takes column, then row, the reverse of At: this is the cell At(2, 3). The press
    // makes the status text describe that cell.
    session.PressAt(3, 2);
    session.EndDrag();
    EXPECT_NE(session.StatusText().find("(no such DRCS character, the Level 1 character shows)"),
              std::string::npos)
        << session.StatusText();
  }
  // The stream read again without its table: page 100 takes page 150, the
  // lowest DRCS page, which has no character 0.
  folder.Write("service.t42", ServiceStream(false));
  std::string problem;
  ASSERT_TRUE(session.Reload(problem)) << problem;
  // Decide runs here, and the next line reads the same decision through At.
  EXPECT_EQ(Decide().cells[2][1].drcs.lookup, DrcsLookup::NoCharacter);
  EXPECT_EQ(At(2, 2).drcs.lookup, DrcsLookup::Found);
  const std::string saved = folder.Path("saved.tti");
  ASSERT_EQ(session.SaveAs(saved, "saved.tti", PageFileType::TTI).status, SaveResult::Status::Saved);
  const std::string written = ReadWholeFile(saved);
  // The comma after the 1 keeps rows 10 to 19 from matching.
  EXPECT_EQ(written.find("OL,1,"), std::string::npos) << written;
  EXPECT_EQ(written.find("OL,28,"), std::string::npos) << written;
}

TEST_F(SessionServicePagesTest, FilesNamedForAPageAreLoadedSwappedAndCleared) {
  // The page's packet 26 moves to row 2, puts character 0 of the normal DRCS set in column 0 and
  // ends there. That cell, cells[2][0], is the one followed throughout.
  const std::string page =
      folder.Write("page.tti", "PN,10000\r\nOL,2,abc\r\nOL,26," +
                                   PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                                   {0, kDrcsCharacter, kNormalDrcsBit},
                                                   kTermination}) +
                                   "\r\n");
  const std::string arrow =
      folder.Write("arrow.tti", DrcsSubpageTti(0x1A0, 0, {{0, DrcsPlanePtu(kStreamArrow)}}));
  session.Open(page, "page.tti");
  // A reference to the session's own slots, so loading, swapping or clearing here takes effect at
  // the next Decide.
  ServicePageSlots& pages = session.ServicePageFiles();
  std::string problem;
  // A failed load gives a reason naming the file and leaves the slot without a page, as the NoPage
  // lookup below confirms.
  EXPECT_FALSE(pages.Load(ServicePageKind::NormalDrcs, folder.Path("gone.tti"), problem));
  EXPECT_NE(problem.find("gone.tti is not there"), std::string::npos) << problem;
  EXPECT_EQ(Decide().cells[2][0].drcs.lookup, DrcsLookup::NoPage);
  ASSERT_TRUE(pages.Load(ServicePageKind::GlobalDrcs, arrow, problem)) << problem;
  EXPECT_EQ(Decide().cells[2][0].drcs.lookup, DrcsLookup::NoPage) << "the arrow is a global character now";
  // The file loaded as global becomes the normal one, which is the set the cell asks for, so the
  // lookup now succeeds without another load.
  pages.SwapDrcs();
  EXPECT_EQ(pages.Path(ServicePageKind::NormalDrcs), arrow);
  EXPECT_EQ(Decide().cells[2][0].drcs.lookup, DrcsLookup::Found);
  // Returns the cell to NoPage, as before any file was loaded.
  pages.Clear(ServicePageKind::NormalDrcs);
  EXPECT_EQ(Decide().cells[2][0].drcs.lookup, DrcsLookup::NoPage);
  EXPECT_FALSE(session.IsModified()) << "the page's own packets are untouched";
}

}  // namespace
