// SPDX-License-Identifier: GPL-3.0-or-later
// DecodeHashString on arbitrary text, as pasted from the clipboard.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/hash_codec.h"
#include "null_diag.h"
#include "page/ttx_carousel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceDiag();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The decoder takes zero-terminated text; a zero byte inside ends it early.
  const std::string text(reinterpret_cast<const char*>(data), size);
  TTXCarousel carousel;
  DecodeHashString(carousel, 0, text.c_str());
  return 0;
}
