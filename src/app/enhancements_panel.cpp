// SPDX-License-Identifier: GPL-3.0-or-later
#include "enhancements_panel.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <utility>

#include "display/page_enhancements.h"
#include "display/triplet_characters.h"
#include "editor/editor_session.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "palette_names.h"
#include "triplet_edit_dialog.h"
#include "user_prompts.h"

namespace {

// The values are the list's column indexes, so their order must match the AppendColumn calls in
// the constructor. Relist writes the cells by them and RowText reads them back.
enum Column { kWordsColumn, kRawColumn, kNoteColumn };

// The place is compared as well as the shown text and marks: MarkChosen passes it on from
// m_Entries, so an entry that reads the same but now acts on another cell must still cause a
// relist.
bool SameEntry(const TripletEntry& a, const TripletEntry& b) {
  return a.words == b.words && a.triplet.address == b.triplet.address && a.triplet.mode == b.triplet.mode &&
         a.triplet.data == b.triplet.data && a.invalid == b.invalid && a.unused == b.unused &&
         a.group == b.group && a.object == b.object && a.packet == b.packet && a.index == b.index &&
         a.place.scope == b.place.scope && a.place.row == b.place.row && a.place.column == b.place.column;
}

// Order matters, as row i of the list stands for entry i. The sizes are compared first, which
// keeps the index into `b` in range.
bool SameEntries(const std::vector<TripletEntry>& a, const std::vector<TripletEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameEntry(a[i], b[i])) return false;
  }
  return true;
}

// The word beside an entry, so that the mark is not told by colour alone.
wxString NoteOf(const TripletEntry& e) {
  // The marks add up: an invalid entry within object 3 reads "invalid, object 3". An object number
  // of 0 or less adds nothing.
  wxString note;
  if (e.invalid) note = _("invalid");
  if (e.unused) note += (note.empty() ? "" : ", ") + _("unused");
  if (e.object > 0) note += (note.empty() ? "" : ", ") + wxString::Format(_("object %d"), e.object);
  return note;
}

}  // namespace

// The session is kept by reference and must outlive the panel. On a page with triplets the closing
// Follow() already calls `mark`, so whatever that callback uses must be ready before the panel is
// built.
EnhancementsPanel::EnhancementsPanel(wxWindow* parent, EditorSession& session, std::function<void()> before,
                                     std::function<void()> done,
                                     std::function<void(const TripletPlace&)> mark)
    : wxPanel(parent, wxID_ANY),
      m_Session(session),
      m_Before(std::move(before)),
      m_Done(std::move(done)),
      m_Mark(std::move(mark)) {
  // The desktop's own font: the window's is the teletext one.
  SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_Summary = new wxStaticText(this, wxID_ANY, wxEmptyString);
  sizer->Add(m_Summary, 0, wxEXPAND | wxALL, FromDIP(4));
  m_List = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(440, 200)), wxLC_REPORT);
  m_List->AppendColumn(_("Triplet"), wxLIST_FORMAT_LEFT, FromDIP(290));
  m_List->AppendColumn(_("Raw"), wxLIST_FORMAT_LEFT, FromDIP(85));
  m_List->AppendColumn(_("Note"), wxLIST_FORMAT_LEFT, FromDIP(90));
  sizer->Add(m_List, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(4));

  auto* buttons = new wxGridSizer(4, FromDIP(2), FromDIP(2));
  // Buttons made with `needsEntry` are also kept in m_EntryButtons, which EnableButtons switches
  // as the choice comes and goes. The two Add commands stay out of it because they work without a
  // choice.
  const auto button = [&](const wxString& label, std::function<void()> command, bool needsEntry) {
    auto* b = new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    b->Bind(wxEVT_BUTTON, [command = std::move(command)](wxCommandEvent&) { command(); });
    buttons->Add(b, 0, wxEXPAND);
    if (needsEntry) m_EntryButtons.push_back(b);
  };
  button(
      _("Add before"), [this] { AddTriplet(false); }, false);
  button(
      _("Add after"), [this] { AddTriplet(true); }, false);
  button(
      _("Edit..."), [this] { EditTriplet(); }, true);
  button(
      _("Copy"), [this] { CopyTriplet(); }, true);
  button(
      _("Move up"), [this] { MoveTriplet(-1); }, true);
  button(
      _("Move down"), [this] { MoveTriplet(1); }, true);
  button(
      _("Delete"), [this] { DeleteTriplet(); }, true);
  sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(4));
  SetSizer(sizer);

  m_List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
    MarkChosen();
    EnableButtons();
  });
  m_List->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
    MarkChosen();
    EnableButtons();
  });
  m_List->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EditTriplet(); });
  m_List->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
    if (event.GetKeyCode() == WXK_DELETE) DeleteTriplet();
  });
  // The buttons' commands on the entry under the pointer, from a menu there.
  m_List->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
    wxMenu menu;
    const bool chosen = Chosen() >= 0;
    const struct {
      const wxString label;
      std::function<void()> command;
      bool enabled;
    } items[] = {
        {_("Add before"), [this] { AddTriplet(false); }, true},
        {_("Add after"), [this] { AddTriplet(true); }, true},
        {_("Edit..."), [this] { EditTriplet(); }, chosen},
        {_("Copy"), [this] { CopyTriplet(); }, chosen},
        {_("Move up"), [this] { MoveTriplet(-1); }, chosen},
        {_("Move down"), [this] { MoveTriplet(1); }, chosen},
        {_("Delete"), [this] { DeleteTriplet(); }, chosen},
    };
    std::vector<std::function<void()>> commands;
    for (const auto& item : items) {
      // Ids run on from wxID_HIGHEST + 1 in item order, so the id gives back the index: "Edit...",
      // the third item, gets wxID_HIGHEST + 3 and is found again at index 2.
      const int id = wxID_HIGHEST + 1 + static_cast<int>(commands.size());
      menu.Append(id, item.label)->Enable(item.enabled);
      commands.push_back(item.command);
    }
    // The command runs only after the menu has closed. A menu dismissed without a pick returns
    // wxID_NONE, which makes the index negative, and nothing runs.
    const int picked = GetPopupMenuSelectionFromUser(menu);
    const int index = picked - wxID_HIGHEST - 1;
    if (index >= 0 && index < static_cast<int>(commands.size())) commands[static_cast<std::size_t>(index)]();
  });
  Follow();
}

// Calling this when nothing has changed is harmless: the rows, the choice and the scroll position
// stay untouched. The item count is compared too, so that a list out of step with m_Entries is
// built again.
void EnhancementsPanel::Follow() {
  const TripletListing listing = m_Session.Triplets();
  if (!SameEntries(listing.entries, m_Entries) ||
      m_List->GetItemCount() != static_cast<int>(m_Entries.size())) {
    Relist(listing);
  }
}

void EnhancementsPanel::Relist(const TripletListing& listing) {
  // The choice is read before DeleteAllItems drops it, and is kept by position, not by which
  // triplet it was.
  const int chosen = Chosen();
  const int chosenCount = ChosenCount();
  m_Entries = listing.entries;
  m_List->Freeze();
  m_List->DeleteAllItems();
  int invalid = 0;
  int unused = 0;
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    const TripletEntry& e = m_Entries[i];
    const long row = static_cast<long>(i);
    // The triplets after a row address stand under it.
    const bool grouped = e.group >= 0 && static_cast<std::size_t>(e.group) != i;
    // `group` is the index of the entry that heads the group. With entries 4, 5 and 6 all of group
    // 4, entry 4 stands flush and 5 and 6 are indented; a negative group means no indent.
    m_List->InsertItem(row, (grouped ? "    " : "") + wxString::FromUTF8(e.words));
    m_List->SetItem(row, kRawColumn,
                    wxString::Format("%d %d %d", e.triplet.address, e.triplet.mode, e.triplet.data));
    m_List->SetItem(row, kNoteColumn, NoteOf(e));
    // An entry both invalid and unused is red and counts as invalid only, though its note names
    // both.
    if (e.invalid) {
      m_List->SetItemTextColour(row, *wxRED);
      ++invalid;
    } else if (e.unused) {
      m_List->SetItemTextColour(row, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
      ++unused;
    }
  }
  m_List->Thaw();
  wxString summary =
      wxString::Format(_("%zu triplets, %zu objects"), m_Entries.size(), listing.objects.size());
  if (invalid > 0) summary += wxString::Format(_(", %d invalid"), invalid);
  if (unused > 0) summary += wxString::Format(_(", %d unused"), unused);
  m_Summary->SetLabel(summary);
  // The old choice is cut to the new length. With rows 8 and 9 chosen out of ten and both deleted,
  // eight entries remain: `first` becomes 7 and the count 1, so the last entry is chosen.
  if (chosen >= 0 && !m_Entries.empty()) {
    const int first = std::min(chosen, static_cast<int>(m_Entries.size()) - 1);
    Choose(first, std::min(chosenCount, static_cast<int>(m_Entries.size()) - first));
  } else {
    // Choose() would have renewed the mark; without it the mark of an entry that is gone must be
    // cleared here.
    MarkChosen();
  }
  EnableButtons();
}

int EnhancementsPanel::Chosen() const {
  return static_cast<int>(m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// Counts only the unbroken run from the first chosen row, because the session's commands take a
// start and a count. With rows 2, 3 and 5 chosen the result is 2.
int EnhancementsPanel::ChosenCount() const {
  const int first = Chosen();
  if (first < 0) return 0;
  int count = 1;
  while (first + count < m_List->GetItemCount() &&
         m_List->GetItemState(first + count, wxLIST_STATE_SELECTED) != 0) {
    ++count;
  }
  return count;
}

// Rows outside the range are released first, then those inside are selected, with the focus on the
// first. An index of -1 with the default count selects nothing and so clears the choice.
void EnhancementsPanel::Choose(int index, int count) {
  for (long i = m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
       i = m_List->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    if (i < index || i >= index + count) m_List->SetItemState(i, 0, wxLIST_STATE_SELECTED);
  }
  for (int i = index; i < index + count && i >= 0 && i < m_List->GetItemCount(); ++i) {
    const long state = i == index ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : wxLIST_STATE_SELECTED;
    m_List->SetItemState(i, state, state);
  }
  if (index >= 0 && index < m_List->GetItemCount()) m_List->EnsureVisible(index);
  // Called outright because a choice that alters no row's state raises no event, while the entry
  // behind that row may be a new one.
  MarkChosen();
  EnableButtons();
}

wxString EnhancementsPanel::RowText(int index) const {
  return m_List->GetItemText(index, kWordsColumn) + " | " + m_List->GetItemText(index, kRawColumn) + " | " +
         m_List->GetItemText(index, kNoteColumn);
}

// The index comes from the list but is looked up in m_Entries, hence the check against that
// vector's size. With nothing chosen an empty place is sent, which takes the mark away.
void EnhancementsPanel::MarkChosen() {
  const int chosen = Chosen();
  m_Mark(chosen >= 0 && chosen < static_cast<int>(m_Entries.size())
             ? m_Entries[static_cast<std::size_t>(chosen)].place
             : TripletPlace{});
}

void EnhancementsPanel::EnableButtons() {
  const bool chosen = Chosen() >= 0;
  for (wxButton* b : m_EntryButtons) {
    if (b->IsEnabled() != chosen) b->Enable(chosen);
  }
}

// `triplet` is both the starting value and the result; it is written only when the dialog ends
// with OK.
bool EnhancementsPanel::AskForTriplet(const wxString& title, Triplet& triplet) {
  const TripletCharacterSets sets = TripletCharacterSetsOf(
      m_Session.Current(), &m_Session.Carousel().GetHeadPackets(), PresentationLevel::Level25);
  std::vector<ObjectChoice> objects;
  // `definition` is an index into the entries of this same listing, so objects and entries must
  // come from one call and not be mixed with m_Entries.
  const TripletListing listing = m_Session.Triplets();
  for (const ObjectListing& object : listing.objects) {
    const TripletEntry& definition = listing.entries[static_cast<std::size_t>(object.definition)];
    objects.push_back({object.number, object.kind, {definition.packet, definition.index}});
  }
  TripletEditDialog dialog(this, title, triplet, sets, PaletteOf(m_Session), std::move(objects));
  if (ShowModalDialog(dialog) != wxID_OK) return false;
  triplet = dialog.Value();
  return true;
}

void EnhancementsPanel::AddTriplet(bool after) {
  m_Before();
  const int chosen = Chosen();
  const int count = static_cast<int>(m_Entries.size());
  // The index the new triplet will have. With row 3 chosen it is 3 for before and 4 for after;
  // with no choice it is 0 or the end of the list.
  const int before = chosen < 0 ? (after ? count : 0) : (after ? chosen + 1 : chosen);
  // A new one starts as the cursor's cell: an active position on a list
  // without one, a foreground colour of its column after one.
  const CellPoint cursor = m_Session.Cursor();
  // Row 0 is raised to 1, because kFirstRowAddress with nothing added stands for row 24.
  const int row = std::max(1, cursor.y);
  Triplet triplet{static_cast<std::uint8_t>(row == 24 ? kFirstRowAddress : kFirstRowAddress + row),
                  kSetActivePosition, static_cast<std::uint8_t>(cursor.x)};
  // The test is on the insertion index, so adding before the first entry also offers an active
  // position: no entry ahead of it could have set a row.
  if (before > 0) triplet = Triplet{static_cast<std::uint8_t>(cursor.x), kForegroundColour, kWhite};
  if (!AskForTriplet(after ? _("Add triplet after") : _("Add triplet before"), triplet)) return;
  // Follow() comes before Choose(), since the new row must be in the list before it can be
  // selected. When the session refuses, neither the callback nor the list is touched.
  if (m_Session.InsertTriplets(before, {triplet})) {
    m_Done();
    Follow();
    Choose(before);
  }
}

void EnhancementsPanel::EditTriplet() {
  m_Before();
  const int chosen = Chosen();
  if (chosen < 0 || chosen >= static_cast<int>(m_Entries.size())) return;
  // The dialog works on a copy; m_Entries changes only when Follow() reads the session again.
  Triplet triplet = m_Entries[static_cast<std::size_t>(chosen)].triplet;
  if (!AskForTriplet(_("Edit triplet"), triplet)) return;
  if (m_Session.ChangeTriplet(chosen, triplet)) {
    m_Done();
    Follow();
    Choose(chosen);
  }
}

void EnhancementsPanel::CopyTriplet() {
  m_Before();
  const int chosen = Chosen();
  const int count = ChosenCount();
  // The copies go right behind the run: rows 2 and 3 are copied to index 4, and the copies, now
  // rows 4 and 5, become the choice.
  if (chosen < 0 || !m_Session.CopyTriplets(chosen, count, chosen + count)) return;
  m_Done();
  Follow();
  Choose(chosen + count, count);
}

// Only the sign of `by` counts; a run moves one entry at a time.
void EnhancementsPanel::MoveTriplet(int by) {
  m_Before();
  const int chosen = Chosen();
  const int count = ChosenCount();
  if (chosen < 0) return;
  // Before the entry above, or before the one after the entry below.
  const int to = by < 0 ? chosen - 1 : chosen + count + 1;
  // `to` counts in the list as it stands before the move. Rows 2 and 3 going down give 5 and end
  // as rows 3 and 4. At the ends `to` becomes -1 or one more than the size, and the session's
  // answer decides.
  if (!m_Session.MoveTriplets(chosen, count, to)) return;
  m_Done();
  Follow();
  Choose(by < 0 ? chosen - 1 : chosen + 1, count);
}

void EnhancementsPanel::DeleteTriplet() {
  m_Before();
  const int chosen = Chosen();
  if (chosen < 0 || !m_Session.DeleteTriplets(chosen, ChosenCount())) return;
  m_Done();
  // No Choose() is needed: Relist keeps the position, so the entries that move up into the gap are
  // chosen next.
  Follow();
}
