// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/diagnostics.h"

#include <iostream>

namespace {
// Not owned: a stream set here must outlive the Diag calls that use it.
std::ostream* g_diagStream = nullptr;
}

std::ostream& Diag() { return g_diagStream != nullptr ? *g_diagStream : std::cout; }

void SetDiagStream(std::ostream* stream) { g_diagStream = stream; }
