// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/page_load_outcome.h"

// Returns string literals, which the caller may keep and must not free.
const char* PageFileFormatName(PageFileFormat format) {
  switch (format) {
    case PageFileFormat::TTI: return "tti";
    case PageFileFormat::VTX: return "vtx";
    case PageFileFormat::VTP: return "vtp";
    case PageFileFormat::EP1: return "ep1";
    case PageFileFormat::TTX: return "ttx";
    case PageFileFormat::RawDump: return "raw";
    case PageFileFormat::T42: return "t42";
    // Leaves the switch for the return below, which also serves a value that is no enumerator.
    case PageFileFormat::None: break;
  }
  return "none";
}

// As above, None and unlisted values both come out as "none".
const char* LoadCutName(LoadCut cut) {
  switch (cut) {
    case LoadCut::Subpages: return "subpages";
    case LoadCut::FileSize: return "file_size";
    case LoadCut::LineLength: return "line_length";
    case LoadCut::StreamEnd: return "stream_end";
    case LoadCut::None: break;
  }
  return "none";
}
