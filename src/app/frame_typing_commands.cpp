// SPDX-License-Identifier: GPL-3.0-or-later
// Edit commands of typing: Cut, insert mode and the Insert attribute
// submenu, each spacing attribute by its name with the key that types it.
#include <wx/intl.h>
#include <wx/menu.h>

#include "command_ids.h"
#include "page/attribute_keys.h"
#include "page/page_geometry.h"
#include "page/teletext_codes.h"
#include "page_view.h"
#include "wxmiv_frame.h"

namespace {

constexpr int kColours = 8;
const char* const kColourNames[kColours] = {"black", "red",     "green", "yellow",
                                            "blue",  "magenta", "cyan",  "white"};

// The attributes after the colours, by code, as the submenu lists them; 0
// ends a group.
struct NamedAttribute {
  int code;
  const char* name;
};
const NamedAttribute kOtherAttributes[] = {
    {kFlash, "Flash"},
    {kSteady, "Steady"},
    {0, nullptr},
    {kEndBox, "End box"},
    {kStartBox, "Start box"},
    {0, nullptr},
    {kNormalSize, "Normal size"},
    {kDoubleHeight, "Double height"},
    {kDoubleWidth, "Double width"},
    {kDoubleSize, "Double size"},
    {0, nullptr},
    {kConceal, "Conceal"},
    {0, nullptr},
    {kContiguousMosaics, "Contiguous mosaics"},
    {kSeparatedMosaics, "Separated mosaics"},
    {kHoldMosaics, "Hold mosaics"},
    {kReleaseMosaics, "Release mosaics"},
    {0, nullptr},
    {kBlackBackground, "Black background"},
    {kNewBackground, "New background"},
    {0, nullptr},
    {kEscape, "ESC (switch to the second G0 set)"},
};

// The key that types `code`, as menus write keys: "Ctrl-Shift-N", "Shift-F1".
wxString KeyLabel(int code) {
  const AttributeKey key = KeyForAttribute(code);
  wxString label;
  if ((key.modifiers & MOD_CONTROL) != 0) label += "Ctrl-";
  if ((key.modifiers & MOD_SHIFT) != 0) label += "Shift-";
  if (key.keyCode >= KEY_F1 && key.keyCode <= KEY_F8) {
    label += wxString::Format("F%d", key.keyCode - KEY_F1 + 1);
  } else {
    label += static_cast<char>('A' + key.keyCode - 1);  // Ctrl with a letter: its place in the alphabet
  }
  return label;
}

wxString AttributeLabel(const wxString& name, int code) { return name + "\t" + KeyLabel(code); }

}  // namespace

// The items show the keys that type the attributes, which the page takes
// itself: the menu waits until a menu is first opened.
void wxMIVFrame::FillAttributeMenu(wxMenu& menu) {
  const CommandIds& ids = Ids();
  auto* alpha = new wxMenu;
  auto* mosaic = new wxMenu;
  // Red to white, then black, as the keys F1 to F8 run.
  for (int n = 1; n <= kColours; ++n) {
    const int colour = n % kColours;
    const wxString name = wxGetTranslation(kColourNames[colour]);
    alpha->Append(ids.insertAttribute[kAlphaBlack + colour],
                  AttributeLabel(_("Alpha ") + name, kAlphaBlack + colour),
                  _("Text in this colour from the next cell on"));
    mosaic->Append(ids.insertAttribute[kMosaicBlack + colour],
                   AttributeLabel(_("Mosaic ") + name, kMosaicBlack + colour),
                   _("Mosaics in this colour from the next cell on"));
  }
  menu.Append(ids.alphaColourMenu, _("Alpha colour"), alpha);
  menu.Append(ids.mosaicColourMenu, _("Mosaic colour"), mosaic);
  menu.AppendSeparator();
  for (const NamedAttribute& attribute : kOtherAttributes) {
    if (attribute.name == nullptr) {
      menu.AppendSeparator();
    } else {
      menu.Append(ids.insertAttribute[attribute.code],
                  AttributeLabel(wxGetTranslation(attribute.name), attribute.code));
    }
  }
}

void wxMIVFrame::BindTypingCommands() {
  const CommandIds& ids = Ids();
  Bind(wxEVT_MENU, &wxMIVFrame::OnCut, this, ids.cut);
  Bind(wxEVT_MENU, &wxMIVFrame::OnInsertMode, this, ids.insertMode);
  Bind(wxEVT_MENU, &wxMIVFrame::OnInsertAttribute, this, ids.insertAttribute[0], ids.insertAttribute[31]);
}

void wxMIVFrame::OnCut(wxCommandEvent&) {
  // The cells go only once the clipboard holds them.
  if (!m_Session->HasSelection() || !SetClipboardText(wxString(m_Session->CopyText()))) return;
  m_Session->ClearSelectedCells();
  CommandDone();
}

void wxMIVFrame::OnInsertMode(wxCommandEvent& event) {
  m_Session->SetInsertMode(event.IsChecked());
  CommandDone();
}

void wxMIVFrame::OnInsertAttribute(wxCommandEvent& event) {
  m_Session->InsertAttribute(event.GetId() - Ids().insertAttribute[0]);
  m_View->ShowCursorNow();
  CommandDone();
}
