// SPDX-License-Identifier: GPL-3.0-or-later
// Colours of cells set by X/26 colour triplets alone: the cells of an area
// take a colour of the whole palette, the cells after it on each row keep
// the colours they had, and no cell of the row changes.
#pragma once

#include <vector>

#include "display/page_render_model.h"
#include "editor/mosaic_operations.h"
#include "page/ttx_packet.h"

class TTXPage;

// The packets that give the cells of `area` on rows 1 to 24 of `page` the
// foreground (or with `background` the background) colour `colour`, as
// the display decides the page at Level 2.5 for `view`. Colour triplets go
// where the cells' colour is not yet the one asked for, from the area's first
// column (spacing attributes in the area and triplets already there
// included), and after the area where the colour is not what it was. False
// when nothing has to change, or when the triplets do not fit the packets.
bool ColourCellsByTriplets(const TTXPage& page, const RenderView& view, CellArea area, bool background,
                           int colour, std::vector<TTXPacket>& packets);
