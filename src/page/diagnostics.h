// SPDX-License-Identifier: GPL-3.0-or-later
// Where the library writes its diagnostic lines. The editor leaves them on
// standard output; command-line tools send them elsewhere to keep their own
// output clean.
#pragma once

#include <ostream>

// The stream that diagnostic lines go to; standard output unless redirected.
std::ostream& Diag();

// Sends diagnostic lines to `stream` from now on; nullptr restores standard output.
void SetDiagStream(std::ostream* stream);
