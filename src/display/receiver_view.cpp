// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/receiver_view.h"

#include <algorithm>

#include "page/ttx_page.h"

int SubPageShowCentiseconds(const TTXPage& page) {
  const long long count = page.GetCycleTime();
  const long long seconds = page.GetTimedMode() == 'C' ? count * kSecondsPerTransmissionCycle : count;
  return static_cast<int>(std::clamp<long long>(seconds, kShortestShowSeconds, kLongestShowSeconds) * 100);
}

RenderView ReceiverView(RenderView view) {
  // The header is filled in while the cursor is below it; the cursor itself
  // shows only in the blink's on phase, which the cells do not read.
  view.cursor = {0, 1};
  view.blinkPhase = false;
  view.selectStart = {0, 0};
  view.selectEnd = {0, 0};
  view.showControlCodes = false;
  return view;
}
