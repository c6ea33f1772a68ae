// SPDX-License-Identifier: GPL-3.0-or-later
// What the page display shows, decided without the toolkit.
//
// DecidePage runs every row of a subpage through the teletext attribute
// machine and fills a DecidedPage: 25 x 40 decided cells, and those of the
// side panels beside them (side_panels.h) at Levels 2.5 and 3.5 (text, mosaic or
// DRCS character, colours, size, flash, font style, control-code marker,
// and whether the picture shows there), the rows, the cursor and the
// selection frame. Nothing here draws: the raster library composes the
// pixels of the window and of the images from this grid (raster/page_raster.h;
// the cells' parts and the cursor in pixels in raster/cell_pixels.h), and the
// terminal preview of wxmiv-tool, the editor's mosaic drawing and the tests
// read the same cells.
//
// Colours are indices into the palette (four CLUTs of eight); the area
// around the cells shows palette[screenColour]. A double-height cell covers
// the row below, whose DoubleBottom cell is a copy of it for reference: a
// row with a double height code hides the whole row below, where triplets
// made the double-height cells only the cells under them are covered; a
// double-height row 24 reaches below the 25 rows. On newsflash and subtitle
// pages the cells outside the boxes are transparent: receivers show the
// picture there. Flash is left to the
// phase: cell.InkColour(phase) for each FlashPhase gives every picture, so a
// cache can keep one per phase (hasFlash tells whether they differ at all,
// hasFastFlash whether the fast steps do). Conceal is already resolved with
// view.reveal, and the header row already holds the filled-in number and
// clock.
//
// view.level chooses what is drawn: Level 1 the page's rows alone; Level 1.5
// adds the characters of its X/26 triplets and the character sets that its
// own X/28/0 names; Level 2.5 the page and magazine settings of X/28 and
// M/29 (colour table, default colours, character sets), the X/26 colours,
// attributes, mosaics, DRCS characters and objects (local ones, and those
// of the object pages that view.service hands in), double width and double
// size, and the second G0 set that ESC switches to; Level 3.5 the colours
// of CLUTs 0 and 1 from X/28/4 or M/29/4 and the font styles.
//
// DecidePage reads the page and never changes it: an absent row shows as
// spaces, a short one is padded with spaces, and a page without row 0 shows
// the placeholder header row while the header is shown with the cursor off
// row 0 (the editor's session gives the page that row as well).
//
// The status bar text comes from ComposeStatusLine (status_line.h), the
// header's filled-in copy from FillHeaderCells (header_fill.h).
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "display/character_sets.h"
#include "display/drcs_pages.h"
#include "display/object_pages.h"
#include "display/page_enhancements.h"
#include "display/side_panels.h"
#include "page/page_geometry.h"

class TTXPage;
struct TTXPacket;

struct ColourRGB {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// Colour indices into a page's palette: CLUT 0 holds the eight teletext
// colours at full intensity, so a Level 1 colour number is its own index.
constexpr int kPaletteSize = kColourTableSize;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 7;
// Entry 0 of CLUT 1 is transparent; the editor shows it black.
constexpr int kTransparentEntry = 8;
// The light grey behind control-code markers, outside the palette.
constexpr ColourRGB kMarkerGrey = {192, 192, 192};

// A 12-bit colour of the colour table (0xRGB) as 8 bits per component.
constexpr ColourRGB ColourOf(std::uint16_t rgb12) {
  return {static_cast<std::uint8_t>(((rgb12 >> 8) & 0xF) * 17),
          static_cast<std::uint8_t>(((rgb12 >> 4) & 0xF) * 17),
          static_cast<std::uint8_t>((rgb12 & 0xF) * 17)};
}

// What the window shows of the editor's state: the session's view of it,
// with the blink phase and the clock of the paint.
struct RenderView {
  bool showHeader = true;       // the Show header check item
  CellPoint cursor{0, 1};       // column 0-39, row 0-24
  CellPoint subPixel{0, 0};     // mosaic sub-cell at the cursor: x 0-1, y 0-2
  bool cursorIsAlpha = true;    // block cursor; false: frame with a sub-cell
  CellPoint selectStart{0, 0};  // selection corners, the end exclusive
  CellPoint selectEnd{0, 0};
  bool blinkPhase = false;           // flash on-phase and cursor shown
  bool reveal = true;                // concealed text shown
  bool showControlCodes = false;     // markers on the spacing attributes
  int pageNumber = kUnnumberedPage;  // the carousel's; its mpp fills the header
  std::tm localTime{};               // the clock and date filled into the header
  PresentationLevel level = PresentationLevel::Level1;
  // The file head's magazine packets (M/29), the magazine's defaults; may be null.
  const std::vector<TTXPacket>* magazinePackets = nullptr;
  // The object pages of the service, for objects that the page invokes from them.
  ServicePages service;
};

enum class CellShape : std::uint8_t {
  None,    // the row paints nothing here: the cell shows `background`
  Text,    // `character` on `background`
  Mosaic,  // six parts after `sextants`
  Drcs,    // a character of a DRCS page (`drcs`), on `background`
};

// A character that a DRCS page defines: the page's own (normal) DRCS or the
// service's global one, its subpage (S1) and its place 0-47 in the set.
// Where the DRCS pages of view.service hold it, `lookup` is Found and
// `pixels` its place in DecidedPage::drcsPixels; where they do not, the
// cell shows what Level 1 shows there, as `fallback` (Text or Mosaic) with
// the cell's character and sextants. Level 2.5 shows the characters of one
// bit a pixel; the multicoloured ones take Level 3.5.
struct DrcsReference {
  bool normal = false;
  std::uint8_t subpage = 0;
  std::uint8_t character = 0;
  DrcsLookup lookup = DrcsLookup::NoPage;
  std::uint8_t pixels = 0;
  CellShape fallback = CellShape::Text;
};

enum class CellHeight : std::uint8_t {
  Normal,
  DoubleTop,     // drawn two rows high, over the row below
  DoubleBottom,  // the lower half of the cell above (a copy of it, for reference)
};

enum class CellWidth : std::uint8_t {
  Normal,
  DoubleLeft,   // the left half of a double-width cell
  DoubleRight,  // its right half, over the next cell (a copy of the left, for reference)
};

enum class FlashMode : std::uint8_t {
  Steady,
  Normal,         // the ink vanishes into the background in the off phase
  InvertedPhase,  // the ink shows in the off phase only
  AdjacentClut,   // the ink takes the same entry of the adjacent CLUT in the off phase
};

enum class FlashRate : std::uint8_t { Slow, FastPhase1, FastPhase2, FastPhase3 };

// Where the display's flashing stands: the slow flash (1 Hz) is on or off;
// the fast flash (2 Hz) goes through three steps in each half second, and a
// fast flash of phase n is off in step n - 1.
struct FlashPhase {
  bool slowOn = true;
  int fastStep = 0;  // 0-2; -1 holds every fast flash in its on phase
};

struct DecidedCell {
  CellShape shape = CellShape::None;
  CellHeight height = CellHeight::Normal;
  CellWidth width = CellWidth::Normal;
  std::uint8_t foreground = kWhite;  // palette index 0-31
  std::uint8_t background = kBlack;  // palette index 0-31; also in the gaps of separated mosaics
  std::uint8_t sextants = 0;         // bit i lights part i (0-5: two across, three down from the top left)
  bool separated = false;
  bool underline = false;  // Text: a line under the character
  FlashMode flash = FlashMode::Steady;
  FlashRate flashRate = FlashRate::Slow;
  bool concealed = false;  // hidden by conceal (view.reveal false): shown as a space
  // The picture shows here instead of the cell: outside the boxes of a
  // newsflash or subtitle page, as receivers show it.
  bool transparent = false;
  // The font style of Level 3.5: bold and italic are drawn; proportional
  // spacing is decided and told, but the cell keeps its place.
  bool bold = false;
  bool italic = false;
  bool proportional = false;
  DrcsReference drcs;        // Drcs: which character
  std::uint8_t code = 0x20;  // the cell's 7-bit code as stored
  std::uint8_t markerColour = kWhite;
  char16_t marker = 0;        // control-code marker glyph; 0: none
  char32_t character = U' ';  // Text: the display character, through the character sets

  // Whether the flash is in its on phase.
  bool FlashOn(FlashPhase phase) const {
    return flashRate == FlashRate::Slow ? phase.slowOn : phase.fastStep != static_cast<int>(flashRate) - 1;
  }
  // The colour of the character or of the lit parts in the given phase.
  std::uint8_t InkColour(FlashPhase phase) const {
    switch (flash) {
      case FlashMode::Steady: break;
      case FlashMode::Normal: return FlashOn(phase) ? foreground : background;
      case FlashMode::InvertedPhase: return FlashOn(phase) ? background : foreground;
      case FlashMode::AdjacentClut:
        return FlashOn(phase) ? foreground : static_cast<std::uint8_t>(foreground ^ 8);
    }
    return foreground;
  }
  // In the slow flash's phase alone, the fast one standing in its first step.
  std::uint8_t InkColour(bool blinkPhase) const { return InkColour(FlashPhase{blinkPhase, 0}); }
  bool PartLit(int part) const { return (sextants >> part) & 1; }
};

enum class RowKind : std::uint8_t {
  NotDrawn,  // header hidden, or an absent header with the cursor on row 0
  Drawn,
  UnderDouble,  // below a row holding double height: not drawn
};

struct DecidedRow {
  RowKind kind = RowKind::NotDrawn;
  bool holdsDouble = false;  // the row holds a double-height code
};

struct DecidedCursor {
  bool visible = false;  // the blink phase is on
  bool alpha = true;     // block cursor; false: mosaic cursor (frame and sub-cell)
  CellPoint cell{0, 1};
  CellPoint subPixel{0, 0};
  bool doubleHeight = false;  // the cursor row holds double height at the cursor column
};

// The selection frame in cell units: lines from (x0, y0) to (x1, y1) along
// all four edges, the start cell included whichever way it was dragged.
struct DecidedSelection {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

struct DecidedPage {
  DecidedCell cells[kDisplayRows][kColumns];
  // The side panels shown beside the 40 columns (none below Level 2.5) and
  // their cells, row by row: the left panel's from its left edge, then the
  // right panel's. Each panel starts with the attributes a row starts with;
  // what the row's own codes and triplets set on the page stays there.
  SidePanels panels;
  DecidedCell panelCells[kDisplayRows][kSidePanelColumns];
  DecidedRow rows[kDisplayRows];
  DecidedCursor cursor;
  DecidedSelection selection;
  bool greyOutlines = false;  // control codes shown: filled rectangles get a grey outline
  bool hasFlash = false;      // some cell flashes visibly: the phases differ
  bool hasFastFlash = false;  // some of them at the fast rate
  PresentationLevel level = PresentationLevel::Level1;
  ColourRGB palette[kPaletteSize] = {};
  std::uint8_t screenColour = kBlack;  // around the page
  // What the packets asked for and placed (Levels 1.5 and 2.5).
  PageEnhancements enhancements;
  EnhancementLayout layout;

  // The shown row from the left panel's edge to the right panel's: shown
  // column 0 to panels.ShownColumns() - 1, the page's column 0 at panels.left.
  const DecidedCell& ShownCell(int row, int shown) const;

  // The DRCS characters that cells show, each once, their colours taken
  // from the page's DRCS colour table.
  static constexpr int kMaxDrcsPixels = 2 * kDrcsCharacters;
  DrcsPixels drcsPixels[kMaxDrcsPixels];
  int drcsPixelsCount = 0;
};

// Decides every cell of `page` (the subpage on screen; its language and
// region select the national set, its packets what Levels 1.5 and 2.5 add)
// for `view`. No allocation.
void DecidePage(const TTXPage& page, const RenderView& view, DecidedPage& out);

// The G0 set that a character at `cell` of `page` shows in, for `view`: the
// table of the page's region and language, or at Level 2.5 of the region
// that its settings packets name, or the second G0 set where an odd number
// of ESC codes before the cell in its row switched to it. `region` is the
// region of that table.
struct CellCharacterSet {
  CharacterTable table = CharacterTable::English;
  int region = 0;
};
CellCharacterSet CharacterSetAt(const TTXPage& page, const RenderView& view, CellPoint cell);
