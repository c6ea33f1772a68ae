// SPDX-License-Identifier: GPL-3.0-or-later
// Packet streams of arbitrary bytes, arriving in pieces of arbitrary sizes:
// every page they give is made into a carousel and written as a stream again,
// and a stream written here must read back to the same packets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/page_file_types.h"
#include "formats/t42_stream.h"
#include "null_diag.h"
#include "page/ttx_carousel.h"

namespace {

void Feed(T42Stream& stream, const std::uint8_t* data, std::size_t size, std::uint8_t pieces) {
  std::size_t at = 0;
  std::size_t step = 1 + pieces % 97;
  while (at < size) {
    const std::size_t take = step < size - at ? step : size - at;
    stream.Add(data + at, take);
    at += take;
    step = 1 + (step * 7 + pieces) % 131;
  }
  stream.Finish();
}

std::string Written(const TTXCarousel& carousel) {
  std::string bytes;
  std::string problem;
  std::string note;
  // Every page a stream gives has a number that can be sent.
  if (!CarouselAsT42(carousel, bytes, problem, note)) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceDiag();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  T42Stream stream;
  Feed(stream, data + 1, size - 1, data[0]);
  const T42StreamCounts& counts = stream.Counts();
  // Every byte is in a whole packet, skipped where the packets were found
  // again on another offset, or in a last packet cut short.
  if (counts.packetsRead * 42 + counts.bytesSkipped + counts.cutBytes != size - 1 || counts.cutBytes >= 42)
    std::abort();
  for (const T42PageSummary& summary : stream.Pages()) {
    TTXCarousel carousel;
    if (!stream.FillCarousel(summary.magazinePage, carousel)) std::abort();
    const std::string once = Written(carousel);
    T42Stream again;
    Feed(again, reinterpret_cast<const std::uint8_t*>(once.data()), once.size(), 0);
    if (again.Pages().size() != 1 || again.Counts().packetsSkipped != 0 || again.Counts().realignments != 0)
      std::abort();
    TTXCarousel back;
    if (!again.FillCarousel(summary.magazinePage, back)) std::abort();
    if (Written(back) != once) std::abort();
  }
  return 0;
}
