// Edit commands of the main window: Undo, Copy, Select All, and inserting and
// deleting subpages.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <string>

#include "page/carousel_edit.h"
#include "page/selection_text.h"
#include "page/ttx_page.h"
#include "wxmiv_frame.h"

void wxMIVFrame::OnUndo(wxCommandEvent&) {
  m_CurrentPage->Undo(m_CursorPoint);
  Refresh(false);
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
  ++m_SubPageIndex;
  m_CurrentPage = InsertSubPageAfter(*m_CurrentPage);
  m_SubPageCount = m_RootPage->GetPageCount();
  m_CurrentPage->SetRow(
      1, "New subpage inserted " + std::to_string(m_SubPageIndex + 1) + "/" + std::to_string(m_SubPageCount));
  Refresh(false);
}

void wxMIVFrame::OnDeleteSubPage(wxCommandEvent&) {
  // The last subpage of a carousel stays.
  if (m_RootPage->GetPageCount() < 2) return;
  const bool deletingFirst = m_CurrentPage == m_RootPage.get();
  TTXPage* shown = DeleteSubPage(m_RootPage, m_CurrentPage);
  if (shown == nullptr) return;
  m_CurrentPage = shown;
  if (!deletingFirst && m_SubPageIndex > 0) --m_SubPageIndex;
  m_SubPageCount = m_RootPage->GetPageCount();
  Refresh(false);
}
