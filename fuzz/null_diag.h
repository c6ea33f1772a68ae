// SPDX-License-Identifier: GPL-3.0-or-later
// Diagnostic lines are dropped while fuzzing: a VTX file alone writes two
// thousand bytes of them on every run.
#pragma once

#include <ostream>

#include "page/diagnostics.h"

inline void SilenceDiag() {
  // A stream without a buffer is always bad and writes nothing.
  static std::ostream nowhere(nullptr);
  SetDiagStream(&nowhere);
}
