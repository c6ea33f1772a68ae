// SPDX-License-Identifier: GPL-3.0-or-later
// Pages written as packet streams here, received by Debian's libzvbi as a
// television's decoder receives them: the characters, the national option of
// the header, the fastext links of X/27/0, an X/26 accent at Level 1.5, and
// a carousel's subpages.
#include <gtest/gtest.h>
#include <libzvbi.h>

#include <memory>
#include <string>

#include "formats/page_file_types.h"
#include "formats/t42_encoding.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "t42_fixtures.h"

namespace {

using t42::TripletCells;

// A decoder fed with the packets of `stream`, one sliced line each, followed
// by a time-filling header of every magazine so that every page is complete.
class Receiver {
 public:
  explicit Receiver(const std::string& stream) : m_Decoder(vbi_decoder_new()) {
    vbi_teletext_set_default_region(m_Decoder, 0);
    // The decoder keeps pages only while someone listens for them.
    vbi_event_handler_register(
        m_Decoder, VBI_EVENT_TTX_PAGE, [](vbi_event*, void*) {}, nullptr);
    std::string all = stream;
    for (int magazine = 1; magazine <= 8; ++magazine) {
      const T42Packet filler = HeaderPacket(magazine, 0xFF, 0x3F7F, 0, "");
      all.append(reinterpret_cast<const char*>(filler.data()), filler.size());
    }
    // Eight packets a frame, a frame every 40 ms: a decoder takes a gap in
    // the frames' times for a change of channel and forgets its pages.
    constexpr std::size_t kLinesPerFrame = 8;
    double time = 0.04;
    for (std::size_t at = 0; at + kT42Bytes <= all.size(); time += 0.04) {
      vbi_sliced lines[kLinesPerFrame] = {};
      int count = 0;
      for (; count < static_cast<int>(kLinesPerFrame) && at + kT42Bytes <= all.size();
           ++count, at += kT42Bytes) {
        vbi_sliced& line = lines[count];
        line.id = VBI_SLICED_TELETEXT_B;
        line.line = static_cast<std::uint32_t>(7 + count);
        std::copy(all.begin() + static_cast<std::ptrdiff_t>(at),
                  all.begin() + static_cast<std::ptrdiff_t>(at + kT42Bytes), line.data);
      }
      vbi_decode(m_Decoder, lines, count, time);
    }
  }
  ~Receiver() { vbi_decoder_delete(m_Decoder); }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  bool Fetch(int magazinePage, int subno, vbi_wst_level level, vbi_page& page) {
    return vbi_fetch_vt_page(m_Decoder, &page, magazinePage, subno, level, 25, TRUE) != 0;
  }

 private:
  vbi_decoder* m_Decoder;
};

std::u16string Text(const vbi_page& page, int row, int column, int count) {
  std::u16string text;
  for (int c = column; c < column + count; ++c) {
    text += static_cast<char16_t>(page.text[row * page.columns + c].unicode);
  }
  return text;
}

TEST(T42ZvbiTest, AReceiverShowsTheRowsLanguageLinksAndAccentsWrittenHere) {
  TTXCarousel carousel;
  carousel.SetPageNumber(0x12300);
  TTXPage& page = carousel.First();
  page.SetSubCode(0);
  page.SetLanguage(4);  // German in the Western European region
  page.SetRow(0, "XXXXXXXXheader text");
  page.SetRow(1, "Hello, receiver");
  page.SetRow(2, "\x7b\x7c\x7d\x7e");
  page.SetRow(5, std::string("\x01red\x02green", 10));
  page.SetFastextLink(0, 0x1A4);  // a page of hexadecimal number
  page.SetFastextLink(1, 0x200);
  page.SetFastextLink(2, 0x8FF);
  page.SetFastextLink(3, 0x7A0);
  page.SetFastextLink(5, 0x100);
  // Level 1.5: at row 3 column 5 an 'e' with the acute accent (mark 2),
  // then the end of the triplets.
  const std::uint32_t row3 = (40 + 3) | kSetActivePosition << 6;
  const std::uint32_t acute = 5 | G0WithDiacritic(2) << 6 | std::uint32_t{'e'} << 11;
  const std::uint32_t end = 63 | kTerminationMarker << 6;
  page.AddPacket(26, "")->line.SetCells(TripletCells(0, {row3, acute, end}));

  Receiver receiver(t42::StreamBytes(carousel));
  vbi_page level1{};
  ASSERT_TRUE(receiver.Fetch(0x123, VBI_ANY_SUBNO, VBI_WST_LEVEL_1, level1));
  EXPECT_EQ(Text(level1, 1, 0, 15), u"Hello, receiver");
  EXPECT_EQ(Text(level1, 0, 8, 11), u"header text");
  EXPECT_EQ(Text(level1, 2, 0, 4), u"\u00e4\u00f6\u00fc\u00df");  // German: ä ö ü ß
  EXPECT_EQ(level1.text[5 * level1.columns + 2].foreground, VBI_RED);
  EXPECT_EQ(level1.text[5 * level1.columns + 7].foreground, VBI_GREEN);
  const int links[][2] = {{0x1A4, VBI_ANY_SUBNO}, {0x200, VBI_ANY_SUBNO}, {0x8FF, VBI_ANY_SUBNO},
                          {0x7A0, VBI_ANY_SUBNO}, {0x8FF, VBI_ANY_SUBNO}, {0x100, VBI_ANY_SUBNO}};
  for (int i = 0; i < 6; ++i) {
    if (links[i][0] == 0x8FF) continue;  // no link: libzvbi gives its own "none"
    EXPECT_EQ(level1.nav_link[i].pgno, links[i][0]) << i;
  }
  vbi_page level15{};
  ASSERT_TRUE(receiver.Fetch(0x123, VBI_ANY_SUBNO, VBI_WST_LEVEL_1p5, level15));
  EXPECT_EQ(level15.text[3 * level15.columns + 5].unicode, 0x00E9U);  // é
  EXPECT_EQ(level1.text[3 * level1.columns + 5].unicode, 0x0020U);
}

TEST(T42ZvbiTest, AReceiverKeepsEachSubpageOfACarousel) {
  const auto root = t42::MakeCarousel(
      0x500, 3, [](TTXPage& page, int n) { page.SetRow(1, "subpage " + std::to_string(n)); });
  Receiver receiver(t42::StreamBytes(*root));
  for (int n = 1; n <= 3; ++n) {
    vbi_page received{};
    ASSERT_TRUE(receiver.Fetch(0x500, n, VBI_WST_LEVEL_1, received)) << n;
    EXPECT_EQ(received.subno, n);
    EXPECT_EQ(Text(received, 1, 0, 9), u"subpage " + std::u16string(1, static_cast<char16_t>('0' + n)));
  }
}

}  // namespace
