// SPDX-License-Identifier: GPL-3.0-or-later
// libzvbi's decoder fed broadcast packets one at a time, for the tests that
// ask it for its view of a page.
#pragma once

#include <libzvbi.h>

#include <cstring>

#include "formats/t42_encoding.h"

class ZvbiDecoder {
 public:
  ZvbiDecoder() : m_Decoder(vbi_decoder_new()) {
    // libzvbi formats a page once its cache holds it, and caches only while
    // someone listens for pages.
    vbi_event_handler_register(m_Decoder, VBI_EVENT_TTX_PAGE, IgnorePage, nullptr);
  }
  ~ZvbiDecoder() { vbi_decoder_delete(m_Decoder); }
  ZvbiDecoder(const ZvbiDecoder&) = delete;
  ZvbiDecoder& operator=(const ZvbiDecoder&) = delete;

  // One packet per frame, 25 frames a second: libzvbi takes longer gaps for
  // a change of channel and forgets what it has.
  void Send(const T42Packet& packet) {
    vbi_sliced sliced{};
    sliced.id = VBI_SLICED_TELETEXT_B;
    sliced.line = 7;
    std::memcpy(sliced.data, packet.data(), packet.size());
    vbi_decode(m_Decoder, &sliced, 1, m_Time);
    m_Time += 0.04;
  }
  vbi_decoder* Get() const { return m_Decoder; }

 private:
  static void IgnorePage(vbi_event*, void*) {}

  vbi_decoder* m_Decoder;
  double m_Time = 1.0e9;
};
