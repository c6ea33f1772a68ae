// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the service that the session's page takes its DRCS
// characters and objects from: the page's own DRCS page, the global DRCS
// page, the public and the global object page. A page of a packet stream
// takes them from the stream; the author of a page file names files for
// them (View > DRCS pages). They are kept beside the carousel, never in
// its packets: saving the page writes none of them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "display/object_pages.h"

class TTXCarousel;
struct StreamServicePages;

enum class ServicePageKind { NormalDrcs, GlobalDrcs, PublicObjects, GlobalObjects };
constexpr int kServicePageKinds = 4;

class ServicePageSlots {
 public:
  ServicePageSlots();
  ~ServicePageSlots();
  ServicePageSlots(const ServicePageSlots&) = delete;
  ServicePageSlots& operator=(const ServicePageSlots&) = delete;

  // Reads the page file at `path` (any format the editor reads) as the page
  // of `kind`; false, changing nothing, with `problem` a phrase for the user,
  // when it cannot be read as a page.
  bool Load(ServicePageKind kind, const std::string& path, std::string& problem);
  void Clear(ServicePageKind kind);
  void ClearAll();
  // The global and the normal DRCS page change places; the same for the
  // global and the public object page.
  void SwapDrcs();
  void SwapObjects();
  // The pages found in the stream the page came from, in place of all.
  void TakeStreamPages(StreamServicePages& pages);

  const TTXCarousel* Page(ServicePageKind kind) const;
  // The file a page was read from; empty for one of the stream, or none.
  const std::string& Path(ServicePageKind kind) const;
  ServicePages View() const;
  // Counts every change, for a view that keeps its decisions.
  std::uint64_t Changes() const { return m_Changes; }

 private:
  struct Slot {
    std::unique_ptr<TTXCarousel> page;
    std::string path;
  };
  Slot& SlotOf(ServicePageKind kind) { return m_Slots[static_cast<std::size_t>(kind)]; }
  const Slot& SlotOf(ServicePageKind kind) const { return m_Slots[static_cast<std::size_t>(kind)]; }
  std::array<Slot, kServicePageKinds> m_Slots;
  std::uint64_t m_Changes = 0;
};
