// SPDX-License-Identifier: GPL-3.0-or-later
// The decided page of the subpage on show, decided again only when something
// that DecidePage reads has changed: the window repaints far more often
// (blink ticks, exposures, a window passing over it) than the page or the
// view change. A copy of what the last decision read (the displayed rows,
// region, language, status, packets and the view) tells, at the cost of comparing
// about a thousand bytes. The view's object pages count by where they lie:
// a caller that changes one calls Forget.
//
//   PageDecisions decisions;
//   if (decisions.Update(page, view)) ...compose decisions.Page() again...
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/page_render_model.h"
#include "page/ttx_line.h"
#include "page/ttx_packet.h"

class TTXPage;

class PageDecisions {
 public:
  PageDecisions();
  ~PageDecisions();
  PageDecisions(const PageDecisions&) = delete;
  PageDecisions& operator=(const PageDecisions&) = delete;

  // Brings Page() in step with `page` shown in `view`. Returns false when
  // Page() is as it was; a change of the blink phase alone only shows or
  // hides the cursor, without deciding the cells again.
  bool Update(const TTXPage& page, const RenderView& view);
  const DecidedPage& Page() const { return *m_Decided; }
  // Makes the next Update decide again.
  void Forget() { m_Known = false; }

 private:
  bool SameInputs(const TTXPage& page, const RenderView& view) const;
  void TakeInputs(const TTXPage& page, const RenderView& view);

  std::unique_ptr<DecidedPage> m_Decided;
  bool m_Known = false;
  // What the last decision read.
  RenderView m_View;
  std::array<TTXLine, kDisplayRows> m_Rows;
  std::uint32_t m_RowsPresent = 0;  // bit n: row n exists
  int m_Region = 0;
  int m_Language = 0;
  unsigned int m_Status = 0;  // the page's status word: newsflash and subtitle show the picture
  // Read only above Level 1.
  std::vector<TTXPacket> m_Packets;
  bool m_HasMagazinePackets = false;
  std::vector<TTXPacket> m_MagazinePackets;
};
