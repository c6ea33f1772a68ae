// The loading constructor of TTXPage: tries every page reader in turn.
#include <iterator>

#include "page/diagnostics.h"
#include "page/ttx_page.h"

namespace {

using PageReader = bool (TTXPage::*)(const std::string&);

// The readers, in the order they are tried; the load type is the position
// (1 TTI, 2 VTX, 3 VTP, 4 EP1, 5 TTX or raw dump). TTI comes first: it reads
// any text, while the others recognise their formats by content.
constexpr PageReader kReaders[] = {&TTXPage::LoadTTI, &TTXPage::LoadVTX, &TTXPage::LoadVTP, &TTXPage::LoadEP1,
                                   &TTXPage::LoadTTX};

}  // namespace

TTXPage::TTXPage(const std::string& filename, const std::string& shortname)
    : m_Carousel(std::make_shared<CarouselState>()) {
  SetDefaults();
  SetFilename(filename);
  SetShortFilename(shortname);
  SetRow(3, shortname);
  m_Loaded = false;
  int loadType = 0;
  for (PageReader reader : kReaders) {
    ++loadType;
    if ((this->*reader)(filename)) {
      m_Loaded = true;
      break;
    }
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
