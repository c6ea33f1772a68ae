// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a page file: every page reader is tried in turn.
#include <cstddef>
#include <iterator>

#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"

namespace {

struct PageReader {
  bool (*read)(TTXPage&, const std::string&);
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

}  // namespace

std::unique_ptr<TTXPage> LoadPageFile(const std::string& filename, const std::string& shortname) {
  auto page = std::make_unique<TTXPage>();
  page->SetFilename(filename);
  page->SetShortFilename(shortname);
  page->SetRow(3, shortname);
  bool loaded = false;
  PageLoadOutcome outcome;
  // The load type when no reader succeeds.
  int loadType = kReaders[std::size(kReaders) - 1].loadType;
  if (IsNotRegularFile(filename)) {
    // A folder, a pipe or a device is never opened: a pipe would block.
    outcome.notRegularFile = true;
    page->SetLoadOutcome(outcome);
    Diag() << "[TTXPage::TTXPage] not a regular file: " << filename << "\n";
  } else {
    for (const PageReader& reader : kReaders) {
      outcome.format = PageFileFormat::None;
      outcome.cut = LoadCut::None;
      page->SetLoadOutcome(outcome);
      const bool read = reader.read(*page, filename);
      // A reader notes on the page what it left unread, and LoadTTX tells a
      // raw dump from a TTX file itself.
      outcome = page->GetLoadOutcome();
      if (!read) continue;
      loaded = true;
      loadType = reader.loadType;
      if (outcome.format == PageFileFormat::None) outcome.format = reader.format;
      if (outcome.cut != LoadCut::None) outcome.cutPath = filename;
      break;
    }
  }
  if (!loaded) {
    outcome.format = PageFileFormat::None;
    outcome.cut = LoadCut::None;
    page->SetRow(1, "Unable to load file");
    page->SetRow(3, shortname);
    page->SetFilename("Unable to load page");
    page->SetShortFilename("no page");
  }
  page->SetLoaded(loaded);
  page->SetLoadOutcome(outcome);
  page->ClearModified();
  Diag() << "Finished reading page. Loaded=" << (loaded ? 1 : 0) << " type=" << loadType << "\n";
  return page;
}
