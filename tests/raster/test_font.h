// SPDX-License-Identifier: GPL-3.0-or-later
// The teletext font of the build, opened once for the tests that draw with it.
#pragma once

#include <gtest/gtest.h>

#include "raster/teletext_font.h"

inline const TeletextFont& Font() {
  static TeletextFont font;
  static const bool opened = font.Open(WXMIV_TELETEXT_FONT_FILE);
  EXPECT_TRUE(opened);
  return font;
}
