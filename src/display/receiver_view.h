// SPDX-License-Identifier: GPL-3.0-or-later
// A carousel as a receiver shows it: each subpage in turn for the time its
// cycle time asks, and each without the editor's own marks. The window's
// playback and the animations of the carousel both follow it.
#pragma once

#include "display/page_render_model.h"

class TTXPage;

// In cycled mode ('C') a cycle time counts transmission cycles of the
// magazine, whose length depends on the whole service: a cycle is taken for
// this many seconds.
constexpr int kSecondsPerTransmissionCycle = 1;
// The shortest and the longest time a subpage is shown, in seconds: a cycle
// time of 0 still shows the subpage, and none is kept on for more than a day.
constexpr int kShortestShowSeconds = 1;
constexpr int kLongestShowSeconds = 86400;

// How long the subpage stays on the screen before the next one of its
// carousel, in hundredths of a second: its cycle time in seconds in timed
// mode ('T'), in cycles of kSecondsPerTransmissionCycle in cycled mode,
// within the shortest and the longest time.
int SubPageShowCentiseconds(const TTXPage& page);

// `view` as a receiver shows the page: no cursor and no selection, no
// markers on the spacing attributes, the header row filled in.
RenderView ReceiverView(RenderView view);
