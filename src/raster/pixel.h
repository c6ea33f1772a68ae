// SPDX-License-Identifier: GPL-3.0-or-later
// One pixel of the page's pictures.
#pragma once

#include <cstdint>

#include "display/page_render_model.h"

// Pixels are 0x00RRGGBB, the layout of a 32-bit display surface.
using Pixel = std::uint32_t;

constexpr Pixel PixelOf(const ColourRGB& rgb) {
  return (Pixel{rgb.red} << 16) | (Pixel{rgb.green} << 8) | rgb.blue;
}
constexpr std::uint8_t RedOf(Pixel p) { return static_cast<std::uint8_t>(p >> 16); }
constexpr std::uint8_t GreenOf(Pixel p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t BlueOf(Pixel p) { return static_cast<std::uint8_t>(p); }
