// SPDX-License-Identifier: GPL-3.0-or-later
// The service pages of a stream found where a recording lost or gained
// bytes before them: the packets after the break are read on their grid.
#include "formats/stream_service_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/service_stream_fixture.h"
#include "page/ttx_carousel.h"

namespace {

TEST(StreamServicePagesTest, PagesAfterALostOrAGainedByteAreFound) {
  // A recording of the service sent again and again with a page of text
  // in magazine 2, whose parity bytes show where the packets lie; the break
  // falls in the first cycle, inside the header of page 150, after the table.
  std::string whole;
  for (int cycle = 0; cycle < 8; ++cycle) {
    whole += ServiceStream(true);
    AppendPacket(whole, HeaderPacket(2, 0x00, 0, 0, "NEWS"));
    for (int row = 1; row <= 24; ++row)
      AppendPacket(whole, DisplayRowPacket(2, row, "The news of the day, row after row of it"));
  }
  const std::size_t at = 4 * 42 + 20;
  const struct {
    const char* name;
    std::string stream;
  } cases[] = {
      {"whole", whole},
      {"a byte lost", whole.substr(0, at) + whole.substr(at + 1)},
      {"three bytes gained", whole.substr(0, at) + "\x15\x15\x15" + whole.substr(at)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreamServicePages pages;
    ASSERT_TRUE(FindStreamServicePagesIn(c.stream, 0x100, pages));
    EXPECT_TRUE(pages.fromTable);
    const auto number = [](const std::unique_ptr<TTXCarousel>& page) {
      return page != nullptr ? page->GetPageNumber() >> 8 : -1;
    };
    EXPECT_EQ(number(pages.normalDrcs), 0x1A0);
    EXPECT_EQ(number(pages.globalDrcs), 0x1B0);
    EXPECT_EQ(number(pages.globalObjects), 0x1C0);
  }
}

}  // namespace
