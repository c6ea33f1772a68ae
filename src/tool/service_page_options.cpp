// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/service_page_options.h"

#include "formats/page_readers.h"
#include "page/page_load_outcome.h"

// Collects the service pages that a page is drawn with. TakeServicePageOption notes file names
// while the arguments are parsed, Load reads the pages into m_Pages, and Pages hands out plain
// pointers to them. Load therefore comes before Pages, and the set must outlive every use of those
// pointers.
bool TakeServicePageOption(const ToolArguments& args, std::size_t& i, ServicePageFiles& files,
                           std::string& value) {
  std::string* const targets[] = {&files.normalDrcs, &files.globalDrcs, &files.publicObjects,
                                  &files.globalObjects};
  // In step with `targets`: a new option needs its place in both arrays and in the loop's count.
  const char* const names[] = {"--drcs", "--global-drcs", "--objects", "--global-objects"};
  for (int n = 0; n < 4; ++n) {
    if (TakeOptionValue(args, i, names[n], value)) {
      *targets[n] = value;
      return true;
    }
  }
  return false;
}

bool ServicePageSet::Load(const ServicePageFiles& files, const TTXCarousel& root, const std::string& rootPath,
                          std::ostream& err) {
  if (root.GetLoadOutcome().format == PageFileFormat::T42) {
    // Drops the low eight bits and keeps the next twelve: 0x10000 gives 0x100.
    FindStreamServicePages(rootPath, (root.GetPageNumber() >> 8) & 0xFFF, m_Pages);
  }
  const std::pair<const std::string*, std::unique_ptr<TTXCarousel>*> named[] = {
      {&files.normalDrcs, &m_Pages.normalDrcs},
      {&files.globalDrcs, &m_Pages.globalDrcs},
      {&files.publicObjects, &m_Pages.publicObjects},
      {&files.globalObjects, &m_Pages.globalObjects},
  };
  for (const auto& [path, page] : named) {
    // Without a file named, the stream's page stays, or a null pointer when it gave none.
    if (path->empty()) continue;
    std::unique_ptr<TTXCarousel> loaded = LoadPageFile(*path, std::string());
    if (ReportLoadProblem(*loaded, *path, err)) return false;
    *page = std::move(loaded);
  }
  return true;
}

ServicePages ServicePageSet::Pages() const {
  ServicePages pages;
  pages.publicObjects = m_Pages.publicObjects.get();
  pages.globalObjects = m_Pages.globalObjects.get();
  pages.normalDrcs = m_Pages.normalDrcs.get();
  pages.globalDrcs = m_Pages.globalDrcs.get();
  return pages;
}
