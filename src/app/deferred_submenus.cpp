// SPDX-License-Identifier: GPL-3.0-or-later
#include "deferred_submenus.h"

wxMenu* DeferredSubmenus::Add(Filler fill) {
  auto* menu = new wxMenu;
  m_Pending.emplace_back(menu, std::move(fill));
  return menu;
}

void DeferredSubmenus::FillAll() {
  // Taken out first: a fill that opened a menu would come back here.
  std::vector<std::pair<wxMenu*, DeferredSubmenus::Filler>> pending;
  pending.swap(m_Pending);
  for (auto& [menu, fill] : pending) fill(*menu);
}
