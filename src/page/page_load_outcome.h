// SPDX-License-Identifier: GPL-3.0-or-later
// How a page file was read: which reader took it, whether it was refused
// before anything was read, and whether a limit cut it short.
#pragma once

#include <string>

// The reader that recognised the file. RawDump: no format was recognised and
// the file's first 1000 bytes were taken as rows 0 to 24.
enum class PageFileFormat { None, TTI, VTX, VTP, EP1, TTX, RawDump, T42 };

// A limit that dropped part of a file.
enum class LoadCut {
  None,
  Subpages,    // more subpages than a carousel may hold
  FileSize,    // a file larger than the reader takes in
  LineLength,  // a text line longer than the reader keeps
  StreamEnd,   // a packet stream whose reading stopped where no page came for long
};

struct PageLoadOutcome {
  PageFileFormat format = PageFileFormat::None;
  // The path named something other than a regular file (a folder, a pipe, a
  // device): it was refused before it was opened, so a pipe cannot block.
  bool notRegularFile = false;
  LoadCut cut = LoadCut::None;
  // The file that was cut: saving over it would drop what was not read.
  std::string cutPath;
};

// "tti", "vtx", "vtp", "ep1", "ttx", "raw", "t42" (a packet stream), or "none".
const char* PageFileFormatName(PageFileFormat format);
// "subpages", "file_size", "line_length", "stream_end", or "none".
const char* LoadCutName(LoadCut cut);
