// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command line, read with the toolkit's parser before the
// toolkit opens a display, so that --help and --version need none.
#pragma once

#include <wx/arrstr.h>

#include <ostream>

struct EditorCommandLine {
  // Open the windows; otherwise the program ends at once with `status`.
  bool run = false;
  int status = 0;
  // The page files named, in their order; none: the start-up page.
  wxArrayString files;
};

// Reads argv. --help writes the usage to `out`, --version the version; an
// unknown option or a missing value writes the parser's message and the
// usage to `err` and ends with status 1. --display is left in argv for the
// toolkit, which opens that display.
EditorCommandLine ParseEditorCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);
