// SPDX-License-Identifier: GPL-3.0-or-later
// The loading constructor of TTXPage: tries every page reader in turn.
#include <cstddef>
#include <iterator>

#include "formats/page_file_reader.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"

namespace {

struct PageReader {
  bool (TTXPage::*read)(const std::string&);
  PageFileFormat format;
  int loadType;  // 1 TTI, 2 VTX, 3 VTP, 4 EP1, 5 TTX or raw dump, 6 packet stream
};

// The readers, in the order they are tried. TTI comes first: it reads any
// text, while the others recognise their formats by content. Packet streams
// come before VTX, whose test (nine Hamming-coded bytes) a stream that starts
// with a header passes, while a VTX file is never made of packets.
constexpr PageReader kReaders[] = {
    {&TTXPage::LoadTTI, PageFileFormat::TTI, 1}, {&TTXPage::LoadT42, PageFileFormat::T42, 6},
    {&TTXPage::LoadVTX, PageFileFormat::VTX, 2}, {&TTXPage::LoadVTP, PageFileFormat::VTP, 3},
    {&TTXPage::LoadEP1, PageFileFormat::EP1, 4}, {&TTXPage::LoadTTX, PageFileFormat::TTX, 5},
};

}  // namespace

TTXPage::TTXPage(const std::string& filename, const std::string& shortname)
    : m_Carousel(std::make_shared<CarouselState>()) {
  SetDefaults();
  SetFilename(filename);
  SetShortFilename(shortname);
  SetRow(3, shortname);
  m_Loaded = false;
  m_LoadOutcome = PageLoadOutcome();
  // The load type when no reader succeeds.
  int loadType = kReaders[std::size(kReaders) - 1].loadType;
  if (IsNotRegularFile(filename)) {
    // A folder, a pipe or a device is never opened: a pipe would block.
    m_LoadOutcome.notRegularFile = true;
    Diag() << "[TTXPage::TTXPage] not a regular file: " << filename << "\n";
  } else {
    for (std::size_t i = 0; i < std::size(kReaders); ++i) {
      m_LoadOutcome.format = PageFileFormat::None;
      m_LoadOutcome.cut = LoadCut::None;
      if (!(this->*kReaders[i].read)(filename)) continue;
      m_Loaded = true;
      loadType = kReaders[i].loadType;
      // LoadTTX tells a raw dump from a TTX file itself.
      if (m_LoadOutcome.format == PageFileFormat::None) m_LoadOutcome.format = kReaders[i].format;
      if (m_LoadOutcome.cut != LoadCut::None) m_LoadOutcome.cutPath = filename;
      break;
    }
  }
  if (!m_Loaded) {
    m_LoadOutcome.format = PageFileFormat::None;
    m_LoadOutcome.cut = LoadCut::None;
  }
  if (!m_Loaded) {
    SetRow(1, "Unable to load file");
    SetRow(3, shortname);
    SetFilename("Unable to load page");
    SetShortFilename("no page");
  }
  ClearModified();
  Diag() << "Finished reading page. Loaded=" << (m_Loaded ? 1 : 0) << " type=" << loadType << "\n";
}
