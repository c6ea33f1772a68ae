// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/carousel_edit.h"

#include "page/diagnostics.h"

namespace {

void MoveLayout(TTXPage& page, std::optional<std::uint64_t> layout) {
  page.SetLayoutState(layout ? *layout : page.NewLayoutState());
}

}  // namespace

TTXPage* InsertSubPageAfter(TTXPage& current, std::optional<std::uint64_t> layout) {
  auto inserted = std::make_unique<TTXPage>();
  TTXPage* page = inserted.get();
  // SetSubPage hands back the former followers, which then go behind the new subpage: A, B with N
  // inserted after A becomes A, N, B.
  std::unique_ptr<TTXPage> rest = current.SetSubPage(std::move(inserted));
  page->SetSubPage(std::move(rest));
  MoveLayout(*page, layout);
  return page;
}

TTXPage* DeleteSubPage(std::unique_ptr<TTXPage>& root, TTXPage* current) {
  TTXPage* shown = nullptr;
  // The returned RemovedSubPage is discarded here, which destroys the deleted subpage together
  // with its holder.
  RemoveSubPage(root, current, shown);
  return shown;
}

RemovedSubPage RemoveSubPage(std::unique_ptr<TTXPage>& root, TTXPage* current, TTXPage*& shown,
                             std::optional<std::uint64_t> layout) {
  RemovedSubPage removed;
  shown = nullptr;
  if (!root || root->GetSubPage() == nullptr || current == nullptr) return removed;
  std::unique_ptr<TTXPage> page;
  if (current == root.get()) {
    std::unique_ptr<TTXPage> next = root->SetSubPage(nullptr);
    // The successor's own properties are saved before the carousel's overwrite them;
    // RestoreSubPage copies them back.
    removed.successorProperties = std::make_unique<TTXPage>();
    removed.successorProperties->CopyMetaData(next.get());
    next->CopyMetaData(root.get(), false);
    next->TakeFileHead(*root);
    // The old first subpage is moved out before root takes the successor, since assigning over it
    // would destroy it.
    page = std::move(root);
    root = std::move(next);
    removed.index = 0;
    shown = root.get();
  } else {
    // Position 0 was handled above, so counting starts at 1; the loop stops at the subpage before
    // `current`, and index is then the position of `current`.
    int index = 1;
    TTXPage* parent = root.get();
    for (; parent->GetSubPage() != nullptr && parent->GetSubPage() != current;
         parent = parent->GetSubPage()) {
      ++index;
    }
    if (parent->GetSubPage() == nullptr) {
      Diag() << "Boo. Can not locate. Your code does not work\n";
      return removed;
    }
    Diag() << "Hurrah, found parent object\n";
    page = parent->SetSubPage(nullptr);
    // The followers of the removed subpage are linked to its parent: A, B, C without B becomes A,
    // C.
    parent->SetSubPage(page->SetSubPage(nullptr));
    removed.index = index;
    shown = parent;
  }
  // Linked behind a page of its own, the subpage leaves the carousel's
  // unsaved-changes state: its undo position no longer counts there.
  removed.holder = std::make_unique<TTXPage>();
  removed.holder->SetSubPage(std::move(page));
  removed.layoutBefore = root->LayoutState();
  MoveLayout(*root, layout);
  return removed;
}

TTXPage* RestoreSubPage(std::unique_ptr<TTXPage>& root, RemovedSubPage removed) {
  if (!root || !removed.holder || removed.holder->GetSubPage() == nullptr) return nullptr;
  std::unique_ptr<TTXPage> page = removed.holder->SetSubPage(nullptr);
  TTXPage* restored = page.get();
  if (removed.index <= 0) {
    TTXPage* successor = root.get();
    // Needs the successor still in place as root; root is moved behind the restored subpage only
    // after its properties and file head are dealt with.
    if (removed.successorProperties) successor->CopyMetaData(removed.successorProperties.get(), false);
    page->TakeFileHead(*successor);
    // The carousel's state stays the carousel's, with its saved positions.
    page->JoinCarouselOf(*root);
    page->SetSubPage(std::move(root));
    root = std::move(page);
  } else {
    // The subpage in front of the gap: one removed from position 3 goes behind GetPage(2).
    TTXPage* parent = root->GetPage(static_cast<unsigned int>(removed.index - 1));
    page->SetSubPage(parent->SetSubPage(nullptr));
    parent->SetSubPage(std::move(page));
  }
  // Set last, because root may by now be the restored subpage.
  root->SetLayoutState(removed.layoutBefore);
  return restored;
}
