// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/zvbi_comparison.h"

#include <memory>
#include <sstream>

#include "display/page_render_model.h"
#include "display/zvbi_reference.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

std::string Describe(int row, int column, const DecidedCell& ours, const ReferenceCell& theirs) {
  std::ostringstream out;
  out << "row " << row << " column " << column << ": ours U+" << std::hex
      << static_cast<unsigned>(ours.character) << " shape " << static_cast<int>(ours.shape) << " sextants "
      << int{ours.sextants} << std::dec << " fg " << int{ours.foreground} << " bg " << int{ours.background}
      << "; libzvbi U+" << std::hex << static_cast<unsigned>(theirs.unicode) << std::dec << " fg "
      << theirs.foreground << " bg " << theirs.background << " size " << theirs.size;
  return out.str();
}

bool SameSize(const DecidedCell& cell, int size) {
  switch (size) {
    case kRefNormal: return cell.height == CellHeight::Normal && cell.width == CellWidth::Normal;
    case kRefDoubleWidth: return cell.height == CellHeight::Normal && cell.width == CellWidth::DoubleLeft;
    case kRefDoubleHeight: return cell.height == CellHeight::DoubleTop && cell.width == CellWidth::Normal;
    case kRefDoubleSize: return cell.height == CellHeight::DoubleTop && cell.width == CellWidth::DoubleLeft;
    case kRefOverTop: return cell.height != CellHeight::DoubleBottom && cell.width == CellWidth::DoubleRight;
    case kRefOverBottom:
      return cell.height == CellHeight::DoubleBottom && cell.width == CellWidth::DoubleRight;
    case kRefDoubleHeightLower:
      return cell.height == CellHeight::DoubleBottom && cell.width == CellWidth::Normal;
    case kRefDoubleSizeLower:
      return cell.height == CellHeight::DoubleBottom && cell.width == CellWidth::DoubleLeft;
    default: return false;
  }
}

// The fields of one cell that differ, each named after `where`; false when
// the cell was passed over (a space libzvbi puts under a double-height row).
bool CompareCell(const DecidedCell& ours, const ReferenceCell& theirs, bool underDouble,
                 const std::string& where, std::vector<std::string>& differences) {
  // Under a double-height row libzvbi repeats the attributes of the row
  // above on spaces.
  if (underDouble && ours.height != CellHeight::DoubleBottom && theirs.unicode == U' ') return false;
  const auto expect = [&](bool same, const char* field) {
    if (!same) differences.push_back(where + ": " + field);
  };
  expect(ours.foreground == theirs.foreground, "foreground");
  expect(ours.background == theirs.background, "background");
  expect((ours.flash != FlashMode::Steady) == theirs.flash, "flash");
  expect(SameSize(ours, theirs.size), "size");
  // Where the picture shows, libzvbi blanks the cell at Level 2.5.
  expect(ours.transparent == (theirs.opacity == kRefTransparentSpace), "transparency");
  if (ours.transparent) return true;
  if (theirs.conceal) {
    expect(ours.concealed, "conceal");
    return true;
  }
  // libzvbi gives the lower half of a double-height cell the character of
  // the row before its triplets changed it.
  if (ours.height == CellHeight::DoubleBottom) return true;
  // An attribute cell in graphics mode: an empty mosaic or a space, alike.
  if (ours.shape == CellShape::Mosaic && ours.sextants == 0 && theirs.unicode == U' ') return true;
  if ((theirs.unicode & 0xFF00) == 0xEE00) {
    const int code = static_cast<int>(theirs.unicode & 0x7F);
    const int sextants = (code & 0x1F) | ((code & 0x40) >> 1);
    expect(ours.shape == CellShape::Mosaic, "mosaic");
    expect(ours.sextants == sextants, "sextants");
    expect(ours.separated == ((code & 0x20) == 0), "separated");
    return true;
  }
  expect(ours.shape == CellShape::Text, "text");
  expect(ours.underline == theirs.underline, "underline");
  expect(ours.bold == theirs.bold, "bold");
  expect(ours.italic == theirs.italic, "italic");
  expect(ours.proportional == theirs.proportional, "proportional");
  // Private-use code points (G3, the square of 0x7F) are each program's own.
  if (theirs.unicode < 0xE000 && ours.character < 0xE000)
    expect(ours.character == theirs.unicode, "character");
  return true;
}

}  // namespace

ZvbiComparison CompareWithZvbi(const TTXCarousel& carousel, PresentationLevel level,
                               const std::vector<TTXPacket>* magazine, ServiceObjects objects) {
  ZvbiComparison out;
  const TTXPage& page = carousel.First();
  ReferenceObjectPages sent;
  if (objects.publicObjects != nullptr) {
    sent.publicObjects = &objects.publicObjects->First();
    sent.publicNumber = 0x5A;
  }
  if (objects.globalObjects != nullptr) {
    sent.globalObjects = &objects.globalObjects->First();
    sent.globalNumber = 0x5B;
  }
  const bool withObjects = objects.publicObjects != nullptr || objects.globalObjects != nullptr;
  const ReferencePage reference =
      FormatWithZvbi(page, carousel.GetPageNumber(), magazine, static_cast<int>(level),
                     LocalObjectNumbers::OneTripletFurther, withObjects ? &sent : nullptr);
  out.formatted = reference.formatted;
  if (!reference.formatted) return out;

  RenderView view;
  view.service.publicObjects = objects.publicObjects;
  view.service.globalObjects = objects.globalObjects;
  view.pageNumber = carousel.GetPageNumber();
  view.level = level;
  view.reveal = false;
  view.magazinePackets = magazine;
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(page, view, *decided);

  if (decided->screenColour != reference.screenColour) out.differences.push_back("screen colour");
  // Below Level 2.5 the cells show CLUT 0 alone (libzvbi takes a page's
  // colour table at every level).
  const int palette = level >= PresentationLevel::Level25 ? kPaletteSize : 8;
  for (int i = 0; i < palette; ++i) {
    if (i == 13 || i == 14)
      continue;  // libzvbi's table differs from the standard's at CLUT 1 entries 5 and 6
    const ColourRGB& rgb = decided->palette[i];
    const std::uint32_t ours = (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
    if (ours != reference.colours[i]) out.differences.push_back("palette entry " + std::to_string(i));
  }

  for (int row = 1; row < kDisplayRows; ++row) {
    const bool underDouble = decided->rows[row].kind == RowKind::UnderDouble;
    for (int column = 0; column < kColumns; ++column) {
      const DecidedCell& ours = decided->cells[row][column];
      const ReferenceCell& theirs = reference.cells[row][column];
      const std::size_t before = out.differences.size();
      ++out.cells;
      if (CompareCell(ours, theirs, underDouble, Describe(row, column, ours, theirs), out.differences)) {
        ++out.compared;
      }
      if (out.differences.size() == before) ++out.agreeing;
    }
  }
  return out;
}
