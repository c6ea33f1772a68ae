// Inserting and deleting subpages of a carousel.
#pragma once

#include <memory>

#include "page/ttx_page.h"

// Links a new subpage with the defaults behind `current` and returns it. The
// new subpage joins the carousel's unsaved-changes state, which is marked changed.
TTXPage* InsertSubPageAfter(TTXPage& current);

// Deletes `current` from the carousel whose first subpage `root` owns and
// returns the subpage to show instead: the one before it, or the new first
// subpage when the first was deleted (which takes over the carousel's
// properties). Returns null and changes nothing when the carousel has a
// single subpage or `current` is not in it.
TTXPage* DeleteSubPage(std::unique_ptr<TTXPage>& root, TTXPage* current);
