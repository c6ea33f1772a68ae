// SPDX-License-Identifier: GPL-3.0-or-later
// Reading page files into pages: the reader of each format, and the loading
// that tries them all.
#pragma once

#include <memory>
#include <string>

class T42Stream;
class TTXPage;

// Loads the page file at `filename`; `shortname` is its name without the
// folder. Every reader is tried in turn, whatever the name: TTI, T42, VTX,
// VTP, EP1, TTX and raw dumps. The page's IsLoaded tells whether one
// recognised the file, and GetLoadOutcome how it read it (or that the path
// was refused unopened, not being a regular file). A file that no reader
// takes gives a placeholder page: "Unable to load file" in row 1, the short
// name in row 3, and the file name "Unable to load page".
std::unique_ptr<TTXPage> LoadPageFile(const std::string& filename, const std::string& shortname);

// The readers. Each fills `page`, a first subpage with the defaults (which
// links the further subpages it reads), and returns true when it recognised
// and read the file.
bool LoadTTI(TTXPage& page, const std::string& filename);
bool LoadVTX(TTXPage& page, const std::string& filename);
bool LoadVTP(TTXPage& page, const std::string& filename);
bool LoadEP1(TTXPage& page, const std::string& filename);
bool LoadTTX(TTXPage& page, const std::string& filename);
// A packet stream: its first page number.
bool LoadT42(TTXPage& page, const std::string& filename);
// Makes `page` the carousel of `magazinePage` (mpp) of a stream already read
// from `filename`, as loading the stream would.
bool LoadStreamPage(TTXPage& page, const T42Stream& stream, int magazinePage, const std::string& filename,
                    const std::string& shortname);
