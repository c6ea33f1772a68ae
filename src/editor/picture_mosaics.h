// SPDX-License-Identifier: GPL-3.0-or-later
// A picture turned into the mosaics of a rectangle of cells: scaled into
// its sextants (two across and three down a cell), its colours brought to
// those that a teletext row can show, with the mosaic colour codes where the
// colour changes.
//
// A row is a run of cells, each a mosaic of a foreground and a background
// colour or a spacing attribute: every change of colour costs the cell that
// holds its code. The first cell of each row of the area takes its first
// mosaic colour, so the picture covers the area's other cells; a whole page
// below the header is 78 x 72 sextants. With Hold Mosaics in force an
// attribute's cell shows the mosaic before it (in the colours before a
// colour code) instead of a gap.
//
// Each row is chosen whole, by the least error (see picture_mosaics.cpp for
// the cost model): the colours, where to change them, whether and where
// hold comes on and, with row backgrounds, New Background and Black
// Background, so that a row can have a background colour of its own.
// Threshold gives each sextant the nearer of its cell's two colours;
// error diffusion spreads what each sextant misses over its neighbours
// (Floyd-Steinberg), across the rows too.
//
// Where the area ends before the row does, its last cells put back the
// colours, mode and background in force there before, so that the rest of
// the row shows as it did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/mosaic_operations.h"

class TTXPage;

// The picture's pixels, 0x00RRGGBB, width x height row by row (the layout
// of raster/pixel.h); not owned.
struct PicturePixels {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

enum class PictureDithering { ErrorDiffusion, Threshold };

struct PictureOptions {
  PictureDithering dithering = PictureDithering::ErrorDiffusion;
  // Threshold: the level (0-255) that becomes the middle between dark and
  // light before each sextant takes the nearer of its cell's two colours;
  // of a black and white picture, the grey above which a sextant is lit.
  int threshold = 128;
  // Rows may take a background colour of their own and change it.
  bool rowBackgrounds = false;
  bool separated = false;
};

constexpr int kDefaultPictureThreshold = 128;

// The cells a picture becomes: for each row of `area`, top down, the codes
// of the area's columns.
struct PictureCells {
  CellArea area;
  std::vector<std::string> rows;
};

// Where a picture of width x height pixels lies in an area of `columns` x
// `rows` cells once fitted: its left and top edges and its size in
// sextants from the area's top left corner. The sextants have the shape of
// the font's cells (12 x 20 pixels).
struct PictureFit {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};
PictureFit FitPicture(int width, int height, int columns, int rows);

// The cells of `page`'s rows within `area` (rows 0-24, columns 0-40, the
// end exclusive) with `picture` in them, as `options` say, fitted into the
// area's sextants with its shape kept and centred, black around it. False,
// with `problem` saying why, for an empty picture or an area too small for
// the codes a row needs.
bool ConvertPicture(const PicturePixels& picture, const TTXPage& page, CellArea area,
                    const PictureOptions& options, PictureCells& out, std::string& problem);

// Writes the cells into `page`, recording each change in the undo history
// (within the caller's step). True when a cell changed.
bool WritePictureCells(TTXPage& page, const PictureCells& cells);
