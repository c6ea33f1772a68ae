// SPDX-License-Identifier: GPL-3.0-or-later
// How long a receiver shows each subpage of a carousel, from its cycle time.
#include "display/receiver_view.h"

#include <gtest/gtest.h>

#include <climits>

#include "page/ttx_page.h"

namespace {

TEST(ReceiverViewTest, ASubpageShowsForItsCycleTime) {
  struct Case {
    int cycleTime;
    char mode;
    int centiseconds;
  };
  const Case cases[] = {
      {8, 'T', 800},            // seconds
      {20, 'C', 2000},          // cycles of the magazine, a second each
      {0, 'T', 100},            // still shown, for the shortest time
      {-5, 'C', 100},           // no less
      {90000, 'T', 8640000},    // a day at most
      {INT_MAX, 'C', 8640000},  // without overflowing
  };
  for (const Case& c : cases) {
    TTXPage page;
    page.SetCycleTime(c.cycleTime);
    page.SetTimedMode(c.mode);
    EXPECT_EQ(SubPageShowCentiseconds(page), c.centiseconds) << c.cycleTime << c.mode;
  }
}

}  // namespace
