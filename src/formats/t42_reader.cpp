// SPDX-License-Identifier: GPL-3.0-or-later
// LoadT42: packet streams, recognised by whole 42-byte packets whose
// addresses decode. LoadPageFile opens the stream's first page
// number; the editor, which can ask, opens the one the user chooses.
#include <cstdio>
#include <ios>
#include <vector>

#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "formats/t42_stream.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

namespace {

// The name a page of the stream is saved under, so that Save never writes
// over the stream: the stream's name with ".tti", and the page number as well
// when the stream holds several, so that each page keeps a file of its own.
std::string TtiNameForStreamPage(const std::string& path, int magazinePage, std::size_t pages) {
  if (pages <= 1) return path + ".tti";
  char page[16];
  std::snprintf(page, sizeof page, ".P%03X.tti", static_cast<unsigned int>(magazinePage));
  return path + page;
}

// Fills `carousel`, a new one, from page `magazinePage` of `stream`, read
// from `filename`, which holds `pageCount` page numbers.
bool FillFromStream(TTXCarousel& carousel, const T42Stream& stream, int magazinePage, std::size_t pageCount,
                    const std::string& filename) {
  if (!stream.FillCarousel(magazinePage, carousel)) return false;
  // The rest of a stream that stopped at its limit was not read.
  if (stream.Counts().stoppedWithoutPages) carousel.NoteLoadCut(LoadCut::StreamEnd);
  // A description that says where the page came from.
  const std::size_t slash = filename.find_last_of('/');
  carousel.SetDescription(slash == std::string::npos ? filename : filename.substr(slash + 1));
  carousel.SetFilename(TtiNameForStreamPage(filename, magazinePage, pageCount));
  carousel.ClearModified();
  return true;
}

}  // namespace

bool LoadT42(TTXCarousel& carousel, const std::string& filename) {
  std::string prefix;
  if (!ReadFilePrefix(filename, kT42RecognitionBytes, prefix) || !LooksLikeT42(prefix)) return false;
  T42Stream stream;
  if (!stream.ReadFile(filename)) return false;
  const T42StreamCounts& counts = stream.Counts();
  const std::vector<T42PageSummary> pages = stream.Pages();
  Diag() << "[TTXPage::LoadT42] pages=" << pages.size() << " packets=" << counts.packetsRead
         << " skipped=" << counts.packetsSkipped << " outside pages=" << counts.packetsOutside
         << " rows with errors=" << counts.rowsWithErrors << " re-alignments=" << counts.realignments
         << " bytes skipped=" << counts.bytesSkipped << " cut bytes=" << counts.cutBytes << "\n";
  if (counts.stoppedWithoutPages) Diag() << "[TTXPage::LoadT42] " << StreamStopText() << "\n";
  if (pages.empty()) return false;
  if (pages.size() > 1) {
    Diag() << "[TTXPage::LoadT42] reading page " << std::hex << pages.front().magazinePage << std::dec
           << ", the first of " << pages.size() << "\n";
  }
  return FillFromStream(carousel, stream, pages.front().magazinePage, pages.size(), filename);
}

bool LoadStreamPage(TTXCarousel& carousel, const T42Stream& stream, int magazinePage,
                    const std::string& filename, const std::string& shortname) {
  return LoadStreamPage(carousel, stream, magazinePage, stream.Pages().size(), filename, shortname);
}

bool LoadStreamPage(TTXCarousel& carousel, const T42Stream& stream, int magazinePage, std::size_t pageCount,
                    const std::string& filename, const std::string& shortname) {
  carousel.SetFilename(filename);
  carousel.SetShortFilename(shortname);
  const bool loaded = FillFromStream(carousel, stream, magazinePage, pageCount, filename);
  carousel.SetLoaded(loaded);
  PageLoadOutcome outcome;
  if (loaded) outcome.format = PageFileFormat::T42;
  if (loaded && stream.Counts().stoppedWithoutPages) {
    outcome.cut = LoadCut::StreamEnd;
    outcome.cutPath = filename;
  }
  carousel.SetLoadOutcome(outcome);
  carousel.ClearModified();
  return loaded;
}
