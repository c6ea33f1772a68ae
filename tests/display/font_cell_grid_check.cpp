// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the built teletext font privately, as the editor does, and checks
// through the toolkit's own text measurement that the cell grid holds at every
// point size the window can choose (8 to 99): the editor takes the cell width
// as the width of "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDD" divided by 40, so
// 40 glyphs must measure exactly 40 single cells, and every character the
// display draws must measure one cell. Also checks that the face really is the
// built font (the toolkit gives any face name a substitute silently) and that
// the block of code 0x7F, drawn with a solid background, covers its cell.
//
// Usage: font_cell_grid_check FONT.ttf (needs a display: run under xvfb-run).
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kFaceName = "teletext2";
constexpr const char* kMeasureText = "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDD";
constexpr int kMinPointSize = 8;
constexpr int kMaxPointSize = 99;

int g_failures = 0;
int g_checks = 0;

void Expect(bool ok, const std::string& what) {
  ++g_checks;
  if (!ok) {
    ++g_failures;
    std::printf("FAIL: %s\n", what.c_str());
  }
}

// The font as the editor selects it. Through wxFontInfo: the older constructor
// takes the point size 70 for wxDEFAULT and gives the default size instead.
wxFont TeletextFont(int pointSize, const wxString& face = kFaceName) {
  return wxFont(wxFontInfo(pointSize)
                    .Family(wxFONTFAMILY_SWISS)
                    .Style(wxFONTSTYLE_NORMAL)
                    .Weight(wxFONTWEIGHT_NORMAL)
                    .Underlined(false)
                    .FaceName(face)
                    .Encoding(wxFONTENCODING_DEFAULT));
}

template <typename Characters>
wxString Text(const Characters& text) {
  wxString result;
  for (auto c : text) result += wxUniChar(static_cast<unsigned>(c));
  return result;
}

// One character of every kind the display draws: national letters, arrows and
// fractions, Cyrillic, Greek, Hebrew, the Arabic set, the block, the markers,
// the supplementary sets (the smooth mosaics beyond U+FFFF among them), and
// letters with marks, composed as Unicode has them and as the font's own.
const std::u32string kSampleCharacters =
    U"A?#\u00A3\u00BD\u2190\u2014\u2016\u00C4\u00E9\u0163\u01B5\u0229\u0416\u0449\u03A9\u0390\u0374"
    U"\u05D0\u05EA\u20AA\uE603\uE620\uE65E\uE65F\u03B1\u00AC\uE6F6\uEF56\uEF57\uEF5D\uEF5E\uEFC6\uEFC9"
    U"\u00A5\u00A9\u2122\u215B\u014A\u02DD\uEB00\u0386\u0663\uFE8E\uFEF5"
    U"\U0001FB3C\U0001FB6F\U0001FBA4\u25E3\u2537\u253C\u2588\u2592\u2B62"
    U"\u0150\u1EA1\u0451\uE8B1\uEC73";

// 40 different characters in a row (no Hebrew: a right-to-left run measures the
// same but is reordered).
const std::u16string kMixedRow =
    u"P1ab Mon 01 Jan \u00A3\u00BD\u2190\u00C4\u00E9\u0416\u0449\u03A9\u03B1\uE620\uE621\uE65F\uE6F6"
    u"\uEFC6\uEFC9\uEF56\uEF57\uEF5D\uEF5E\u00AC?csb";

void CheckSize(wxMemoryDC& dc, int pointSize) {
  dc.SetFont(TeletextFont(pointSize));
  wxCoord cellWidth = 0, cellHeight = 0;
  dc.GetTextExtent("A", &cellWidth, &cellHeight);
  wxCoord rowWidth = 0, rowHeight = 0;
  dc.GetTextExtent(kMeasureText, &rowWidth, &rowHeight);
  std::string at = " at " + std::to_string(pointSize) + " pt";
  Expect(cellWidth > 0 && cellHeight > 0, "a cell has a size" + at);
  Expect(rowWidth == 40 * cellWidth,
         "40 cells measure " + std::to_string(rowWidth) + ", not 40 x " + std::to_string(cellWidth) + at);
  Expect(rowHeight == cellHeight, "the measuring text is one cell high" + at);

  wxCoord mixedWidth = 0, mixedHeight = 0;
  dc.GetTextExtent(Text(kMixedRow), &mixedWidth, &mixedHeight);
  Expect(kMixedRow.size() == 40 && mixedWidth == 40 * cellWidth && mixedHeight == cellHeight,
         "a row of 40 different characters measures " + std::to_string(mixedWidth) + " x " +
             std::to_string(mixedHeight) + at);

  for (char32_t c : kSampleCharacters) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(Text(std::u32string(1, c)), &w, &h);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    Expect(w == cellWidth && h == cellHeight, std::string(code) + " measures " + std::to_string(w) + " x " +
                                                  std::to_string(h) + ", not one cell" + at);
  }
}

// `text` drawn with the font of `dc` in white on black with a solid
// background, as a text cell is drawn, at column `x` of a black picture of `size`.
wxImage DrawnWhiteOnBlack(wxMemoryDC& dc, const wxString& text, const wxSize& size, int x) {
  wxBitmap bitmap(size.x, size.y, 24);
  dc.SelectObject(bitmap);
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  dc.SetTextForeground(*wxWHITE);
  dc.SetTextBackground(*wxBLACK);
  dc.DrawText(text, x, 0);
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

// Draws the full block (G3) in white on black with a solid background, as a text cell
// is drawn. The glyph is the cell in font units, but the toolkit rounds the
// cell's ascent, descent and width to whole pixels, so the top and bottom row
// and the right column of pixels may be partly covered: they must have some
// ink, and everything inside them must be fully lit. (Where the width rounds
// down, the ink reaches a fraction of a pixel into the next cell, which that
// cell's own background covers when it is drawn.)
void CheckBlockCoversCell(int pointSize) {
  wxMemoryDC dc;
  dc.SetFont(TeletextFont(pointSize));
  wxCoord cw = 0, ch = 0;
  dc.GetTextExtent("A", &cw, &ch);
  const wxImage image = DrawnWhiteOnBlack(dc, Text(u"\u2588"), wxSize(3 * cw, ch), cw);
  int unlitInside = 0, blankEdge = 0;
  for (int y = 0; y < ch; ++y) {
    for (int x = 0; x < cw; ++x) {
      int level = image.GetRed(cw + x, y);
      bool edge = y == 0 || y == ch - 1 || x == cw - 1;
      if (edge ? level == 0 : level < 255) ++(edge ? blankEdge : unlitInside);
    }
  }
  std::string at = " at " + std::to_string(pointSize) + " pt";
  Expect(unlitInside == 0,
         "the block leaves " + std::to_string(unlitInside) + " pixels inside its cell unlit" + at);
  Expect(blankEdge == 0,
         "the block leaves " + std::to_string(blankEdge) + " edge pixels of its cell blank" + at);
}

// Draws a smooth mosaic white on black as a text cell is drawn: the triangle
// U+25E3 and U+1FB3C, which lies beyond U+FFFF, light the cell's lower left
// corner and leave the upper right one dark, so they come from this font
// rather than from a substitute.
void CheckSmoothMosaicsFillTheirCorner(int pointSize) {
  wxMemoryDC dc;
  dc.SetFont(TeletextFont(pointSize));
  wxCoord cw = 0, ch = 0;
  dc.GetTextExtent("A", &cw, &ch);
  for (char32_t c : {U'\u25E3', U'\U0001FB3C'}) {
    const wxImage image = DrawnWhiteOnBlack(dc, Text(std::u32string(1, c)), wxSize(cw, ch), 0);
    char what[64];
    std::snprintf(what, sizeof what, "U+%04X at %d pt", static_cast<unsigned>(c), pointSize);
    Expect(image.GetRed(1, ch - 2) == 255, std::string(what) + " lights the lower left corner");
    Expect(image.GetRed(cw - 2, 1) == 0, std::string(what) + " leaves the upper right corner dark");
  }
}

int RunChecks(const wxString& fontFile) {
  wxMemoryDC dc;
  wxBitmap canvas(16, 16, 24);
  dc.SelectObject(canvas);

  // What the toolkit substitutes for a face it does not have.
  dc.SetFont(TeletextFont(40, "wxmiv no such face"));
  wxSize substitute = dc.GetTextExtent(kMeasureText);

  Expect(wxFont::AddPrivateFont(fontFile), "the font file loads: " + fontFile.ToStdString());

  dc.SetFont(TeletextFont(40));
  wxSize own = dc.GetTextExtent(kMeasureText);
  Expect(own != substitute, "the face is the built font, not a substitute");
  // The cell is 12 x 20 half-dots: 0.6 as wide as high.
  double ratio = own.GetHeight() > 0 ? (own.GetWidth() / 40.0) / own.GetHeight() : 0;
  Expect(ratio > 0.57 && ratio < 0.63, "the cell has the font's proportions (" + std::to_string(ratio) + ")");

  std::printf("point size: cell width x height in pixels\n");
  for (int size = kMinPointSize; size <= kMaxPointSize; ++size) {
    CheckSize(dc, size);
    wxSize cell = dc.GetTextExtent("A");
    std::printf("%2d: %dx%d%s", size, cell.GetWidth(), cell.GetHeight(), size % 8 == 7 ? "\n" : "  ");
  }
  std::printf("\n");
  dc.SelectObject(wxNullBitmap);

  for (int size : {8, 10, 13, 17, 24, 37, 50, 99}) CheckBlockCoversCell(size);
  for (int size : {10, 24, 50}) CheckSmoothMosaicsFillTheirCorner(size);
  return g_failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: font_cell_grid_check FONT.ttf\n");
    return 2;
  }
  // The toolkit takes the application object and deletes it in wxEntryCleanup.
  wxApp::SetInstance(new wxApp());
  int toolkitArgc = 1;
  if (!wxEntryStart(toolkitArgc, argv)) {
    std::fprintf(stderr, "font_cell_grid_check: the toolkit does not start (no display?)\n");
    return 2;
  }
  wxInitAllImageHandlers();
  int failures = RunChecks(wxString::FromUTF8(argv[1]));
  wxEntryCleanup();
  std::printf("%d passed, %d failed\n", g_checks - failures, failures);
  return failures == 0 ? 0 : 1;
}
