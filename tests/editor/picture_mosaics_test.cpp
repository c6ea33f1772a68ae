// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures converted into mosaics, judged by what the display then shows:
// the colours of each sextant, no gap where a row changes colour, row
// backgrounds, the shades of error diffusion, the picture's shape, the rest
// of a row after a selection, the refusals; and the session's import as one
// undo step with a preview that changes nothing.
#include "editor/picture_mosaics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/page_render_model.h"
#include "editor/editor_session.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

constexpr std::uint8_t kRed = 1;
constexpr std::uint8_t kGreen = 2;
constexpr std::uint8_t kBlue = 4;

// A picture of width x height pixels, each the colour `colourAt` gives.
struct Picture {
  Picture(int w, int h, const std::function<std::uint32_t(int, int)>& colourAt) : width(w), height(h) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels.push_back(colourAt(x, y));
    }
  }
  PicturePixels Pixels() const { return {pixels.data(), width, height}; }
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

Picture Solid(std::uint32_t colour) {
  // The shape of rows 1-24 without their first column: it fills them.
  return Picture(702, 720, [colour](int, int) { return colour; });
}

PictureOptions Options(PictureDithering dithering, bool backgrounds = false, bool separated = false) {
  PictureOptions options;
  options.dithering = dithering;
  options.rowBackgrounds = backgrounds;
  options.separated = separated;
  return options;
}

const CellArea kWholePage{{0, 1}, {kColumns, kDisplayRows}};

// Converts into `page` and writes the cells; the conversion must succeed.
void Convert(TTXPage& page, const Picture& picture, const PictureOptions& options,
             CellArea area = kWholePage) {
  PictureCells cells;
  std::string problem;
  ASSERT_TRUE(ConvertPicture(picture.Pixels(), page, area, options, cells, problem)) << problem;
  ASSERT_EQ(cells.rows.size(), static_cast<std::size_t>(area.end.y - area.first.y));
  WritePictureCells(page, cells);
}

DecidedPage Decide(const TTXPage& page) {
  DecidedPage decided;
  RenderView view;
  view.cursor = {0, 0};
  DecidePage(page, view, decided);
  return decided;
}

// The colour that sextant `s` of cell (column, row) shows.
std::uint8_t Shown(const DecidedPage& decided, int column, int row, int s) {
  const DecidedCell& cell = decided.cells[row][column];
  if (cell.shape == CellShape::Mosaic && cell.PartLit(s)) return cell.InkColour(true);
  return cell.background;
}

// The share of the sextants of rows `top` to `bottom` (columns 1-39) that show `colour`.
double ShareShowing(const DecidedPage& decided, std::uint8_t colour, int top, int bottom) {
  int count = 0;
  int all = 0;
  for (int row = top; row < bottom; ++row) {
    for (int column = 1; column < kColumns; ++column) {
      for (int s = 0; s < kSextants; ++s, ++all) count += Shown(decided, column, row, s) == colour ? 1 : 0;
    }
  }
  return static_cast<double>(count) / all;
}

std::string Cells(const TTXPage& page, int row) {
  const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
  std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
  cells.resize(kColumns, ' ');
  return cells;
}

TEST(PictureMosaicsTest, AColourOfThePaletteFillsEverySextantBesideTheFirstCode) {
  const struct {
    std::uint32_t pixel;
    std::uint8_t colour;
  } colours[] = {{0xFF0000, 1}, {0x00FF00, 2}, {0xFFFF00, 3}, {0x0000FF, 4},
                 {0xFF00FF, 5}, {0x00FFFF, 6}, {0xFFFFFF, 7}};
  for (const PictureDithering dithering : {PictureDithering::Threshold, PictureDithering::ErrorDiffusion}) {
    for (const auto& c : colours) {
      SCOPED_TRACE(testing::Message() << "colour " << int{c.colour} << " threshold "
                                      << (dithering == PictureDithering::Threshold));
      TTXPage page;
      Convert(page, Solid(c.pixel), Options(dithering));
      const DecidedPage decided = Decide(page);
      EXPECT_EQ(ShareShowing(decided, c.colour, 1, kDisplayRows), 1.0);
      for (int row = 1; row < kDisplayRows; ++row) EXPECT_TRUE(IsMosaicColour(Cells(page, row)[0])) << row;
      // The header row is not the picture's.
      EXPECT_EQ(page.FindRow(0), nullptr);
    }
  }
}

// Where the colour changes in a row, hold keeps the code's cell showing the
// mosaic before it: no column of black between the two colours.
TEST(PictureMosaicsTest, AChangeOfColourInARowLeavesNoGap) {
  // The change falls between cells 19 and 20.
  const Picture halves(702, 720, [](int x, int) { return x < 342 ? 0xFF0000u : 0x00FF00u; });
  for (const PictureDithering dithering : {PictureDithering::Threshold, PictureDithering::ErrorDiffusion}) {
    TTXPage page;
    Convert(page, halves, Options(dithering));
    const DecidedPage decided = Decide(page);
    for (int row = 1; row < kDisplayRows; ++row) {
      for (int column = 1; column < kColumns; ++column) {
        for (int s = 0; s < kSextants; ++s) {
          const std::uint8_t shown = Shown(decided, column, row, s);
          ASSERT_TRUE(shown == kRed || shown == kGreen) << "row " << row << " column " << column;
        }
      }
      const std::string cells = Cells(page, row);
      EXPECT_NE(cells.find(kHoldMosaics), std::string::npos) << row;
      // Red on the left half, green on the right, with the change at the middle.
      EXPECT_EQ(Shown(decided, 10, row, 0), kRed);
      EXPECT_EQ(Shown(decided, 30, row, 0), kGreen);
      const std::size_t change = cells.find(kMosaicGreen);
      ASSERT_NE(change, std::string::npos);
      EXPECT_GE(change, 19u);
      EXPECT_LE(change, 22u);
    }
  }
}

TEST(PictureMosaicsTest, RowBackgroundsGiveRowsABackgroundColourOfTheirOwn) {
  // Thin white stripes on blue: every row needs both colours.
  const Picture stripes(702, 720, [](int x, int) { return x % 90 < 18 ? 0xFFFFFFu : 0x0000FFu; });
  const auto blueBackgrounds = [](const DecidedPage& decided, int row) {
    int count = 0;
    for (int column = 1; column < kColumns; ++column)
      count += decided.cells[row][column].background == kBlue ? 1 : 0;
    return count;
  };
  TTXPage withBackgrounds;
  Convert(withBackgrounds, stripes, Options(PictureDithering::Threshold, true));
  const DecidedPage decided = Decide(withBackgrounds);
  for (int row = 1; row < kDisplayRows; ++row) {
    EXPECT_NE(Cells(withBackgrounds, row).find(kNewBackground), std::string::npos) << row;
    EXPECT_GT(blueBackgrounds(decided, row), 30) << row;
  }
  EXPECT_GT(ShareShowing(decided, 7, 1, kDisplayRows), 0.1);
  EXPECT_GT(ShareShowing(decided, kBlue, 1, kDisplayRows), 0.6);
  // Without them the background stays black, and the blue is drawn.
  TTXPage without;
  Convert(without, stripes, Options(PictureDithering::Threshold, false));
  const DecidedPage black = Decide(without);
  for (int row = 1; row < kDisplayRows; ++row) {
    EXPECT_EQ(Cells(without, row).find(kNewBackground), std::string::npos) << row;
    EXPECT_EQ(blueBackgrounds(black, row), 0) << row;
  }
  EXPECT_GT(ShareShowing(black, kBlue, 1, kDisplayRows), 0.5);
}

// Error diffusion keeps a grey's shade in the share of white sextants;
// threshold lights all or nothing by the threshold.
TEST(PictureMosaicsTest, ErrorDiffusionKeepsShadesAndThresholdCutsThem) {
  for (const int level : {64, 128, 192}) {
    TTXPage page;
    const auto grey = static_cast<std::uint32_t>(level * 0x010101);
    Convert(page, Solid(grey), Options(PictureDithering::ErrorDiffusion));
    const double white = ShareShowing(Decide(page), 7, 1, kDisplayRows);
    EXPECT_NEAR(white, level / 255.0, 0.07) << "grey " << level;
  }
  const struct {
    int level;
    int threshold;
    double white;
  } cuts[] = {{100, 128, 0.0}, {160, 128, 1.0}, {100, 30, 1.0}, {200, 240, 0.0}};
  for (const auto& cut : cuts) {
    TTXPage page;
    PictureOptions options = Options(PictureDithering::Threshold);
    options.threshold = cut.threshold;
    Convert(page, Solid(static_cast<std::uint32_t>(cut.level * 0x010101)), options);
    EXPECT_EQ(ShareShowing(Decide(page), 7, 1, kDisplayRows), cut.white)
        << "grey " << cut.level << " threshold " << cut.threshold;
  }
}

TEST(PictureMosaicsTest, APictureKeepsItsShapeInTheMiddleOfTheArea) {
  // Four times as wide as high: 78 sextants across, 17.55 down, rows 10-15.
  const PictureFit fit = FitPicture(400, 100, kColumns, kDisplayRows - 1);
  EXPECT_FLOAT_EQ(fit.left, 2);
  EXPECT_FLOAT_EQ(fit.width, 78);
  EXPECT_NEAR(fit.height, 17.55, 0.01);
  EXPECT_NEAR(fit.top, (72 - 17.55) / 2, 0.01);
  TTXPage page;
  Convert(page, Picture(400, 100, [](int, int) { return 0xFFFFFFu; }),
          Options(PictureDithering::ErrorDiffusion));
  const DecidedPage decided = Decide(page);
  EXPECT_EQ(ShareShowing(decided, 7, 1, 10), 0.0);
  EXPECT_EQ(ShareShowing(decided, 7, 11, 15), 1.0);
  EXPECT_EQ(ShareShowing(decided, 7, 16, kDisplayRows), 0.0);
  // A tall one stands in the middle of the columns.
  const PictureFit tall = FitPicture(100, 400, kColumns, kDisplayRows - 1);
  EXPECT_FLOAT_EQ(tall.height, 72);
  EXPECT_NEAR(tall.left, 2 + (78 - 72 * 0.25 / 0.9) / 2, 0.01);
}

// Cells after the area show what they showed before: the conversion's last
// cells put back the colours, the mode, hold and the background there.
TEST(PictureMosaicsTest, ASelectionKeepsWhatTheRestOfItsRowsShow) {
  const std::vector<std::string> rows = {
      std::string("\x03Yellow text that runs past the area"),
      std::string("\x04\x1d\x07White on blue after the area, far on"),
      std::string(
          "\x12\x1e\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x11\x7f\x7f"),
      std::string(
          "\x15\x1a\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35\x35"),
      std::string(),
  };
  const Picture picture(200, 100,
                        [](int x, int y) { return ((x / 20 + y / 20) % 2) != 0 ? 0xFFFFFFu : 0xFF0000u; });
  const CellArea area{{3, 2}, {17, 2 + static_cast<int>(rows.size())}};
  for (const bool backgrounds : {false, true}) {
    for (const PictureDithering dithering : {PictureDithering::Threshold, PictureDithering::ErrorDiffusion}) {
      SCOPED_TRACE(testing::Message() << "backgrounds " << backgrounds << " threshold "
                                      << (dithering == PictureDithering::Threshold));
      TTXPage page;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        page.GetRow(static_cast<unsigned int>(2 + r))->SetCells(rows[r]);
      }
      const DecidedPage before = Decide(page);
      std::vector<std::string> original;
      for (int row = 0; row < kDisplayRows; ++row) original.push_back(Cells(page, row));
      Convert(page, picture, Options(dithering, backgrounds), area);
      const DecidedPage after = Decide(page);
      for (int row = 1; row < kDisplayRows; ++row) {
        const std::string cells = Cells(page, row);
        EXPECT_EQ(cells.substr(0, 3), original[static_cast<std::size_t>(row)].substr(0, 3)) << row;
        EXPECT_EQ(cells.substr(17), original[static_cast<std::size_t>(row)].substr(17)) << row;
        for (int column = 17; column < kColumns; ++column) {
          const DecidedCell& was = before.cells[row][column];
          const DecidedCell& is = after.cells[row][column];
          ASSERT_EQ(is.shape, was.shape) << "row " << row << " column " << column;
          EXPECT_EQ(is.foreground, was.foreground) << "row " << row << " column " << column;
          EXPECT_EQ(is.background, was.background) << "row " << row << " column " << column;
          EXPECT_EQ(is.sextants, was.sextants) << "row " << row << " column " << column;
          EXPECT_EQ(is.separated, was.separated) << "row " << row << " column " << column;
          EXPECT_EQ(is.character, was.character) << "row " << row << " column " << column;
        }
      }
      // The picture is in the area: red and white both show there.
      int red = 0;
      int white = 0;
      for (int row = 2; row < area.end.y; ++row) {
        for (int column = 4; column < 17; ++column) {
          for (int s = 0; s < kSextants; ++s) {
            red += Shown(after, column, row, s) == kRed ? 1 : 0;
            white += Shown(after, column, row, s) == 7 ? 1 : 0;
          }
        }
      }
      EXPECT_GT(red, 20);
      EXPECT_GT(white, 20);
    }
  }
}

TEST(PictureMosaicsTest, SeparatedMosaicsAreChosenAtEachRowsStart) {
  TTXPage page;
  Convert(page, Solid(0xFFFFFF), Options(PictureDithering::Threshold, false, true));
  const DecidedPage decided = Decide(page);
  for (int row = 1; row < kDisplayRows; ++row) {
    EXPECT_EQ(Cells(page, row)[0], kSeparatedMosaics) << row;
    EXPECT_TRUE(decided.cells[row][20].separated) << row;
    EXPECT_EQ(decided.cells[row][20].sextants, 0x3F) << row;
  }
}

TEST(PictureMosaicsTest, EmptyPicturesAndAreasTooSmallAreRefused) {
  TTXPage page;
  // Separated red mosaics: the area turns them contiguous, and must turn them back.
  page.GetRow(5)->SetCells("\x1a\x11\x7f\x7f\x7f\x7f\x7f\x7f");
  const Picture picture = Solid(0xFF0000);
  const struct {
    PicturePixels pixels;
    CellArea area;
    const char* problem;
  } cases[] = {
      {{nullptr, 0, 0}, kWholePage, "the picture has no pixels"},
      {{picture.pixels.data(), 0, 720}, kWholePage, "the picture has no pixels"},
      {picture.Pixels(),
       {{5, 3}, {6, 8}},
       "the area is too small for a picture: it needs two columns and a row"},
      {picture.Pixels(),
       {{5, 3}, {20, 3}},
       "the area is too small for a picture: it needs two columns and a row"},
      // Row 5's two cells take the contiguous code and the first colour: none is left for separated.
      {picture.Pixels(), {{2, 4}, {4, 6}}, "the area is too narrow for the colour codes of its rows"},
  };
  for (const auto& c : cases) {
    PictureCells cells;
    std::string problem;
    EXPECT_FALSE(
        ConvertPicture(c.pixels, page, c.area, Options(PictureDithering::Threshold, true), cells, problem));
    EXPECT_EQ(problem, c.problem);
    EXPECT_TRUE(cells.rows.empty());
  }
}

TEST(PictureMosaicsTest, TheSessionsImportIsOneUndoStepAndItsPreviewChangesNothing) {
  DiagCapture diag;
  EditorSession session;
  session.NewPage();
  const std::string header = Cells(session.Current(), 0);
  const Picture picture = Solid(0x0000FF);
  std::string problem;
  const std::unique_ptr<TTXPage> preview =
      session.PicturePreview(picture.Pixels(), Options(PictureDithering::Threshold), false, problem);
  ASSERT_NE(preview, nullptr) << problem;
  EXPECT_EQ(Cells(*preview, 10)[0], kMosaicBlue);
  EXPECT_EQ(Cells(*preview, 0), header);
  EXPECT_EQ(Cells(session.Current(), 10), std::string(kColumns, ' '));
  EXPECT_FALSE(session.IsModified());
  EXPECT_FALSE(session.CanUndo());

  ASSERT_TRUE(session.ImportPicture(picture.Pixels(), Options(PictureDithering::Threshold), false, problem));
  for (int row = 1; row < kDisplayRows; ++row)
    EXPECT_EQ(Cells(session.Current(), row), Cells(*preview, row)) << row;
  EXPECT_TRUE(session.IsModified());
  session.Undo();
  EXPECT_FALSE(session.CanUndo());
  for (int row = 1; row < kDisplayRows; ++row)
    EXPECT_EQ(Cells(session.Current(), row), std::string(kColumns, ' '));
  session.Redo();
  EXPECT_EQ(Cells(session.Current(), 24), Cells(*preview, 24));

  // The selection, kept off the header row; none, or one that refuses, changes nothing.
  session.SelectAll();
  const CellArea all = session.PictureArea(true);
  EXPECT_EQ(all.first.y, 1);
  EXPECT_EQ(all.end.y, kDisplayRows);
  session.PressAt(4, 6);
  session.DragTo(4, 9);
  session.EndDrag();
  EXPECT_EQ(session.PictureArea(false).first.x, 0);
  EXPECT_EQ(session.PictureArea(true).first.x, 4);
  EXPECT_EQ(session.PictureArea(true).end.x, 5);
  EXPECT_FALSE(session.ImportPicture(picture.Pixels(), Options(PictureDithering::Threshold), true, problem));
  EXPECT_NE(problem, "");
  session.Undo();
  EXPECT_FALSE(session.CanUndo());
}

}  // namespace
