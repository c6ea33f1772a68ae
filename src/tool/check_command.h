// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool check: the problems that a receiver or an inserter would have
// with a page file, one line each, for scripts.
#pragma once

#include <ostream>

#include "tool/tool_commands.h"

// The status of a check that found problems (errors or warnings).
constexpr int kExitProblemsFound = 3;

// check FILE: one line on `out` for each finding (editor/broadcast_check.h),
// the counts on `err`; 0 when nothing was found, kExitProblemsFound when
// something was, 2 when the file could not be read as a page.
int RunCheck(const ToolArguments& args, std::ostream& out, std::ostream& err);
