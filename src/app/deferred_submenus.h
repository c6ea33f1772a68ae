// SPDX-License-Identifier: GPL-3.0-or-later
// Submenus whose items are put in when a menu of the window first opens.
// Only submenus whose items carry no key of their own wait so: the window's
// start then builds no more than its first paint shows, and every key of the
// menus works from the start.
#pragma once

#include <wx/menu.h>

#include <functional>
#include <utility>
#include <vector>

class DeferredSubmenus {
 public:
  using Filler = std::function<void(wxMenu& menu)>;

  // A new empty submenu, for the caller to append to its parent menu at
  // once; `fill` puts its items in at the first FillAll().
  wxMenu* Add(Filler fill);
  // Fills every submenu that still waits. The menus that open from the
  // menu bar are shown only after their own opening is told, so filling
  // then is in time for any of their submenus.
  void FillAll();
  bool Pending() const { return !m_Pending.empty(); }

 private:
  std::vector<std::pair<wxMenu*, Filler>> m_Pending;
};
