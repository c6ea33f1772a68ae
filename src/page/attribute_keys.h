// SPDX-License-Identifier: GPL-3.0-or-later
// The key that types each spacing attribute, for the commands that write one
// by its name: they type its key, and so do what the key does.
#pragma once

struct AttributeKey {
  int keyCode = 0;    // as TTXPage::SetCharAt takes it (page/page_geometry.h)
  int modifiers = 0;  // MOD_SHIFT, MOD_CONTROL
};

// The key of spacing attribute `code` (0x00-0x1F): Shift with F1-F8 for the
// alphanumeric colours, Ctrl with F1-F8 for the mosaic colours, Ctrl with a
// letter for the others (with Shift where Ctrl alone is a menu's key).
// Outside 0x00-0x1F, no key (0).
AttributeKey KeyForAttribute(int code);
