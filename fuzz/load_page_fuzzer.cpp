// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPageFile on arbitrary file content: every page reader (TTI,
// VTX, VTP, EP1, TTX and raw dumps) in turn. A page that loads is saved as
// TTI and read back, so the writer's output goes through the reader too.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/broadcast_check.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "null_diag.h"
#include "page/ttx_carousel.h"

namespace {

std::string g_folder;
std::string g_pagePath;
std::string g_savedPath;

void RemoveFolder() {
  ::unlink(g_pagePath.c_str());
  ::unlink(g_savedPath.c_str());
  ::rmdir(g_folder.c_str());
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  return file && std::fwrite(data, 1, size, file.get()) == size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceDiag();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/wxmiv-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  g_folder = pattern;
  g_pagePath = g_folder + "/page";
  g_savedPath = g_folder + "/saved.tti";
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!WriteFile(g_pagePath, data, size)) std::abort();
  const std::unique_ptr<TTXCarousel> page = LoadPageFile(g_pagePath, "page");
  // The writers give every subpage a subcode of its own.
  const std::vector<int> subcodes = NumberedSubcodes(*page);
  if (subcodes.size() != static_cast<std::size_t>(page->Count()) ||
      std::set<int>(subcodes.begin(), subcodes.end()).size() != subcodes.size()) {
    std::abort();
  }
  // The check for broadcast names only places the carousel has, and the
  // subcodes a save writes never repeat.
  for (const CheckedSubcodes which : {CheckedSubcodes::AsRead, CheckedSubcodes::AsWritten}) {
    for (const BroadcastFinding& finding : CheckForBroadcast(*page, which)) {
      if (finding.subpage < -1 || finding.subpage >= page->Count() || finding.row < -1 ||
          finding.row > kMagazinePacketRow || finding.lastColumn < finding.firstColumn ||
          finding.lastColumn >= kMaxRowCells || finding.words.empty() ||
          FindingLine(*page, finding).empty()) {
        std::abort();
      }
      if (which == CheckedSubcodes::AsWritten && finding.code == "subcode-shared") std::abort();
    }
  }
  if (page->IsLoaded() && SavePage(*page, g_savedPath)) {
    const std::unique_ptr<TTXCarousel> saved = LoadPageFile(g_savedPath, "saved.tti");
    if (!saved->IsLoaded()) std::abort();  // the writer always writes row 0
  }
  return 0;
}
