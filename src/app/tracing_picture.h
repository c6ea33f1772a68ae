// SPDX-License-Identifier: GPL-3.0-or-later
// A picture shown under the page as a guide for drawing over it: where the
// page's pixels are black, the picture shows through at its opacity. It lies
// where File > Import picture would put it on the whole page (rows 1-24,
// fitted with its shape kept), so that what is traced lines up with an
// import of the same picture. It belongs to the window: it is never part of
// the page, nor saved with it.
#pragma once

#include <vector>

#include "raster/page_raster.h"
#include "raster/picture_reader.h"

class TracingPicture {
 public:
  // Shows `picture` from now on; an empty one shows none.
  void Set(DecodedPicture picture);
  void Clear() { Set(DecodedPicture()); }
  bool Empty() const { return m_Picture.pixels.empty(); }
  // Of the picture's own colours: 0 to 100 percent.
  void SetOpacity(int percent);
  int Opacity() const { return m_Opacity; }

  // The pixels of `raster`, composed with cells of cellWidth x cellHeight,
  // with the picture under their black; the raster's own pixels when there
  // is no picture. With `rasterChanged` false the raster holds what it held
  // at the last call, whose result stands while nothing else changed.
  const Pixel* Under(const PageRaster& raster, int cellWidth, int cellHeight, bool rasterChanged);

 private:
  // The picture as it lies over the raster's area, at its opacity.
  void Scale(const PageRaster& raster, int cellWidth, int cellHeight);

  DecodedPicture m_Picture;
  int m_Opacity = 50;
  // What the scaled picture was made for; a change makes it again.
  struct Geometry {
    int width = 0;
    int height = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int originX = 0;
    int originY = 0;
    bool operator!=(const Geometry& other) const {
      return width != other.width || height != other.height || cellWidth != other.cellWidth ||
             cellHeight != other.cellHeight || originX != other.originX || originY != other.originY;
    }
  };
  Geometry m_Geometry;
  bool m_ScaledValid = false;
  bool m_OutValid = false;
  // Pixels of the area where the picture lies (kNoPicture elsewhere).
  std::vector<Pixel> m_Scaled;
  std::vector<Pixel> m_Out;
};
