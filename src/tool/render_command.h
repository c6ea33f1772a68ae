// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool render: a subpage as a PNG picture, or as a GIF or APNG that
// flashes as the page does, every subpage as numbered pictures, or the whole
// carousel as one animation, with the glyphs and decisions of the editor's window.
#pragma once

#include <ostream>

#include "tool/tool_commands.h"

// render FILE OUT [SUBPAGE] [--scale N] [--level 1|1.5|2.5|3.5] [--reveal]
// [--all | --carousel]:
// OUT ending in .png is a still picture with every flash in its on phase,
// in .gif or .apng an animation of the flash phases (one frame for a steady
// page). With --all, or a %d in OUT, every subpage is written, each under
// its number (PictureNames), and the names go to `out`; with --carousel OUT
// is one animation of the carousel (.gif a GIF, .png or .apng an APNG).
// Cells are 12N x 20N pixels at scale N (1 to 8).
int RunRender(const ToolArguments& args, std::ostream& out, std::ostream& err);
