// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/page_file_types.h"

#include <algorithm>
#include <cctype>

#include "formats/page_file_writer.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

namespace {

std::string LowerExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "pages.t42/index" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

PageFileType PageFileTypeForName(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".t42") return PageFileType::T42;
  if (extension == ".ep1") return PageFileType::EP1;
  return PageFileType::TTI;
}

// Stricter than PageFileTypeForName: "page.txt" maps to TTI there but gives false here.
bool HasPageFileExtension(const std::string& path) {
  const std::string extension = LowerExtension(path);
  return extension == ".tti" || extension == ".t42" || extension == ".ep1";
}

// TTI is handed to SavePage whole; the other two types build their bytes first and share the
// writing below the switch.
PageFileWrite SavePageFile(TTXCarousel& carousel, const std::string& path, PageFileType type) {
  PageFileWrite result;
  std::string bytes;
  switch (type) {
    case PageFileType::TTI: {
      std::string why;
      result.written = SavePage(carousel, path, &why);
      result.fileError = !result.written;
      result.problem = why;
      return result;
    }
    case PageFileType::T42:
      if (!CarouselAsT42(carousel, bytes, result.problem, result.note)) {
        // Returning here comes before SetFilename, so a carousel that cannot be sent keeps its old
        // file name.
        result.pageNumberRefused = !StreamSendsPageNumber(carousel.GetPageNumber());
        return result;
      }
      break;
    case PageFileType::EP1:
      bytes = PageAsEp1(carousel.First());
      if (carousel.Count() > 1) {
        result.note = "an EP1 file holds one page: only the first of " + std::to_string(carousel.Count()) +
                      " subpages was written";
      }
      break;
  }
  // Set before the write, so the new name stays even when the write fails.
  carousel.SetFilename(path);
  Diag() << "[SavePageFile] filename=" << path << "\n";
  std::string why;
  if (!ReplaceFileContents(path, bytes, why)) {
    result.fileError = true;
    result.problem = why;
    return result;
  }
  // Reached only once the file has been replaced; after a failure the carousel's modified state is
  // left alone.
  carousel.ClearModified();
  result.written = true;
  return result;
}
