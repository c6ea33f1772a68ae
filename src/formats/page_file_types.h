// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of page file the editor writes, and writing a carousel as one.
#pragma once

#include <string>

class TTXCarousel;
class TTXPage;

enum class PageFileType { TTI, T42, EP1 };

// The type a file name asks for by its extension (".tti", ".t42", ".ep1",
// in any case); TTI for every other name.
PageFileType PageFileTypeForName(const std::string& path);
// True when the name ends in one of those three extensions.
bool HasPageFileExtension(const std::string& path);

struct PageFileWrite {
  bool written = false;
  // Why nothing was written, as a phrase: the file could not be written
  // (fileError) or the page cannot be written as this type.
  std::string problem;
  bool fileError = false;
  // The page's number is what the type cannot hold (StreamSendsPageNumber).
  bool pageNumberRefused = false;
  std::string note;  // what the user should know about what was written
};

// The carousel as the text of a TTI file saved as `filename`, its subpages
// with the subcodes of NumberedSubcodes (page/ttx_carousel.h).
std::string CarouselAsTti(const TTXCarousel& carousel, const std::string& filename);

// Writes the carousel as a TTI file to `filename`, which becomes its file
// name. The carousel then matches its file. On failure the old file is as it
// was, and `why` (when given) says why.
bool SavePage(TTXCarousel& carousel, const std::string& filename, std::string* why = nullptr);

// Writes the carousel as a file of `type`. As with SavePage, the path
// becomes the carousel's file name once the file is tried, and the carousel
// matches its file after a successful write.
PageFileWrite SavePageFile(TTXCarousel& carousel, const std::string& path, PageFileType type);

// Whether a packet stream can carry a page of `pageNumber` (mpp in bits 8 to
// 19): not one of page FF of a magazine, which receivers take for time
// filling and never show. An unnumbered page is sent as page 100.
bool StreamSendsPageNumber(int pageNumber);
// The carousel as a packet stream: each subpage its header, its enhancement
// packets, its links as X/27/0 and its rows. False, with `problem`, when the
// page number cannot be sent; `note` tells of subcodes that had to change and
// of regions that the stream cannot hold as they are.
bool CarouselAsT42(const TTXCarousel& carousel, std::string& out, std::string& problem, std::string& note);
// The page as an EP1 file: the magic bytes, three zero bytes, rows 0 to 24
// as 40-byte blocks and two zero bytes.
std::string PageAsEp1(const TTXPage& page);
