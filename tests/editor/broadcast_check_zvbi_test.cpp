// SPDX-License-Identifier: GPL-3.0-or-later
// A second opinion on the check's rules for double height: libzvbi, the
// teletext decoder of Linux viewers, shows double height on rows 1 to 22
// with the row below as its lower half, and rows 23 and 24 at normal height.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diag_capture.h"
#include "display/zvbi_reference.h"
#include "editor/broadcast_check.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"

namespace {

bool Has(const std::vector<BroadcastFinding>& findings, const std::string& code, int row) {
  for (const BroadcastFinding& f : findings) {
    if (f.code == code && f.row == row) return true;
  }
  return false;
}

TEST(BroadcastCheckZvbiTest, DoubleHeightIsIgnoredAndHidesTheRowBelowWhereLibzvbiSaysSo) {
  TempFolder folder;
  const DiagCapture quiet;
  for (int row = 1; row < kDisplayRows; ++row) {
    SCOPED_TRACE(row);
    std::string file = "PN,10100\nOL," + std::to_string(row) + ",\x1bMTall\n";
    if (row + 1 < kDisplayRows) file += "OL," + std::to_string(row + 1) + ",below\n";
    const std::unique_ptr<TTXCarousel> carousel = LoadPageFile(folder.Write("page.tti", file), "page.tti");
    const std::vector<BroadcastFinding> findings = CheckForBroadcast(*carousel, CheckedSubcodes::AsRead);
    const ReferencePage shown = FormatWithZvbi(carousel->First(), carousel->GetPageNumber(), nullptr, 0);
    ASSERT_TRUE(shown.formatted);

    const bool tall = shown.cells[row][1].size == kRefDoubleHeight;
    EXPECT_EQ(Has(findings, "double-height-ignored", row), !tall);
    if (row + 1 < kDisplayRows) {
      const bool hidden = shown.cells[row + 1][1].size == kRefDoubleHeightLower;
      EXPECT_EQ(hidden, tall);
      EXPECT_EQ(Has(findings, "row-hidden-under-double-height", row + 1), hidden);
    }
  }
}

}  // namespace
