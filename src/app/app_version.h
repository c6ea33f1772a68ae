// SPDX-License-Identifier: GPL-3.0-or-later
// The program's version and the page it opens when none is named.
#pragma once

#include "wxmiv_version.h"

// The page opened at start when the command line names none.
constexpr const char* kDefaultPageName = "BBC100.tti";
