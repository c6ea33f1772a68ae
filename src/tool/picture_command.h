// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool picture: a PNG, JPEG or GIF picture converted into the mosaics
// of a page, as the editor's File > Import picture converts it.
#pragma once

#include <ostream>

#include "tool/tool_commands.h"

// picture IN OUT [--dither | --threshold N] [--background] [--separated]
// [--into PAGE] [--area COLUMN,ROW,WIDTH,HEIGHT]: the picture IN in rows
// 1-24 of a new page, or in the cells of the area of PAGE's first subpage,
// written as OUT (TTI, or .t42 and .ep1 by its extension).
int RunPicture(const ToolArguments& args, std::ostream& out, std::ostream& err);
