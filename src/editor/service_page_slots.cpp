// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/service_page_slots.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "formats/page_readers.h"
#include "formats/stream_service_pages.h"
#include "page/ttx_carousel.h"

ServicePageSlots::ServicePageSlots() = default;
ServicePageSlots::~ServicePageSlots() = default;

bool ServicePageSlots::Load(ServicePageKind kind, const std::string& path, std::string& problem) {
  // The file is read into a local page first, so a failed read leaves the slot and the change
  // count as they were.
  std::unique_ptr<TTXCarousel> page = LoadPageFile(path, std::string());
  if (!page->IsLoaded()) {
    std::error_code error;
    problem =
        std::filesystem::exists(path, error) ? path + " cannot be read as a page" : path + " is not there";
    return false;
  }
  Slot& slot = SlotOf(kind);
  slot.page = std::move(page);
  slot.path = path;
  ++m_Changes;
  return true;
}

void ServicePageSlots::Clear(ServicePageKind kind) {
  SlotOf(kind) = Slot{};
  ++m_Changes;
}

void ServicePageSlots::ClearAll() {
  for (Slot& slot : m_Slots) slot = Slot{};
  ++m_Changes;
}

void ServicePageSlots::SwapDrcs() {
  // Whole slots are swapped, so each page keeps the path it was read from.
  std::swap(SlotOf(ServicePageKind::NormalDrcs), SlotOf(ServicePageKind::GlobalDrcs));
  ++m_Changes;
}

void ServicePageSlots::SwapObjects() {
  std::swap(SlotOf(ServicePageKind::PublicObjects), SlotOf(ServicePageKind::GlobalObjects));
  ++m_Changes;
}

void ServicePageSlots::TakeStreamPages(StreamServicePages& pages) {
  // Clearing first drops the old file paths too, so Path is empty for the stream's pages, and it
  // counts the change. The pages are moved out of `pages`, which no longer holds them afterwards.
  ClearAll();
  SlotOf(ServicePageKind::NormalDrcs).page = std::move(pages.normalDrcs);
  SlotOf(ServicePageKind::GlobalDrcs).page = std::move(pages.globalDrcs);
  SlotOf(ServicePageKind::PublicObjects).page = std::move(pages.publicObjects);
  SlotOf(ServicePageKind::GlobalObjects).page = std::move(pages.globalObjects);
}

const TTXCarousel* ServicePageSlots::Page(ServicePageKind kind) const { return SlotOf(kind).page.get(); }

const std::string& ServicePageSlots::Path(ServicePageKind kind) const { return SlotOf(kind).path; }

// The pointers are borrowed from the slots. Loading or clearing a slot destroys its page, so take
// a new view after a change.
ServicePages ServicePageSlots::View() const {
  ServicePages pages;
  pages.normalDrcs = Page(ServicePageKind::NormalDrcs);
  pages.globalDrcs = Page(ServicePageKind::GlobalDrcs);
  pages.publicObjects = Page(ServicePageKind::PublicObjects);
  pages.globalObjects = Page(ServicePageKind::GlobalObjects);
  return pages;
}
