// SPDX-License-Identifier: GPL-3.0-or-later
// The session's enhancement commands: the X/26 triplets of the shown
// subpage, letters typed through them, colours and objects by triplets, and
// the page settings of X/28/0 and M/29/0.
#include <algorithm>
#include <utility>

#include "display/region_language.h"
#include "display/triplet_characters.h"
#include "editor/editor_session.h"
#include "editor/triplet_colouring.h"
#include "page/cell_triplets.h"
#include "page/row_editing.h"
#include "page/teletext_codes.h"
#include "page/triplet_list_edit.h"
#include "page/ttx_carousel.h"

namespace {

constexpr int kSettingsRow = 28;
constexpr int kSettingsDesignation = 0;
constexpr int kTripletsRow = 26;

// Gives `page` the packets as one step of the undo history that leaves the
// cursor at `cursor`; false when they are the packets it has.
bool ReplaceAsStep(TTXPage& page, std::vector<TTXPacket> packets, CellPoint cursor) {
  // Compared before the step is opened, so an edit that changes nothing adds nothing to the undo
  // history.
  if (SamePacketCells(packets, page.GetPackets())) return false;
  const UndoStep step(page);
  page.ReplacePackets(std::move(packets));
  page.SetUndoStepCursors(cursor, cursor);
  return true;
}

// Runs `edit` on the page's triplets and writes them back as one step;
// false when `edit` refuses, the triplets do not fit, or nothing changed.
template <typename Edit>
bool EditTriplets(TTXPage& page, CellPoint cursor, Edit edit) {
  // The edit works on a list made from the page's packets, and the result is written into a copy
  // of them. The page itself is touched only by ReplaceAsStep at the end, so a refusal at any
  // stage leaves it as it was.
  TripletListEdit list(page.GetPackets());
  if (!edit(list)) return false;
  std::vector<TTXPacket> packets = page.GetPackets();
  if (!list.WriteTo(packets)) return false;
  return ReplaceAsStep(page, std::move(packets), cursor);
}

// The range must be non-empty and lie wholly inside: of 5 entries, first 3 with count 2 passes (3
// + 2 = 5), first 4 with count 2 does not.
bool InRange(int first, int count, int size) { return first >= 0 && count > 0 && first + count <= size; }

// The index of the last packet of `row` and `designation`, or -1.
int LastPacket(const std::vector<TTXPacket>& packets, int row, int designation) {
  int found = -1;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    if (packets[i].row == row && packets[i].Designation() == designation) found = static_cast<int>(i);
  }
  return found;
}

// `packets` with the settings packet of `row` holding `settings`: the last
// one is written over (a receiver keeps it), or a new one goes in before the
// first X/26 packet, so that a stream sends the page's settings ahead of
// its triplets.
std::vector<TTXPacket> WithSettings(std::vector<TTXPacket> packets, int row,
                                    const EnhancementSettings& settings) {
  const std::string cells = EnhancementSettingsCells(kSettingsDesignation, settings);
  const int last = LastPacket(packets, row, kSettingsDesignation);
  if (last >= 0) {
    TTXPacket& packet = packets[static_cast<std::size_t>(last)];
    // Equal cells are left alone, along with the packet's damaged mark. New cells replace whatever
    // arrived damaged, so the mark is cleared.
    if (packet.line.Cells() != cells) {
      packet.line.SetCells(cells);
      packet.damaged = false;
    }
    return packets;
  }
  TTXPacket added;
  added.row = static_cast<std::uint8_t>(row);
  added.line.SetCells(cells);
  const auto firstX26 =
      std::find_if(packets.begin(), packets.end(), [](const TTXPacket& p) { return p.row == kTripletsRow; });
  // Without an X/26 packet the search ends at the end of the list, and the new packet is appended.
  packets.insert(firstX26, std::move(added));
  return packets;
}

std::vector<TTXPacket> WithoutSettings(std::vector<TTXPacket> packets, int row) {
  // Every settings packet of the row goes, not only the last; otherwise an earlier one would
  // become the last and take effect in its place.
  packets.erase(std::remove_if(packets.begin(), packets.end(),
                               [row](const TTXPacket& p) {
                                 return p.row == row && p.Designation() == kSettingsDesignation;
                               }),
                packets.end());
  return packets;
}

}  // namespace

TripletListing EditorSession::Triplets() const {
  return ListTriplets(*m_Current, &m_Carousel->GetHeadPackets());
}

bool EditorSession::InsertTriplets(int before, const std::vector<Triplet>& triplets) {
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    // `before` may equal the count, which appends. An empty list of triplets is refused.
    if (before < 0 || before > list.Count() || triplets.empty()) return false;
    // Adding `i` keeps the triplets in their given order: three of them inserted before 4 land at
    // 4, 5 and 6.
    for (std::size_t i = 0; i < triplets.size(); ++i) list.Insert(before + static_cast<int>(i), triplets[i]);
    return true;
  });
  // Runs after a refusal too; it only reads the cursor's mode again and follows the shown page.
  CellsEdited();
  return done;
}

bool EditorSession::ChangeTriplet(int index, const Triplet& triplet) {
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    if (index < 0 || index >= list.Count()) return false;
    list.Replace(index, triplet);
    return true;
  });
  CellsEdited();
  return done;
}

bool EditorSession::DeleteTriplets(int first, int count) {
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    if (!InRange(first, count, list.Count())) return false;
    list.Erase(first, count);
    return true;
  });
  CellsEdited();
  return done;
}

bool EditorSession::MoveTriplets(int first, int count, int to) {
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    // `to` is a place between triplets, not a triplet, so the count itself is allowed and means
    // the end.
    if (!InRange(first, count, list.Count()) || to < 0 || to > list.Count()) return false;
    list.Move(first, count, to);
    return true;
  });
  CellsEdited();
  return done;
}

bool EditorSession::CopyTriplets(int first, int count, int to) {
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    if (!InRange(first, count, list.Count()) || to < 0 || to > list.Count()) return false;
    list.Copy(first, count, to);
    return true;
  });
  CellsEdited();
  return done;
}

// Puts a letter that needs a triplet at the cursor: a plain code goes into the cell and an X/26
// triplet for the same cell supplies the enhanced form. Everything that can refuse it is tried
// before the undo step opens, so false means that neither the page nor its history has changed.
// The header row and cells in mosaic mode are refused.
bool EditorSession::TypeEnhancedCharacter(char32_t character) {
  const CellPoint cell = m_Cursor;
  if (cell.y < 1 || cell.y >= kDisplayRows || cell.x < 0 || cell.x >= kColumns) return false;
  if (!m_Current->IsAlphaMode(cell.x, cell.y)) return false;
  EnhancedLetter letter;
  const TripletCharacterSets sets =
      TripletCharacterSetsOf(*m_Current, &m_Carousel->GetHeadPackets(), m_Level);
  if (!PlanEnhancedLetter(character, sets, letter)) return false;

  // The triplet's address is the cell's column; PlaceAtCell is given the row separately.
  const Triplet triplet{static_cast<std::uint8_t>(cell.x), static_cast<std::uint8_t>(letter.mode),
                        static_cast<std::uint8_t>(letter.data)};
  // The triplet's place, tried on the packets as they are: making room in
  // insert mode moves the row's triplets but adds none.
  const auto placed = [&](std::vector<TTXPacket>& packets) {
    // The list is built anew from the page at each call, so that the second call below sees the
    // triplets where InsertSpace has moved them.
    TripletListEdit list(m_Current->GetPackets());
    packets = m_Current->GetPackets();
    return list.PlaceAtCell(cell.y, triplet, IsCharacterTriplet) >= 0 && list.WriteTo(packets);
  };
  std::vector<TTXPacket> packets;
  // The trial run: if the triplet finds no place or the packets cannot hold it, nothing has been
  // touched yet.
  if (!placed(packets)) return false;
  {
    const UndoStep step(*m_Current);
    // In insert mode the rest of the row moves right first, as for a key.
    if (m_InsertMode && ::InsertSpace(*m_Current, cell, m_ShowHeader)) placed(packets);
    TTXLine* line = m_Current->GetRow(static_cast<unsigned int>(cell.y));
    line->GetLine();
    // A decoder that ignores X/26 shows this code, so the cell must hold a character of its own
    // beside the triplet.
    const char old = line->SetCharAt(cell.x, letter.code);
    m_Current->AddEvent(EVENT_KEY, cell.x, cell.y, old, letter.code);
    if (!SamePacketCells(packets, m_Current->GetPackets())) m_Current->ReplacePackets(std::move(packets));
    // In the last column the cursor stays put instead of leaving the row.
    if (m_Cursor.x < kColumns - 1) ++m_Cursor.x;
    // The step keeps both the cell typed into and the place the cursor moved on to.
    m_Current->SetUndoStepCursors(cell, m_Cursor);
  }
  CellsEdited();
  return true;
}

bool EditorSession::SetSelectionForeground(int colour) { return ColourSelection(false, colour); }

bool EditorSession::SetSelectionBackground(int colour) { return ColourSelection(true, colour); }

bool EditorSession::ColourSelection(bool background, int colour) {
  CellArea area{m_SelectStart, m_SelectEnd};
  // A selection without width or height holds no cells, so the cell under the cursor is coloured:
  // an area of one by one, its end exclusive.
  if (m_SelectStart.x == m_SelectEnd.x || m_SelectStart.y == m_SelectEnd.y) {
    area = {m_Cursor, {m_Cursor.x + 1, m_Cursor.y + 1}};
  }
  std::vector<TTXPacket> packets;
  // The packets are filled by the first call and used only if it succeeds; the page is then
  // changed in one undo step.
  const bool done = ColourCellsByTriplets(*m_Current, View(), area, background, colour, packets) &&
                    ReplaceAsStep(*m_Current, std::move(packets), m_Cursor);
  CellsEdited();
  return done;
}

bool EditorSession::SetRowColour(int row, int colour) {
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    // The colour is checked before the list is touched. A negative result of SetRowColour counts
    // as a refusal, and the page then keeps its packets.
    return colour >= 0 && colour < kPaletteSize && list.SetRowColour(row, colour) >= 0;
  });
  CellsEdited();
  return done;
}

bool EditorSession::RemoveRowColour(int row) {
  const bool done =
      EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) { return list.RemoveRowColour(row); });
  CellsEdited();
  return done;
}

// Appends an empty object after everything the list holds and returns its number, counted from 1,
// or 0 when it could not be added.
int EditorSession::DefineObject(ObjectKind kind) {
  // Counted before the edit, while the new object is not yet in the listing.
  const int number = static_cast<int>(Triplets().objects.size()) + 1;
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    // The page's triplets end with a termination marker before the objects,
    // and each object with one before the next.
    if (list.Count() == 0 || !IsTerminationTriplet(list.At(list.Count() - 1))) {
      // With five triplets of which the last ends nothing, the marker becomes triplet 5 and the
      // definition triplet 6. If the list already ends with a marker, the definition follows it
      // directly.
      list.Insert(list.Count(), Triplet{63, kTerminationMarker, 0});
    }
    list.Insert(list.Count(), Triplet{kFirstRowAddress, static_cast<std::uint8_t>(DefinitionMode(kind)), 0});
    // NameItself takes the definition's index, so it has to follow the insertion; the last triplet
    // is then the definition.
    list.NameItself(list.Count() - 1);
    return true;
  });
  CellsEdited();
  return done ? number : 0;
}

bool EditorSession::AddObjectTriplet(int object, const Triplet& triplet) {
  const TripletListing listing = Triplets();
  // Objects are numbered from 1 in the order of the listing, so 0, which DefineObject returns on
  // failure, is refused.
  if (object < 1 || object > static_cast<int>(listing.objects.size())) return false;
  // `end` is one past the object's own triplets. The new triplet goes in there, ahead of a
  // termination marker that closes the object.
  const int end = listing.objects[static_cast<std::size_t>(object - 1)].end;
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    list.Insert(end, triplet);
    return true;
  });
  CellsEdited();
  return done;
}

bool EditorSession::InvokeObject(int object, CellPoint origin) {
  const TripletListing listing = Triplets();
  if (object < 1 || object > static_cast<int>(listing.objects.size())) return false;
  const ObjectListing& invoked = listing.objects[static_cast<std::size_t>(object - 1)];
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    // Address 40: an object of this page (the source bits 01), whose place
    // the link fills in.
    const Triplet invocation{kFirstRowAddress, static_cast<std::uint8_t>(InvocationMode(invoked.kind)), 0};
    // The triplets that place the object at `origin` must go in before the link is made, since
    // they move the definition.
    const int at = list.PlaceInvocation(origin.y, origin.x, invocation);
    if (at < 0) return false;
    // The definition stood after the page's triplets, so after the two new ones.
    list.Link(at, invoked.definition + 2);
    return true;
  });
  CellsEdited();
  return done;
}

// Removes an object and the page's own invocations of it. The triplets to go are first marked by
// their index in the listing, which was read before the edit, and erased only when all are known,
// so every index used for marking stays valid.
bool EditorSession::DeleteObject(int object) {
  const TripletListing listing = Triplets();
  if (object < 1 || object > static_cast<int>(listing.objects.size())) return false;
  const ObjectListing& gone = listing.objects[static_cast<std::size_t>(object - 1)];
  const bool done = EditTriplets(*m_Current, m_Cursor, [&](TripletListEdit& list) {
    const std::vector<TripletEntry>& entries = listing.entries;
    std::vector<bool> erase(entries.size(), false);
    // The entry at `end` goes too when the listing counts it as part of this object, as with a
    // marker that closes it. With a definition at 10 and an end of 14 the range is 10 to 14, or 10
    // to 13 if entry 14 is not this object's.
    const int last = gone.end < static_cast<int>(entries.size()) &&
                             entries[static_cast<std::size_t>(gone.end)].object == object
                         ? gone.end
                         : gone.end - 1;
    for (int i = gone.definition; i <= last; ++i) erase[static_cast<std::size_t>(i)] = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const TripletEntry& e = entries[i];
      // Only invocations among the page's own triplets (object 0) that name an object of this page
      // are looked at; those inside other objects stay.
      if (e.object != 0 || e.kind != TripletKind::ObjectInvocation || !IsLocalObjectInvocation(e.triplet))
        continue;
      const ObjectPlace place = PlaceNamedBy(e.triplet);
      const TripletEntry& definition = entries[static_cast<std::size_t>(gone.definition)];
      // An invocation names its object by packet and by index within the packet, so both must
      // match the definition's.
      if (place.packet != definition.packet || place.index != definition.index) continue;
      erase[i] = true;
      // The origin modifier and the active position that only placed it go with it.
      std::size_t before = i;
      // `before` steps back over the modifier, so that the test below looks at the triplet ahead
      // of it.
      if (before > 0 && entries[before - 1].kind == TripletKind::OriginModifier) erase[--before] = true;
      // The invocation is the last of its group when the next entry belongs to another one. If
      // more follows in the group, the active position still serves that and must stay.
      const bool alone = i + 1 == entries.size() || entries[i + 1].group != entries[i].group;
      // The active position goes only if its group number is its own index. With an active
      // position at 4 in group 4, a modifier at 5, the invocation at 6 and another group from 7,
      // all three triplets are marked.
      if (before > 0 && alone && entries[before - 1].kind == TripletKind::ActivePosition &&
          static_cast<std::size_t>(entries[before - 1].group) == before - 1) {
        erase[before - 1] = true;
      }
    }
    // Erasing from the back keeps the lower indices true: with 2 and 5 marked, erasing 2 first
    // would move the other to 4.
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
      if (erase[static_cast<std::size_t>(i)]) list.Erase(i, 1);
    }
    return true;
  });
  CellsEdited();
  return done;
}

bool EditorSession::HasPageSettings() const {
  return LastPacket(m_Current->GetPackets(), kSettingsRow, kSettingsDesignation) >= 0;
}

EnhancementSettings EditorSession::PageSettings() const {
  const std::vector<TTXPacket>& packets = m_Current->GetPackets();
  const int last = LastPacket(packets, kSettingsRow, kSettingsDesignation);
  if (last >= 0) return ReadEnhancementSettings(packets[static_cast<std::size_t>(last)].line.Cells());
  EnhancementSettings settings;
  // Without a packet the settings start from what the page shows now: the character set of its
  // region and language, for both G0 sets, and the default colours.
  settings.defaultG0G2 =
      static_cast<std::uint8_t>(DesignationOf(m_Current->GetRegion(), m_Current->GetLanguage()));
  settings.secondG0 = settings.defaultG0G2;
  const ColourTable& colours = DefaultColourTable();
  // Only the part of the table from kRedefinableColours on is copied, as the settings hold just
  // the colours that a packet can redefine.
  std::copy(colours.begin() + kRedefinableColours, colours.end(), settings.colours.begin());
  return settings;
}

// Writes the page's settings packet and brings the region and language fields into line with it.
// Either change alone makes the result true, so settings equal to the packet's can still report a
// change when the fields differed.
bool EditorSession::SetPageSettings(const EnhancementSettings& settings) {
  bool done = false;
  {
    // Opened around both changes, so that the packet and the fields belong to one step and cannot
    // be undone apart.
    const UndoStep step(*m_Current);
    done = ReplaceAsStep(*m_Current, WithSettings(m_Current->GetPackets(), kSettingsRow, settings), m_Cursor);
    // The other file types and Level 1 show the page in its own region and
    // national option: they follow the packet's, where the editor has the set.
    const int region = RegionOfDesignation(settings.defaultG0G2);
    // For a region without language labels the fields keep their values, and only the packet
    // changes.
    if (LanguageLabelsForRegion(region) != nullptr) {
      SubPageFields fields = m_Carousel->FieldsOf(m_Index);
      fields.region = region;
      // The language sits in bits 7 to 9 of the page status. The mask clears them and leaves the
      // other flags alone; language 5 then puts in 0x280.
      fields.pageStatus = (fields.pageStatus & ~0x380U) |
                          (static_cast<unsigned int>(LanguageOfDesignation(settings.defaultG0G2)) << 7);
      // Compared first, so that fields which already agree are not recorded as a change.
      if (fields != m_Carousel->FieldsOf(m_Index)) {
        m_Carousel->ChangeFields(m_Index, fields);
        // Needed here as well, because ReplaceAsStep sets no cursors when the packet was already
        // the same.
        m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
        done = true;
      }
    }
  }
  CellsEdited();
  return done;
}

bool EditorSession::RemovePageSettings() {
  const bool done =
      ReplaceAsStep(*m_Current, WithoutSettings(m_Current->GetPackets(), kSettingsRow), m_Cursor);
  CellsEdited();
  return done;
}

bool EditorSession::HasMagazineSettings() const {
  return LastPacket(m_Carousel->GetHeadPackets(), kMagazinePacketRow, kSettingsDesignation) >= 0;
}

EnhancementSettings EditorSession::MagazineSettings() const {
  const std::vector<TTXPacket>& packets = m_Carousel->GetHeadPackets();
  const int last = LastPacket(packets, kMagazinePacketRow, kSettingsDesignation);
  if (last >= 0) return ReadEnhancementSettings(packets[static_cast<std::size_t>(last)].line.Cells());
  // Without a packet of the magazine the page's settings are the starting point, with the page
  // function and coding reset, since those describe a single page.
  EnhancementSettings settings = PageSettings();
  settings.pageFunction = 0;
  settings.pageCoding = 0;
  return settings;
}

bool EditorSession::SetMagazineSettings(const EnhancementSettings& settings) {
  std::vector<TTXPacket> packets = WithSettings(m_Carousel->GetHeadPackets(), kMagazinePacketRow, settings);
  // Tested before the step is opened, so settings that are already there leave no trace in the
  // history.
  if (SamePacketCells(packets, m_Carousel->GetHeadPackets())) return false;
  {
    const UndoStep step(*m_Current);
    // The head packets belong to the carousel, not to a subpage, so the change goes through it,
    // with the shown subpage's index passed along.
    m_Carousel->ReplaceHeadPackets(m_Index, std::move(packets));
    m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
  }
  CellsEdited();
  return true;
}

bool EditorSession::RemoveMagazineSettings() {
  std::vector<TTXPacket> packets = WithoutSettings(m_Carousel->GetHeadPackets(), kMagazinePacketRow);
  // Without such a packet nothing is removed, the lists are equal and the answer is false.
  if (SamePacketCells(packets, m_Carousel->GetHeadPackets())) return false;
  {
    const UndoStep step(*m_Current);
    m_Carousel->ReplaceHeadPackets(m_Index, std::move(packets));
    m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
  }
  CellsEdited();
  return true;
}

// Sets or removes both kinds of settings in one go: a missing value means that the packet is to be
// removed, not left as it is.
bool EditorSession::SetEnhancementSettings(const std::optional<EnhancementSettings>& page,
                                           const std::optional<EnhancementSettings>& magazine) {
  bool done = false;
  {
    // This outer step takes in those that the calls below open, so one undo brings back the page's
    // and the magazine's settings together.
    const UndoStep step(*m_Current);
    const bool pageDone = page ? SetPageSettings(*page) : RemovePageSettings();
    // Both results are stored before they are combined. Calls joined directly by || would skip the
    // magazine's settings whenever the page's had changed.
    const bool magazineDone = magazine ? SetMagazineSettings(*magazine) : RemoveMagazineSettings();
    done = pageDone || magazineDone;
  }
  CellsEdited();
  return done;
}
