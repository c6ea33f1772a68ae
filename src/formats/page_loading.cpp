// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a page file: every page reader is tried in turn.
#include <cstddef>
#include <iterator>

#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

namespace {

struct PageReader {
  bool (*read)(TTXCarousel&, const std::string&);
  PageFileFormat format;
  int loadType;  // 1 TTI, 2 VTX, 3 VTP, 4 EP1, 5 TTX or raw dump, 6 packet stream
};

// The readers, in the order they are tried. TTI comes first: it reads any
// text, while the others recognise their formats by content. Packet streams
// come before VTX, whose test (nine Hamming-coded bytes) a stream that starts
// with a header passes, while a VTX file is never made of packets.
constexpr PageReader kReaders[] = {
    {&LoadTTI, PageFileFormat::TTI, 1}, {&LoadT42, PageFileFormat::T42, 6},
    {&LoadVTX, PageFileFormat::VTX, 2}, {&LoadVTP, PageFileFormat::VTP, 3},
    {&LoadEP1, PageFileFormat::EP1, 4}, {&LoadTTX, PageFileFormat::TTX, 5},
};

std::unique_ptr<TTXCarousel> NamedCarousel(const std::string& filename, const std::string& shortname) {
  auto carousel = std::make_unique<TTXCarousel>();
  carousel->SetFilename(filename);
  carousel->SetShortFilename(shortname);
  return carousel;
}

}  // namespace

std::unique_ptr<TTXCarousel> LoadPageFile(const std::string& filename, const std::string& shortname) {
  PageLoadOutcome outcome;
  // The load type when no reader succeeds.
  int loadType = kReaders[std::size(kReaders) - 1].loadType;
  std::unique_ptr<TTXCarousel> loaded;
  if (IsNotRegularFile(filename)) {
    // A folder, a pipe or a device is never opened: a pipe would block.
    outcome.notRegularFile = true;
    Diag() << "[TTXPage::TTXPage] not a regular file: " << filename << "\n";
  } else {
    for (const PageReader& reader : kReaders) {
      std::unique_ptr<TTXCarousel> carousel = NamedCarousel(filename, shortname);
      if (!reader.read(*carousel, filename)) continue;
      // A reader notes what it left unread, and LoadTTX tells a raw dump
      // from a TTX file itself.
      outcome = carousel->GetLoadOutcome();
      loadType = reader.loadType;
      if (outcome.format == PageFileFormat::None) outcome.format = reader.format;
      if (outcome.cut != LoadCut::None) outcome.cutPath = filename;
      loaded = std::move(carousel);
      break;
    }
  }
  if (!loaded) {
    loaded = NamedCarousel("Unable to load page", "no page");
    loaded->First().SetRow(1, "Unable to load file");
    loaded->First().SetRow(3, shortname);
  }
  loaded->SetLoaded(outcome.format != PageFileFormat::None);
  loaded->SetLoadOutcome(outcome);
  loaded->ClearModified();
  Diag() << "Finished reading page. Loaded=" << (loaded->IsLoaded() ? 1 : 0) << " type=" << loadType << "\n";
  return loaded;
}

std::unique_ptr<TTXCarousel> LoadPageForEditing(const std::string& filename, const std::string& shortname) {
  std::unique_ptr<TTXCarousel> carousel = LoadPageFile(filename, shortname);
  TTXPage& first = carousel->First();
  // A packet stream's pages are as they were sent.
  const PageFileFormat format = carousel->GetLoadOutcome().format;
  if (carousel->IsLoaded() && format != PageFileFormat::T42 && !shortname.empty() &&
      first.FindRow(3) == nullptr) {
    first.SetRow(3, shortname);
  }
  return carousel;
}
