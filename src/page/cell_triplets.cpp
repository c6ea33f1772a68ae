// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/cell_triplets.h"

#include <utility>
#include <vector>

#include "page/teletext_codes.h"
#include "page/triplet_list_edit.h"
#include "page/ttx_page.h"

// Row address triplets are ruled out first, because the mode numbers tested below count only on a
// column triplet; from kG0WithoutDiacritic up, every mode places a character.
bool IsCharacterTriplet(const Triplet& t) {
  if (IsRowAddressTriplet(t)) return false;
  switch (t.mode) {
    case kG1Character:
    case kG3CharacterLevel15:
    case kG0Character:
    case kG3CharacterLevel25:
    case kG2Character: return true;
    default: return t.mode >= kG0WithoutDiacritic;
  }
}

bool RemoveCharacterTripletsAt(TTXPage& page, CellPoint cell) {
  TripletListEdit list(page.GetPackets());
  if (!list.RemoveAtCell(cell.y, cell.x, IsCharacterTriplet)) return false;
  // The edit goes into a copy, so that a failed WriteTo leaves the page's packets untouched.
  std::vector<TTXPacket> packets = page.GetPackets();
  if (!list.WriteTo(packets)) return false;
  page.ReplacePackets(std::move(packets));
  return true;
}
