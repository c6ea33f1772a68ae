// SPDX-License-Identifier: GPL-3.0-or-later
// Reading page files into carousels: the reader of each format, and the
// loading that tries them all.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class T42Stream;
class TTXCarousel;

// Loads the page file at `filename`; `shortname` is its name without the
// folder. Every reader is tried in turn, whatever the name, each on a fresh
// carousel, so that nothing a reader took in before it gave up reaches the
// page: TTI, T42, VTX, VTP, EP1, TTX and raw dumps. The carousel's IsLoaded
// tells whether one recognised the file, and GetLoadOutcome how it read it
// (or that the path was refused unopened, not being a regular file). The
// carousel holds the file's rows as they are. A file that no reader takes
// gives a placeholder page: "Unable to load file" in row 1, the short name in
// row 3, and the file name "Unable to load page".
std::unique_ptr<TTXCarousel> LoadPageFile(const std::string& filename, const std::string& shortname);

// The page as the editor opens it: LoadPageFile, and a page file (not a
// packet stream) that gives its first subpage no row 3 shows the file's
// short name there.
std::unique_ptr<TTXCarousel> LoadPageForEditing(const std::string& filename, const std::string& shortname);

// The readers. Each fills `carousel`, a new one with the file's names, and
// returns true when it recognised and read the file.
bool LoadTTI(TTXCarousel& carousel, const std::string& filename);
bool LoadVTX(TTXCarousel& carousel, const std::string& filename);
bool LoadVTP(TTXCarousel& carousel, const std::string& filename);
bool LoadEP1(TTXCarousel& carousel, const std::string& filename);
bool LoadTTX(TTXCarousel& carousel, const std::string& filename);
// A packet stream: its first page number.
bool LoadT42(TTXCarousel& carousel, const std::string& filename);
// Makes `carousel` (a new one) the carousel of `magazinePage` (mpp) of a
// stream already read from `filename`, as loading the stream would.
bool LoadStreamPage(TTXCarousel& carousel, const T42Stream& stream, int magazinePage,
                    const std::string& filename, const std::string& shortname);
// The same for a caller that goes through the pages of the stream, which
// holds `pageCount` page numbers (the size of its Pages()): they are then
// not counted again for every page.
bool LoadStreamPage(TTXCarousel& carousel, const T42Stream& stream, int magazinePage, std::size_t pageCount,
                    const std::string& filename, const std::string& shortname);
