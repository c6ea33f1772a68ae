// SPDX-License-Identifier: GPL-3.0-or-later
// Inserting and deleting subpages of a carousel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "page/ttx_page.h"

// Inserting and deleting move the carousel's layout (TTXPage::LayoutState)
// to `layout`, or to a new number without one; putting a subpage back moves
// it to where it was before the subpage was taken out. So the carousel counts
// as changed exactly while its subpages are not those of its last save.

// Links a new subpage with the defaults behind `current` and returns it. The
// new subpage joins the carousel's unsaved-changes state.
TTXPage* InsertSubPageAfter(TTXPage& current, std::optional<std::uint64_t> layout = std::nullopt);

// Deletes `current` from the carousel whose first subpage `root` owns and
// returns the subpage to show instead: the one before it, or the new first
// subpage when the first was deleted (which takes over the carousel's
// properties). Returns null and changes nothing when the carousel has a
// single subpage or `current` is not in it.
TTXPage* DeleteSubPage(std::unique_ptr<TTXPage>& root, TTXPage* current);

// A subpage taken out of its carousel, whole (rows, properties, undo log),
// so that it can be put back where it stood.
struct RemovedSubPage {
  // Holds the subpage as its only follower, outside the carousel's
  // unsaved-changes state; null when nothing was removed.
  std::unique_ptr<TTXPage> holder;
  int index = -1;  // its position in the carousel
  // When the first subpage was removed: the properties of the one that took
  // over the carousel's, as they were before.
  std::unique_ptr<TTXPage> successorProperties;
  // The carousel's layout before the subpage was taken out.
  std::uint64_t layoutBefore = 0;
};

// Deletes `current` as DeleteSubPage does, but keeps it. `shown` becomes the
// subpage to show instead (null when nothing was removed).
RemovedSubPage RemoveSubPage(std::unique_ptr<TTXPage>& root, TTXPage* current, TTXPage*& shown,
                             std::optional<std::uint64_t> layout = std::nullopt);

// Puts a removed subpage back at its place in the carousel, and the
// properties and the file's head of the first subpage back as they were,
// and the layout to `removed.layoutBefore`. Returns the subpage, or null
// when `removed` holds none.
TTXPage* RestoreSubPage(std::unique_ptr<TTXPage>& root, RemovedSubPage removed);
