// SPDX-License-Identifier: GPL-3.0-or-later
// Export to the online editor and Paste: the page travels in the address of
// an online teletext editor, through the clipboard and the web browser.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "editor/paste_commands.h"
#include "editor/web_export.h"
#include "locale_text.h"
#include "page/ttx_page.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

void wxMIVFrame::OnExport(wxCommandEvent&) {
  const wxString address = wxString::FromUTF8(ExportAddress(*m_RootPage, *m_CurrentPage));
  SetClipboardText(address);
  // Whether a browser came up is not looked at, nor reported: the address
  // is on the clipboard either way.
  OpenInBrowser(address);
}

wxString wxMIVFrame::GetClipboardText() {
  wxClipboard* clipboard = Clipboard();
  wxString text;
  if (!clipboard->Open()) return text;
  if (clipboard->IsSupported(wxDF_UNICODETEXT) || clipboard->IsSupported(wxDF_TEXT)) {
    wxTextDataObject data;
    if (clipboard->GetData(data)) text = data.GetText();
  }
  clipboard->Close();
  return text;
}

void wxMIVFrame::OnPaste(wxCommandEvent&) {
  const wxString text = GetClipboardText();
  if (text.empty()) return;
  // The pasted cells are the newest change, which Undo takes back first.
  m_DeletedSubPages.clear();
  if (IsOnlineEditorAddress(text.utf8_string())) {
    // The address reaches the decoder in the locale's multibyte form; a text
    // that has none changes nothing.
    DecodeAddressIntoPage(*m_CurrentPage, LocaleNarrow(text));
  } else {
    TypeTextIntoPage(*m_CurrentPage, text.ToStdWstring(), m_CursorPoint);
  }
  Refresh(false);
}
