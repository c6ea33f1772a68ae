// SPDX-License-Identifier: GPL-3.0-or-later
// Edit commands of the main window: Undo, Copy, Select All, and inserting and
// deleting subpages.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>

#include <algorithm>
#include <string>

#include "page/carousel_edit.h"
#include "page/selection_text.h"
#include "page/ttx_page.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

void wxMIVFrame::OnUndo(wxCommandEvent&) {
  UndoLastChange();
  Refresh(false);
}

void wxMIVFrame::UndoLastChange() {
  // A deleted subpage is the newest change until the next edit: it comes
  // back first, rather than an older edit of the subpage shown instead.
  if (!m_DeletedSubPages.empty()) {
    RemovedSubPage removed = std::move(m_DeletedSubPages.back());
    m_DeletedSubPages.pop_back();
    const int index = removed.index;
    if (RestoreSubPage(m_RootPage, std::move(removed)) == nullptr) return;
    m_SubPageCount = m_RootPage->GetPageCount();
    MoveToSubPage(std::min(index, m_SubPageCount - 1));
    return;
  }
  m_CurrentPage->Undo(m_CursorPoint);
}

void wxMIVFrame::OnSelectAll(wxCommandEvent&) {
  // The whole page, header row included; the end corner is exclusive.
  m_SelectStart = {0, 0};
  m_SelectEnd = {kColumns, kDisplayRows};
  Refresh(false);
}

void wxMIVFrame::OnCopy(wxCommandEvent&) {
  SetClipboardText(wxString(SelectionText(*m_CurrentPage, m_SelectStart, m_SelectEnd)));
}

void wxMIVFrame::SetClipboardText(const wxString& text) {
  wxClipboard* clipboard = Clipboard();
  if (!clipboard->Open()) return;
  clipboard->Clear();
  clipboard->SetData(new wxTextDataObject(text));
  // Kept available after the program ends, where a clipboard manager takes it.
  clipboard->Flush();
  clipboard->Close();
}

void wxMIVFrame::OnInsertSubPage(wxCommandEvent&) {
  // Put back where it stood, a deleted subpage would now stand elsewhere.
  m_DeletedSubPages.clear();
  ++m_SubPageIndex;
  m_CurrentPage = InsertSubPageAfter(*m_CurrentPage);
  m_SubPageCount = m_RootPage->GetPageCount();
  m_CurrentPage->SetRow(
      1, "New subpage inserted " + std::to_string(m_SubPageIndex + 1) + "/" + std::to_string(m_SubPageCount));
  Refresh(false);
}

void wxMIVFrame::OnDeleteSubPage(wxCommandEvent&) {
  // The last subpage of a carousel stays.
  const int count = m_RootPage->GetPageCount();
  if (count < 2) return;
  const wxString question = wxString::Format(_("Delete subpage %d of %d?"), m_SubPageIndex + 1, count);
  if (AskUser(question, _("Please confirm"), wxYES_NO | wxICON_QUESTION) != wxYES) return;
  const bool deletingFirst = m_CurrentPage == m_RootPage.get();
  TTXPage* shown = nullptr;
  RemovedSubPage removed = RemoveSubPage(m_RootPage, m_CurrentPage, shown);
  if (shown == nullptr) return;
  m_DeletedSubPages.push_back(std::move(removed));
  m_CurrentPage = shown;
  if (!deletingFirst && m_SubPageIndex > 0) --m_SubPageIndex;
  m_SubPageCount = m_RootPage->GetPageCount();
  Refresh(false);
}
