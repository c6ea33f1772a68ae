#include "page/carousel_edit.h"

#include "page/diagnostics.h"

TTXPage* InsertSubPageAfter(TTXPage& current) {
  auto inserted = std::make_unique<TTXPage>();
  TTXPage* page = inserted.get();
  std::unique_ptr<TTXPage> rest = current.SetSubPage(std::move(inserted));
  page->SetSubPage(std::move(rest));
  page->SetModified();
  return page;
}

TTXPage* DeleteSubPage(std::unique_ptr<TTXPage>& root, TTXPage* current) {
  if (!root || root->GetSubPage() == nullptr || current == nullptr) return nullptr;
  if (current == root.get()) {
    std::unique_ptr<TTXPage> next = root->SetSubPage(nullptr);
    next->CopyMetaData(root.get());
    next->TakeFileHead(*root);
    root = std::move(next);
    root->SetModified();
    return root.get();
  }
  for (TTXPage* parent = root.get(); parent->GetSubPage() != nullptr; parent = parent->GetSubPage()) {
    if (parent->GetSubPage() != current) continue;
    Diag() << "Hurrah, found parent object\n";
    std::unique_ptr<TTXPage> removed = parent->SetSubPage(nullptr);
    parent->SetSubPage(removed->SetSubPage(nullptr));
    removed.reset();
    root->SetModified();
    return parent;
  }
  Diag() << "Boo. Can not locate. Your code does not work\n";
  return nullptr;
}
