// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool show: a subpage drawn in a terminal, from the same display
// decisions as the editor window.
#pragma once

#include <ostream>

#include "tool/tool_commands.h"

// show FILE [SUBPAGE] [--level 1|1.5|2.5|3.5] [--reveal] [--plain] [--json]:
// 24-bit colours, mosaics as sextant block characters, flash as blink,
// double-height rows as DEC double-height lines, the header filled with the
// local time now. The level is the highest the carousel's packets use unless
// --level gives one. Concealed text stays hidden unless --reveal; --plain
// prints the characters only; --json every cell as decided.
int RunShow(const ToolArguments& args, std::ostream& out, std::ostream& err);
