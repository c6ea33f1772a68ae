// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool show: a subpage drawn in a terminal, from the same display
// decisions as the editor window.
#pragma once

#include <ostream>

#include "tool/tool_commands.h"

// show FILE [SUBPAGE] [--reveal] [--plain]: 24-bit colours, mosaics as
// sextant block characters, flash as blink, double-height rows as DEC
// double-height lines, the header filled with the local time now. Concealed
// text stays hidden unless --reveal; --plain prints the characters only.
int RunShow(const ToolArguments& args, std::ostream& out, std::ostream& err);
