// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/triplet_colouring.h"

#include <algorithm>
#include <memory>

#include "page/teletext_codes.h"
#include "page/triplet_list_edit.h"
#include "page/ttx_page.h"

namespace {

// Finds the colour triplets by trial: one is placed in a list, the list is written into a copy of
// the packets, TrialPage decides the page with them, and the leftmost cell still in the wrong
// colour gets the next one. The rows share one list, so triplets placed for earlier rows are part
// of each later trial. The given page is only read, and the caller's packets are replaced only on
// success.
bool IsForegroundTriplet(const Triplet& t) { return t.mode == kForegroundColour; }
bool IsBackgroundTriplet(const Triplet& t) { return t.mode == kBackgroundColour; }

// Lists of different lengths also count as different, since both ends are given.
bool SameTriplets(const std::vector<Triplet>& a, const std::vector<Triplet>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Triplet& x, const Triplet& y) {
    return x.address == y.address && x.mode == y.mode && x.data == y.data;
  });
}

// The page's rows and character sets with packets on trial, as the display
// decides them.
class TrialPage {
 public:
  explicit TrialPage(const TTXPage& page) {
    for (unsigned int row = 0; row < kDisplayRows; ++row) {
      const TTXLine* line = page.FindRow(row);
      if (line == nullptr) continue;
      m_Page.SetRow(row, "");
      m_Page.GetRow(row)->SetCells(line->Cells());
    }
    m_Page.SetRegion(page.GetRegion());
    m_Page.SetPageStatus(page.GetPageStatus());
  }

  // The result refers to one buffer that the next call overwrites, so whatever must outlast that
  // call has to be copied out, as the original colours are.
  const DecidedPage& Decide(const std::vector<TTXPacket>& packets, const RenderView& view) {
    // A subpage of no carousel takes them without a step of any history.
    m_Page.ReplacePackets(packets);
    DecidePage(m_Page, view, *m_Decided);
    return *m_Decided;
  }

 private:
  TTXPage m_Page;
  std::unique_ptr<DecidedPage> m_Decided = std::make_unique<DecidedPage>();
};

}  // namespace

bool ColourCellsByTriplets(const TTXPage& page, const RenderView& view, CellArea area, bool background,
                           int colour, std::vector<TTXPacket>& packets) {
  if (colour < 0 || colour >= kPaletteSize) return false;
  RenderView level25 = view;
  level25.level = PresentationLevel::Level25;
  const auto colourOf = [background](const DecidedCell& cell) {
    return static_cast<int>(background ? cell.background : cell.foreground);
  };
  TrialPage trial(page);
  int original[kDisplayRows][kColumns];
  RowKind kinds[kDisplayRows];
  {
    const DecidedPage& before = trial.Decide(page.GetPackets(), level25);
    for (int r = 0; r < kDisplayRows; ++r) {
      kinds[r] = before.rows[r].kind;
      for (int c = 0; c < kColumns; ++c) original[r][c] = colourOf(before.cells[r][c]);
    }
  }

  const int mode = background ? kBackgroundColour : kForegroundColour;
  const TripletTest same = background ? IsBackgroundTriplet : IsForegroundTriplet;
  TripletListEdit list(page.GetPackets());
  const int first = std::clamp(area.first.x, 0, kColumns);
  const int end = std::clamp(area.end.x, 0, kColumns);
  for (int row = std::max(area.first.y, 1); row < std::min(area.end.y, kDisplayRows); ++row) {
    if (kinds[row] != RowKind::Drawn || first >= end) continue;
    // Cells that a triplet cannot change (the display keeps another colour
    // there whatever it asks) are left as they are.
    bool stuck[kColumns] = {};
    // The limit ends the search even if placements keep disturbing each other; the row then keeps
    // what was placed so far.
    for (int pass = 0; pass < 2 * kColumns; ++pass) {
      std::vector<TTXPacket> trying = page.GetPackets();
      if (!list.WriteTo(trying)) return false;
      const DecidedPage& now = trial.Decide(trying, level25);
      int wrong = -1;
      int wanted = 0;
      // The search goes on past the area because a colour runs on to the right. With columns 5 to
      // 7 to become 3 on a row of 7s, the first pass places 3 at column 5, the second finds column
      // 8 turned to 3 and places 7 there, and the third finds nothing wrong.
      for (int c = first; c < kColumns; ++c) {
        const int target = c < end ? colour : original[row][c];
        if (!stuck[c] && colourOf(now.cells[row][c]) != target) {
          wrong = c;
          wanted = target;
          break;
        }
      }
      if (wrong < 0) break;
      const std::vector<Triplet> was = list.Triplets();
      const Triplet triplet{static_cast<std::uint8_t>(wrong), static_cast<std::uint8_t>(mode),
                            static_cast<std::uint8_t>(wanted)};
      if (list.PlaceAtCell(row, triplet, same) < 0) return false;
      // An unchanged list means the same triplet was already there without effect. Another pass
      // would find the same cell again, so it is skipped from now on and the search can move
      // right.
      if (SameTriplets(list.Triplets(), was)) stuck[wrong] = true;
    }
  }
  std::vector<TTXPacket> result = page.GetPackets();
  // The packets come out the same when no row needed a triplet; the caller's vector then stays as
  // it was.
  if (!list.WriteTo(result) || SamePacketCells(result, page.GetPackets())) return false;
  packets = std::move(result);
  return true;
}
