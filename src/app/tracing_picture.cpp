// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracing_picture.h"

#include <algorithm>
#include <utility>

#include "editor/picture_mosaics.h"
#include "page/page_geometry.h"

namespace {

// Pixels are 0x00RRGGBB: a set top byte marks a pixel that the picture does not reach.
constexpr Pixel kNoPicture = 0xFF000000u;

}  // namespace

void TracingPicture::Set(DecodedPicture picture) {
  // Both caches were made from the old picture. Under makes them again when it is next called, so
  // nothing is computed here.
  m_Picture = std::move(picture);
  m_ScaledValid = false;
  m_OutValid = false;
}

void TracingPicture::SetOpacity(int percent) {
  m_Opacity = std::clamp(percent, 0, 100);
  // The opacity is already worked into the colours of m_Scaled, so a new one needs the picture
  // scaled again, not just composed again.
  m_ScaledValid = false;
  m_OutValid = false;
}

void TracingPicture::Scale(const PageRaster& raster, int cellWidth, int cellHeight) {
  // Starting from kNoPicture everywhere lets the code below skip what lies outside the picture,
  // and makes the early return leave a complete layer that shows nothing.
  m_Scaled.assign(static_cast<std::size_t>(raster.Width()) * raster.Height(), kNoPicture);
  // In sextants from the top left corner of row 1, as the import fits it.
  const PictureFit fit = FitPicture(m_Picture.width, m_Picture.height, kColumns, kDisplayRows - 1);
  if (fit.width <= 0 || fit.height <= 0) return;
  // A cell is two sextants wide and three high. The sizes are fractions because a cell's height
  // need not divide by three: 20 pixels give 6.67.
  const double sextantWidth = cellWidth / 2.0;
  const double sextantHeight = cellHeight / 3.0;
  const double left = raster.OriginX() + fit.left * sextantWidth;
  // The added cell height skips row 0.
  const double top = raster.OriginY() + cellHeight + fit.top * sextantHeight;
  const double width = fit.width * sextantWidth;
  const double height = fit.height * sextantHeight;
  // The nearest pixel of the picture for each column and row of the area.
  std::vector<int> columns(static_cast<std::size_t>(raster.Width()), -1);
  for (int x = 0; x < raster.Width(); ++x) {
    // Samples at the pixel's centre. With left 10, width 20 and a picture 40 pixels wide, x = 10
    // gives u = 0.025 and column 1, and x = 29 gives 0.975 and column 39; x = 30 falls outside and
    // keeps -1.
    const double u = (x + 0.5 - left) / width;
    if (u >= 0 && u < 1)
      columns[static_cast<std::size_t>(x)] =
          std::min(static_cast<int>(u * m_Picture.width), m_Picture.width - 1);
  }
  const unsigned opacity = static_cast<unsigned>(m_Opacity);
  for (int y = 0; y < raster.Height(); ++y) {
    const double v = (y + 0.5 - top) / height;
    if (v < 0 || v >= 1) continue;
    const int row = std::min(static_cast<int>(v * m_Picture.height), m_Picture.height - 1);
    const Pixel* source = &m_Picture.pixels[static_cast<std::size_t>(row) * m_Picture.width];
    Pixel* target = &m_Scaled[static_cast<std::size_t>(y) * raster.Width()];
    for (int x = 0; x < raster.Width(); ++x) {
      const int column = columns[static_cast<std::size_t>(x)];
      if (column < 0) continue;
      const Pixel p = source[column];
      // Fades towards black, rounding to nearest: 255 at 50 percent gives (12750 + 50) / 100 =
      // 128. The top byte stays clear, so even a black picture pixel differs from kNoPicture.
      const auto faded = [opacity](unsigned value) { return (value * opacity + 50) / 100; };
      target[x] = (faded(RedOf(p)) << 16) | (faded(GreenOf(p)) << 8) | faded(BlueOf(p));
    }
  }
}

const Pixel* TracingPicture::Under(const PageRaster& raster, int cellWidth, int cellHeight,
                                   bool rasterChanged) {
  // The caller gets a pointer into the raster here, and into m_Out otherwise; the latter's
  // contents change with a later call that composes again.
  if (Empty()) return raster.Data();
  const Geometry geometry{raster.Width(), raster.Height(),  cellWidth,
                          cellHeight,     raster.OriginX(), raster.OriginY()};
  if (!m_ScaledValid || geometry != m_Geometry) {
    m_Geometry = geometry;
    Scale(raster, cellWidth, cellHeight);
    m_ScaledValid = true;
    m_OutValid = false;
  }
  // Needs an honest `rasterChanged`: new page pixels at the same geometry are not noticed here.
  if (m_OutValid && !rasterChanged) return m_Out.data();
  const std::size_t count = m_Scaled.size();
  m_Out.resize(count);
  const Pixel* page = raster.Data();
  for (std::size_t i = 0; i < count; ++i) {
    // Just exact black lets the picture through; any other page colour covers it.
    m_Out[i] = page[i] == 0 && m_Scaled[i] != kNoPicture ? m_Scaled[i] : page[i];
  }
  m_OutValid = true;
  return m_Out.data();
}
