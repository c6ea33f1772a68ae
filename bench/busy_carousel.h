// SPDX-License-Identifier: GPL-3.0-or-later
// The carousel that the file benchmarks write and read, and the scratch
// files they use.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

// A scratch file of this process, in memory where /dev/shm can be written.
inline std::string BenchFile(const std::string& name) {
  const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(folder) + "/wxmiv-bench-" + std::to_string(getpid()) + "-" + name;
}

inline long FileSize(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

// `subpages` subpages of page 100 with every cell of rows 0 to 27 filled: the
// display rows and three enhancement packets, each row opening with a colour
// code and a new background in its middle, no two subpages alike.
inline std::unique_ptr<TTXCarousel> BusyCarousel(int subpages) {
  auto carousel = std::make_unique<TTXCarousel>();
  carousel->SetPageNumber(0x10000);
  for (int n = 0; n < subpages; ++n) {
    TTXPage* page = n == 0 ? &carousel->First() : &carousel->AppendSubPage();
    for (unsigned int row = 0; row < kStoredRows; ++row) {
      std::string cells(kColumns, ' ');
      for (int c = 0; c < kColumns; ++c) {
        cells[static_cast<std::size_t>(c)] = static_cast<char>(0x20 + (row * 3 + c + n) % 0x60);
      }
      cells[0] = static_cast<char>(kAlphaBlack + row % 8);
      cells[20] = kNewBackground;
      page->SetRow(row, "");
      page->GetRow(row)->SetCells(cells);
    }
  }
  return carousel;
}
