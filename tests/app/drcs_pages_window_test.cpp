// SPDX-License-Identifier: GPL-3.0-or-later
// View > DRCS pages through the window's commands: the DRCS pages of a page
// file loaded, swapped and cleared, the view redrawn each time, and
// remembered for the page when it is opened again.
#include <wx/statusbr.h>

#include <cstdio>
#include <string>

#include "command_ids.h"
#include "display/drcs_page_fixtures.h"
#include "formats/service_stream_fixture.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

class DrcsPagesWindowTest : public WindowTest {
 protected:
  std::string Status() const { return frame->GetStatusBar()->GetStatusText().utf8_string(); }
};

// Row 2: yellow "abc"; the normal set's character 0 at column 1 and the
// global set's at column 2.
std::string DrcsPage() {
  return "PN,10000\nOL,2,\x1b"
         "Cabc\nOL,26," +
         PacketCells(0, {{RowAddress(2), kSetActivePosition, 1},
                         {1, kDrcsCharacter, kNormalDrcsBit | 0},
                         {2, kDrcsCharacter, 0},
                         kTermination}) +
         "\n";
}

TEST_F(DrcsPagesWindowTest, LoadSwapAndClearAreRememberedWithThePage) {
  ScriptedPrompts prompts;
  const std::string arrow =
      folder.Write("arrow.tti", DrcsSubpageTti(0x1A0, 0, {{0, DrcsPlanePtu(kStreamArrow)}}));
  const std::string block =
      folder.Write("block.tti", DrcsSubpageTti(0x1B0, 0, {{0, DrcsPlanePtu(kStreamBlock)}}));
  Open(DrcsPage());
  const wxImage fallback = Paint();
  const std::string letterA = CellPixels(fallback, 1, 2);
  const std::string letterB = CellPixels(fallback, 2, 2);

  prompts.AnswerFile(arrow);
  Command(Ids().loadServicePage[0]);
  prompts.AnswerFile(block);
  Command(Ids().loadServicePage[1]);
  const wxImage loaded = Paint();
  const std::string arrowCell = CellPixels(loaded, 1, 2);
  const std::string blockCell = CellPixels(loaded, 2, 2);
  EXPECT_NE(arrowCell, letterA);
  EXPECT_NE(blockCell, letterB);
  EXPECT_NE(arrowCell, blockCell);
  // The arrow's tip: the top of the cell lit in its middle only.
  EXPECT_EQ(CellPixel(loaded, 1, 2, cw() / 2 - 1, 0), kYellowPixel);
  EXPECT_EQ(CellPixel(loaded, 1, 2, 0, 0), kBlackPixel);
  EXPECT_EQ(CellPixel(loaded, 2, 2, 0, 0), kYellowPixel);
  EXPECT_EQ(prompts.files.size(), 2u);

  Command(Ids().swapDrcsPages);
  const wxImage swapped = Paint();
  EXPECT_EQ(CellPixels(swapped, 1, 2), blockCell);
  EXPECT_EQ(CellPixels(swapped, 2, 2), arrowCell);

  // Opened again, the page finds its DRCS pages as they were left.
  Close();
  Open(DrcsPage());
  const wxImage reopened = Paint();
  EXPECT_EQ(CellPixels(reopened, 1, 2), blockCell);
  EXPECT_EQ(CellPixels(reopened, 2, 2), arrowCell);
  EXPECT_FALSE(frame->Session().IsModified());

  Command(Ids().clearDrcsPages);
  const wxImage cleared = Paint();
  EXPECT_EQ(CellPixels(cleared, 1, 2), letterA);
  EXPECT_EQ(CellPixels(cleared, 2, 2), letterB);
  Close();
  Open(DrcsPage());
  EXPECT_EQ(CellPixels(Paint(), 1, 2), letterA) << "cleared, nothing is remembered";

  // A remembered file that has gone is told once, then forgotten.
  prompts.AnswerFile(arrow);
  Command(Ids().loadServicePage[0]);
  EXPECT_EQ(CellPixels(Paint(), 1, 2), arrowCell);
  Close();
  ASSERT_EQ(std::remove(arrow.c_str()), 0);
  Open(DrcsPage());
  EXPECT_NE(Status().find("arrow.tti is not there"), std::string::npos) << Status();
  EXPECT_EQ(CellPixels(Paint(), 1, 2), letterA);
  Close();
  Open(DrcsPage());
  EXPECT_EQ(Status().find("arrow.tti"), std::string::npos) << Status();
  // The page file holds none of it.
  EXPECT_EQ(ReadWholeFile(folder.Path("page.tti")), DrcsPage());
}

}  // namespace
