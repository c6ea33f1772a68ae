// SPDX-License-Identifier: GPL-3.0-or-later
// A photograph converted into the mosaics of a whole page, as the import's
// preview converts it again at every change of its choices: error diffusion
// and threshold, with and without row backgrounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/picture_mosaics.h"
#include "page/ttx_page.h"

namespace {

// 640 x 480 pixels of smooth shades, coloured stripes and noise, as busy as a photograph.
std::vector<std::uint32_t> Photograph() {
  std::vector<std::uint32_t> pixels;
  std::uint32_t noise = 12345;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      noise = noise * 1103515245u + 12345u;
      const auto wobble = static_cast<int>((noise >> 16) % 32) - 16;
      const auto channel = [wobble](double v) {
        const int c = static_cast<int>(v * 255) + wobble;
        return static_cast<std::uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c);
      };
      const double r = 0.5 + 0.5 * std::sin(x / 40.0);
      const double g = static_cast<double>(y) / 480;
      const double b = 0.5 + 0.5 * std::cos((x + y) / 70.0);
      pixels.push_back((channel(r) << 16) | (channel(g) << 8) | channel(b));
    }
  }
  return pixels;
}

void BM_ConvertPhotograph(benchmark::State& state) {
  const std::vector<std::uint32_t> pixels = Photograph();
  PictureOptions options;
  options.dithering = state.range(0) != 0 ? PictureDithering::Threshold : PictureDithering::ErrorDiffusion;
  options.rowBackgrounds = state.range(1) != 0;
  const TTXPage page;
  PictureCells cells;
  std::string problem;
  for (auto _ : state) {
    ConvertPicture({pixels.data(), 640, 480}, page, {{0, 1}, {kColumns, kDisplayRows}}, options, cells,
                   problem);
    benchmark::DoNotOptimize(cells.rows.data());
  }
}
BENCHMARK(BM_ConvertPhotograph)
    ->ArgNames({"threshold", "backgrounds"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
