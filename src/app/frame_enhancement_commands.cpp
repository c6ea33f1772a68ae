// SPDX-License-Identifier: GPL-3.0-or-later
// The enhancements in the window: the panel of the X/26 triplets beside the
// page (View > Enhancements panel), the page and magazine settings
// (Presentation > Page enhancements), and Edit > Enhancements: colours of
// the whole palette by triplets on the selection and the cursor's row, and
// the page's objects, defined, filled, invoked at a cell picked on the page
// and deleted.
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "carousel_player.h"
#include "command_ids.h"
#include "display/page_enhancements.h"
#include "display/triplet_characters.h"
#include "enhancements_panel.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page_enhancements_dialog.h"
#include "page_view.h"
#include "palette_names.h"
#include "triplet_edit_dialog.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

namespace {

// Connects the enhancement menus and the side panel to the session, which holds the triplets,
// objects and colours. A handler typically asks for a choice in a modal dialog, leaves on cancel,
// makes one call on the session and ends in CommandDone, which syncs the window and repaints the
// page. The panel is built on first showing and reports its own changes through the same
// CommandDone. Invoking an object is the exception in timing: the handler only starts a pick on
// the page, and callbacks finish the work later.
constexpr ObjectKind kObjectKinds[3] = {ObjectKind::Active, ObjectKind::Adaptive, ObjectKind::Passive};
// Kept in the order of kObjectKinds for the menu. ChooseObject indexes it by the integer value of
// an ObjectKind instead, so the enumerators must also count 0, 1, 2 in this order.
const char* const kObjectKindNames[3] = {"active", "adaptive", "passive"};

// One of the 32 colours of the palette, or -1 when cancelled.
int ChooseColour(wxWindow* parent, const wxString& caption, int current, const ColourTable& palette) {
  // The row chosen is returned as the colour itself, so PaletteColourNames has to list the names
  // in palette order.
  wxSingleChoiceDialog dialog(parent, _("Colour of the whole palette:"), caption,
                              PaletteColourNames(palette));
  dialog.SetSelection(current);
  // Colour 0 is a valid choice, so callers must test for a negative result, not for zero.
  if (ShowModalDialog(dialog) != wxID_OK) return -1;
  return dialog.GetSelection();
}

}  // namespace

void wxMIVFrame::AppendEnhancementsPaneItem(wxMenu* view) {
  // F6 types nothing into the page.
  view->AppendSeparator();
  // Kept because ShowEnhancementsPane and SyncEnhancementsPane use the item without a null check:
  // the View menu must be built before either runs.
  m_EnhancementsPaneItem = view->AppendCheckItem(
      Ids().enhancementsPanel, _("Enhancements panel\tF6"),
      _("Show the subpage's triplets beside the page, to add, edit, move and delete them"));
}

void wxMIVFrame::AppendPageEnhancementsItem(wxMenu* presentation) {
  presentation->Append(Ids().pageEnhancements, _("Page &enhancements..."),
                       _("The page's and the magazine's colours, character sets and side panels"));
}

// No item has a key: the menu waits until a menu is first opened.
void wxMIVFrame::FillEnhancementsMenu(wxMenu& menu) {
  const CommandIds& ids = Ids();
  menu.Append(ids.foregroundColour, _("Foreground colour..."),
              _("Colour the selection's text with a colour of the whole palette, by triplets"));
  menu.Append(ids.backgroundColour, _("Background colour..."),
              _("Colour the selection's background with a colour of the whole palette, by triplets"));
  menu.Append(ids.rowColour, _("Row colour..."), _("Give the cursor's row a colour of its own"));
  menu.Append(ids.removeRowColour, _("Remove row colour"), _("Take the cursor's row colour away"));
  menu.AppendSeparator();
  for (int i = 0; i < 3; ++i) {
    // The position in defineObject carries the kind: the item made with i = 1 later defines an
    // adaptive object.
    menu.Append(ids.defineObject[i], wxString::Format(_("Define %s object"), kObjectKindNames[i]),
                _("Add an empty object to the page, to fill with triplets and invoke"));
  }
  menu.Append(ids.addObjectTriplet, _("Add triplet to object..."),
              _("Put a triplet at the end of one of the page's objects"));
  menu.Append(ids.invokeObject, _("Invoke object..."),
              _("Show one of the page's objects at a cell picked on the page"));
  menu.Append(ids.deleteObject, _("Delete object..."), _("Take an object away with its invocations"));
}

void wxMIVFrame::BindEnhancementCommands() {
  const CommandIds& ids = Ids();
  // The new state comes from the panel, not from the item's check mark, which ShowEnhancementsPane
  // sets afterwards.
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ShowEnhancementsPane(!EnhancementsPaneShown()); },
      ids.enhancementsPanel);
  Bind(wxEVT_MENU, &wxMIVFrame::OnPageEnhancements, this, ids.pageEnhancements);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSelectionColour, this, ids.foregroundColour);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSelectionColour, this, ids.backgroundColour);
  Bind(wxEVT_MENU, &wxMIVFrame::OnRowColour, this, ids.rowColour);
  Bind(wxEVT_MENU, &wxMIVFrame::OnRemoveRowColour, this, ids.removeRowColour);
  // A range binding: the three ids must be consecutive, as OnDefineObject subtracts the first to
  // get its index.
  Bind(wxEVT_MENU, &wxMIVFrame::OnDefineObject, this, ids.defineObject[0], ids.defineObject[2]);
  Bind(wxEVT_MENU, &wxMIVFrame::OnAddObjectTriplet, this, ids.addObjectTriplet);
  Bind(wxEVT_MENU, &wxMIVFrame::OnInvokeObject, this, ids.invokeObject);
  Bind(wxEVT_MENU, &wxMIVFrame::OnDeleteObject, this, ids.deleteObject);
}

// A panel not yet made counts as hidden. IsShown tells the panel's own state, so the answer holds
// even while the frame itself is not on screen yet.
bool wxMIVFrame::EnhancementsPaneShown() const {
  return m_EnhancementsPanel != nullptr && m_EnhancementsPanel->IsShown();
}

int wxMIVFrame::EnhancementsPaneWidth() const {
  return EnhancementsPaneShown() ? m_EnhancementsPanel->GetSize().x : 0;
}

// The constructor passes false for resizeWindow when it brings the panel back, as the restored
// window size already includes it.
void wxMIVFrame::ShowEnhancementsPane(bool show, bool resizeWindow) {
  // Showing twice would widen the window twice. This also means that a hide never gets past here
  // without a panel, so the panel is only built for a show.
  if (show == EnhancementsPaneShown()) return;
  if (m_EnhancementsPanel == nullptr) {
    // The page and the panel side by side; until then the page is the
    // window's only child and fills it by itself.
    // Its commands change the page as the menus' do: the play stops first.
    m_EnhancementsPanel = new EnhancementsPanel(
        this, *m_Session,
        [this] {
          if (IsPlaying()) m_Player->Stop();
        },
        [this] { CommandDone(); }, [this](const TripletPlace& place) { m_View->SetMarker(place); });
    m_EnhancementsPanel->Hide();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_View, 1, wxEXPAND);
    sizer->Add(m_EnhancementsPanel, 0, wxEXPAND);
    SetSizer(sizer, false);
  }
  // The page keeps its size: the window grows by the panel, and shrinks
  // again, unless it fills the screen.
  const wxSize client = GetClientSize();
  // The client size was read before the panel changes, so the sum below starts from the old width.
  // With a panel 260 wide, a client area of 800 becomes 1060 on showing, and 1060 becomes 800 on
  // hiding.
  const int width = m_EnhancementsPanel->GetBestSize().x;
  m_EnhancementsPanel->Show(show);
  if (show) m_EnhancementsPanel->SetSize(width, client.y);
  // A hidden panel is no longer told to follow the session, so the place it last marked on the
  // page is replaced by a default one here.
  if (!show) m_View->SetMarker(TripletPlace{});
  if (resizeWindow && !IsMaximized() && !IsFullScreen())
    SetClientSize(client.x + (show ? width : -width), client.y);
  // Needed where the window keeps its size, maximized, full screen or restored: no resize would
  // then share the room out between page and panel.
  Layout();
  m_EnhancementsPaneItem->Check(show);
  if (show) m_EnhancementsPanel->Follow();
  CommandDone();
}

void wxMIVFrame::SyncEnhancementsPane() {
  // Compared first, so the menu item is touched only when it disagrees with the panel.
  if (m_EnhancementsPaneItem->IsChecked() != EnhancementsPaneShown())
    m_EnhancementsPaneItem->Check(EnhancementsPaneShown());
  if (EnhancementsPaneShown()) m_EnhancementsPanel->Follow();
}

void wxMIVFrame::OnPageEnhancements(wxCommandEvent&) {
  PageEnhancementsDialog dialog(this, *m_Session);
  if (ShowModalDialog(dialog) != wxID_OK) return;
  // Page and magazine settings go to the session in one call, and only after OK.
  m_Session->SetEnhancementSettings(dialog.Page(), dialog.Magazine());
  CommandDone();
}

void wxMIVFrame::OnSelectionColour(wxCommandEvent& event) {
  const bool background = event.GetId() == Ids().backgroundColour;
  // The list opens on black for a background and on white for a foreground.
  const int colour = ChooseColour(this, background ? _("Background colour") : _("Foreground colour"),
                                  background ? kBlack : kWhite, PaletteOf(*m_Session));
  if (colour < 0) return;
  const bool done =
      background ? m_Session->SetSelectionBackground(colour) : m_Session->SetSelectionForeground(colour);
  if (!done) ShowStatusNotice(_("No cell took the colour: the header row, or the colour it has already"));
  CommandDone();
}

void wxMIVFrame::OnRowColour(wxCommandEvent&) {
  const int colour = ChooseColour(this, _("Row colour"), kBlack, PaletteOf(*m_Session));
  if (colour < 0) return;
  m_Session->SetRowColour(m_Session->Cursor().y, colour);
  CommandDone();
}

void wxMIVFrame::OnRemoveRowColour(wxCommandEvent&) {
  // False means there was nothing to remove; the window is synced either way.
  if (!m_Session->RemoveRowColour(m_Session->Cursor().y))
    ShowStatusNotice(_("The row has no colour of its own"));
  CommandDone();
}

void wxMIVFrame::OnDefineObject(wxCommandEvent& event) {
  // The second item's id less the first gives 1, which picks ObjectKind::Adaptive.
  const int index = event.GetId() - Ids().defineObject[0];
  if (index < 0 || index >= 3) return;
  // Object numbers start at 1, which leaves 0 to say that the object did not fit.
  const int number = m_Session->DefineObject(kObjectKinds[index]);
  if (number == 0) {
    ShowStatusNotice(_("No room for another object in the page's packets"));
  } else {
    ShowStatusNotice(wxString::Format(_("Object %d defined: add its triplets, then invoke it"), number));
  }
  CommandDone();
  // The panel shows the new definition.
  if (number > 0 && EnhancementsPaneShown()) {
    // Listed afresh, as the new object is in no earlier listing. Object 3 is found at objects[2].
    const TripletListing listing = m_Session->Triplets();
    m_EnhancementsPanel->Choose(listing.objects[static_cast<std::size_t>(number - 1)].definition);
  }
}

// Returns the object's number, or 0 when the page has none or the dialog is cancelled; callers
// stop on 0 without touching the page.
int wxMIVFrame::ChooseObject(const wxString& caption) {
  const TripletListing listing = m_Session->Triplets();
  if (listing.objects.empty()) {
    ShowStatusNotice(_("The page has no objects: define one first"));
    return 0;
  }
  wxArrayString names;
  for (const ObjectListing& object : listing.objects) {
    names.Add(wxString::Format(_("Object %d (%s), invoked %zu times"), object.number,
                               kObjectKindNames[static_cast<int>(object.kind)], object.origins.size()));
  }
  wxSingleChoiceDialog dialog(this, _("Object:"), caption, names);
  // The last object listed is preselected: with three names, row 2.
  dialog.SetSelection(static_cast<int>(names.size()) - 1);
  if (ShowModalDialog(dialog) != wxID_OK) return 0;
  // The names were added in listing order, so the row leads back to the same entry and its number.
  return listing.objects[static_cast<std::size_t>(dialog.GetSelection())].number;
}

void wxMIVFrame::OnAddObjectTriplet(wxCommandEvent&) {
  const int object = ChooseObject(_("Add triplet to object"));
  if (object == 0) return;
  // Its rows and columns count from the object's origin.
  const TripletCharacterSets sets = TripletCharacterSetsOf(
      m_Session->Current(), &m_Session->Carousel().GetHeadPackets(), PresentationLevel::Level25);
  // The dialog starts from a white foreground colour triplet, which is what OK adds if nothing is
  // altered. The character sets are those of Level 2.5, whatever level the window shows.
  TripletEditDialog dialog(this, _("Add triplet to object"), Triplet{0, kForegroundColour, kWhite}, sets,
                           PaletteOf(*m_Session));
  if (ShowModalDialog(dialog) != wxID_OK) return;
  m_Session->AddObjectTriplet(object, dialog.Value());
  CommandDone();
}

void wxMIVFrame::OnInvokeObject(wxCommandEvent&) {
  const int object = ChooseObject(_("Invoke object"));
  if (object == 0) return;
  m_PickPrompt = wxString::Format(_("Click the cell for the origin of object %d; Escape cancels"), object);
  // The callbacks run after this handler has returned, so the object's number is captured by
  // value. Nothing is invoked until a cell is picked.
  m_View->PickCell(
      [this, object](CellPoint cell) {
        if (!m_Session->InvokeObject(object, cell)) ShowStatusNotice(_("The object cannot be invoked there"));
        CommandDone();
      },
      [this] {
        ShowStatusNotice(_("Invoke object cancelled"));
        CommandDone();
      });
  // The page needs the keyboard focus to receive the Escape that the prompt offers.
  m_View->SetFocus();
  // In place of a notice still shown, and then for as long as the picking lasts.
  ShowStatusNotice(m_PickPrompt);
  CommandDone();
}

void wxMIVFrame::OnDeleteObject(wxCommandEvent&) {
  const int object = ChooseObject(_("Delete object"));
  if (object == 0) return;
  // Choosing the object in the dialog is the only confirmation; no further question is asked.
  m_Session->DeleteObject(object);
  CommandDone();
}
