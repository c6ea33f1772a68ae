// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks measure the work, not the writing of diagnostic lines.
#pragma once

#include "page/diagnostics.h"

// Drops the library's diagnostic lines from now on.
inline void SilenceDiagnostics() { DiscardDiagnostics(); }
