// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool render: a subpage as a PNG picture, or as a GIF that flashes
// as the page does, with the glyphs and decisions of the editor's window.
#pragma once

#include <ostream>

#include "tool/tool_commands.h"

// render FILE OUT [SUBPAGE] [--scale N] [--level 1|1.5|2.5|3.5] [--reveal]:
// OUT ending in .png is a still picture with every flash in its on phase,
// in .gif an animation of the flash phases (one frame for a steady page).
// Cells are 12N x 20N pixels at scale N (1 to 8).
int RunRender(const ToolArguments& args, std::ostream& out, std::ostream& err);
