// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/diagnostics.h"

#include <iostream>

namespace {
std::ostream* g_diagStream = nullptr;

// A stream without a buffer is always in a failed state: every output
// operation on it returns at once.
std::ostream& DiscardingStream() {
  static std::ostream discarding(nullptr);
  return discarding;
}
}  // namespace

std::ostream& Diag() { return g_diagStream != nullptr ? *g_diagStream : std::cout; }

void SetDiagStream(std::ostream* stream) { g_diagStream = stream; }

void DiscardDiagnostics() { g_diagStream = &DiscardingStream(); }
