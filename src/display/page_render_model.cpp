// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/page_render_model.h"

#include <string_view>

#include "display/character_sets.h"
#include "display/header_fill.h"
#include "page/ttx_line.h"
#include "page/ttx_page.h"

namespace {

constexpr char kEscapeCode = 0x1B;
constexpr std::uint8_t kSpaceCode = 0x20;

// The attribute machine of one row, reset at the start of every row.
struct RowState {
  std::uint8_t foreground = kWhite;
  std::uint8_t background = kBlack;
  bool graphics = false;
  bool separated = false;
  bool hold = false;
  std::uint8_t held = kSpaceCode;
  bool heldSeparated = false;
  bool flash = false;
  bool conceal = false;
  bool doubleHeight = false;
  bool rowIsDouble = false;

  // A held mosaic lasts only while the row stays in one mode and one size,
  // as a receiver shows it.
  void SetGraphics(bool on) {
    if (graphics != on) held = kSpaceCode;
    graphics = on;
  }
  void SetDoubleHeight(bool on) {
    if (doubleHeight != on) held = kSpaceCode;
    doubleHeight = on;
  }
};

bool IsSpacingAttribute(unsigned char code) { return code < 0x20 && code != kEscapeCode; }

bool IsMosaicPattern(std::uint8_t pattern) { return (pattern & 0x20) != 0; }

// Pattern bits 0x01-0x10 light parts 0-4, bit 0x40 part 5.
std::uint8_t SextantsOf(std::uint8_t pattern) {
  return static_cast<std::uint8_t>((pattern & 0x1F) | ((pattern & 0x40) >> 1));
}

void ApplySetAt(unsigned char code, RowState& state) {
  switch (code) {
    case 0x09: state.flash = false; break;
    case 0x0C: state.SetDoubleHeight(false); break;
    case 0x18: state.conceal = true; break;
    case 0x19: state.separated = false; break;
    case 0x1A: state.separated = true; break;
    case 0x1C: state.background = kBlack; break;
    case 0x1D: state.background = state.foreground; break;
    case 0x1E: state.hold = true; break;
    default: break;
  }
}

void ApplySetAfter(unsigned char code, RowState& state) {
  if (code <= 0x07 || (code >= 0x10 && code <= 0x17)) {
    state.foreground = static_cast<std::uint8_t>(code & 7);
    state.SetGraphics(code >= 0x10);
    state.conceal = false;
    return;
  }
  switch (code) {
    case 0x08: state.flash = true; break;
    case 0x0D:
      state.SetDoubleHeight(true);
      state.rowIsDouble = true;
      break;
    case 0x1F: state.hold = false; break;
    default: break;
  }
}

// The marker of a spacing attribute and its ink; 0 for the codes without one.
char16_t MarkerOf(unsigned char code, std::uint8_t& colour) {
  colour = kWhite;
  if (code >= 0x01 && code <= 0x07) {
    colour = static_cast<std::uint8_t>(code & 7);
    return u'\u03B1';
  }
  if (code >= 0x11 && code <= 0x17) {
    colour = static_cast<std::uint8_t>(code & 7);
    return u'\uE6F6';
  }
  switch (code) {
    case 0x08: return u'\uEFC6';
    case 0x09: return u'\uEFC9';
    case 0x0A: return u'\uEF57';
    case 0x0B: return u'\uEF56';
    case 0x0C: return u'\uEF5E';
    case 0x0D: return u'\uEF5D';
    case 0x10: return u'\u00AC';
    case 0x18: return u'?';
    case 0x19: return u'c';
    case 0x1A: return u's';
    case 0x1C: return u'b';
    case 0x1D: return u'n';
    case 0x1E: return u'h';
    case 0x1F: return u'r';
    default: return 0;
  }
}

struct RowContext {
  int language;
  int region;
  bool reveal;
  bool showControlCodes;
};

// Runs one row of 40 cells through the attribute machine. Returns whether the
// row holds double height.
bool DecideRow(const char* codes, const RowContext& context, DecidedCell* cells, bool& hasFlash) {
  RowState state;
  for (int column = 0; column < kColumns; ++column) {
    const auto byte = static_cast<unsigned char>(codes[column]);
    DecidedCell& cell = cells[column];
    cell = DecidedCell{};
    cell.code = static_cast<std::uint8_t>(byte & 0x7F);

    const bool attribute = IsSpacingAttribute(byte);
    char16_t text = u' ';
    std::uint8_t pattern = kSpaceCode;
    if (!attribute) {
      text = MapCharacter(byte, context.language, context.region);
      pattern = static_cast<std::uint8_t>(byte & 0x7F);
      if (state.graphics && IsMosaicPattern(pattern)) {
        state.held = pattern;
        state.heldSeparated = state.separated;
      }
    }

    if (attribute) ApplySetAt(byte, state);

    if (state.conceal && !context.reveal) {
      text = u' ';
      pattern = kSpaceCode;
      state.held = kSpaceCode;
      cell.concealed = true;
    }

    cell.foreground = state.foreground;
    cell.background = state.background;
    cell.flash = state.flash;
    cell.height = state.doubleHeight ? CellHeight::DoubleTop : CellHeight::Normal;
    cell.character = text;
    // Hold puts the held mosaic in place of the spaces that attribute cells
    // (the escape code among them) show in graphics mode. Capitals 0x40-0x5F
    // blast through as text, held or not.
    const bool fromHold = state.hold && byte < 0x20;
    if (state.graphics && (fromHold || IsMosaicPattern(pattern))) {
      const std::uint8_t shown = fromHold ? state.held : pattern;
      cell.shape = CellShape::Mosaic;
      cell.sextants = SextantsOf(shown);
      // A held space has no form of its own: it takes the row's present one.
      cell.separated = fromHold && state.held != kSpaceCode ? state.heldSeparated : state.separated;
      hasFlash = hasFlash || (cell.flash && cell.sextants != 0);
    } else {
      cell.shape = CellShape::Text;
      hasFlash = hasFlash || (cell.flash && text != u' ');
    }

    if (attribute && context.showControlCodes) cell.marker = MarkerOf(byte, cell.markerColour);

    if (attribute) ApplySetAfter(byte, state);
  }
  return state.rowIsDouble;
}

void ClearRow(DecidedCell* cells) {
  for (int column = 0; column < kColumns; ++column) cells[column] = DecidedCell{};
}

// The cells of a row under a double-height row: the lower halves of its
// double cells, and under its normal-height cells their backgrounds.
void FillRowUnderDouble(const DecidedCell* above, DecidedCell* cells) {
  for (int column = 0; column < kColumns; ++column) {
    DecidedCell& cell = cells[column];
    if (above[column].height == CellHeight::DoubleTop) {
      cell = above[column];
      cell.height = CellHeight::DoubleBottom;
      cell.marker = 0;
    } else {
      cell = DecidedCell{};
      cell.background = above[column].background;
    }
  }
}

}  // namespace

void DecidePage(TTXPage& page, const RenderView& view, DecidedPage& out) {
  const int language = page.GetLanguage();
  const int region = page.GetRegion();
  out.greyOutlines = view.showControlCodes;
  out.hasFlash = false;

  const int firstRow = view.showHeader ? 0 : 1;
  int row = 0;
  for (; row < kDisplayRows; ++row) {
    DecidedCell* cells = out.cells[row];
    out.rows[row] = DecidedRow{};
    char header[kColumns];
    const char* codes = nullptr;
    if (row < firstRow) {
      codes = nullptr;
    } else if (row == 0 && view.cursor.y > 0) {
      // The header shows the filled-in copy; the page keeps its placeholders.
      if (page.FindRow(0) == nullptr) page.SetRow(0, kPlaceholderHeaderRow);
      const std::string_view stored = page.FindRow(0)->Cells();
      for (int column = 0; column < kColumns; ++column) {
        header[column] =
            column < static_cast<int>(stored.size()) ? stored[static_cast<std::size_t>(column)] : kSpace;
      }
      FillHeaderCells(header, view.rootPageNumber, view.localTime);
      codes = header;
    } else if (TTXLine* line = page.GetRow(static_cast<unsigned int>(row))) {
      if (line->Length() < kColumns) line->GetLine();
      codes = line->Cells().data();
    }

    if (codes == nullptr) {
      ClearRow(cells);
      continue;
    }

    const RowContext context{language, region, view.reveal, view.showControlCodes};
    const bool isDouble = DecideRow(codes, context, cells, out.hasFlash);
    out.rows[row].kind = RowKind::Drawn;
    out.rows[row].holdsDouble = isDouble;
    if (isDouble && row + 1 < kDisplayRows) {
      ++row;
      out.rows[row] = DecidedRow{RowKind::UnderDouble, false};
      FillRowUnderDouble(cells, out.cells[row]);
    }
  }

  DecidedCursor& cursor = out.cursor;
  cursor.visible = view.blinkPhase;
  cursor.alpha = view.cursorIsAlpha;
  cursor.cell = view.cursor;
  cursor.subPixel = view.subPixel;
  const TTXLine* cursorRow = page.FindRow(static_cast<unsigned int>(view.cursor.y));
  cursor.doubleHeight = cursorRow != nullptr && cursorRow->IsDoubleHeight(view.cursor.x);

  // The end corner is exclusive; a start below or right of the end takes its
  // own cell in, so the frame runs along the outer edges either way.
  DecidedSelection& selection = out.selection;
  selection.x0 = view.selectStart.x;
  selection.y0 = view.selectStart.y;
  selection.x1 = view.selectEnd.x;
  selection.y1 = view.selectEnd.y;
  if (selection.x0 > selection.x1) ++selection.x0;
  if (selection.y0 > selection.y1) ++selection.y0;
}

PixelRect MosaicPartRect(int part, bool separated, CellHeight height, int cw, int ch) {
  const int d = separated ? -2 : 1;
  PixelRect rect;
  rect.x = ((part % 2) * cw) / 2;
  rect.y = ((part / 2) * ch) / 3;
  rect.width = cw / 2 + d;
  rect.height = ch / 3 + d;
  if (rect.x + rect.width > cw) rect.width = cw - rect.x;
  if (rect.y + rect.height > ch) rect.height = ch - rect.y;
  if (rect.width < 0) rect.width = 0;
  if (rect.height < 0) rect.height = 0;
  if (height != CellHeight::Normal) {
    rect.y *= 2;
    rect.height *= 2;
  }
  return rect;
}

int CursorRectangles(const DecidedCursor& cursor, int cw, int ch, PixelRect out[kMaxCursorRectangles]) {
  if (!cursor.visible) return 0;
  const int x = cursor.cell.x * cw;
  const int y = cursor.cell.y * ch;
  if (cursor.alpha) {
    out[0] = {x, y, cw, ch};
    if (!cursor.doubleHeight) return 1;
    out[1] = {x, y, cw, 2 * ch};
    return 2;
  }
  out[0] = {x - 2, y - 2, 2, ch + 4};
  out[1] = {x - 2, y - 2, cw + 4, 2};
  out[2] = {x + cw, y - 2, 2, ch + 4};
  out[3] = {x - 2, y + ch, cw + 4, 2};
  const int sx = cursor.subPixel.x;
  const int sy = cursor.subPixel.y;
  if (cursor.doubleHeight) {
    out[4] = {x + sx * (cw / 2), y + sy * 2 * (ch / 3), cw / 2, 2 * (ch / 3)};
  } else {
    out[4] = {x + sx * (cw / 2), y + sy * (ch / 3), cw / 2, ch / 3};
  }
  return 5;
}
