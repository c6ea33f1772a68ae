// SPDX-License-Identifier: GPL-3.0-or-later
// Where the library writes its diagnostic lines. The editor leaves them on
// standard output; command-line tools keep them out of their own output,
// and drop them unless asked for them.
#pragma once

#include <ostream>

// The stream that diagnostic lines go to; standard output unless redirected.
std::ostream& Diag();

// Sends diagnostic lines to `stream` from now on; nullptr restores standard output.
void SetDiagStream(std::ostream* stream);

// Drops every diagnostic line from now on: writing one then costs no more
// than the test of a stream's state.
void DiscardDiagnostics();
