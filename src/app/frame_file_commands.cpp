// SPDX-License-Identifier: GPL-3.0-or-later
// File commands of the main window: New, Open, Save, Save as, New Window,
// the close question; and the Help menu's About and Special keys.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <memory>

#include "app_version.h"
#include "display/help_frame.h"
#include "formats/page_file_reader.h"
#include "locale_text.h"
#include "page/ttx_page.h"
#include "page_file_prompts.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

bool wxMIVFrame::ConfirmDiscardChanges() {
  if (m_RootPage == nullptr || !m_RootPage->IsModified()) return true;
  return AskUser(_("The file has not been saved... continue closing?"), _("Please confirm"),
                 wxYES_NO | wxICON_QUESTION) == wxYES;
}

void wxMIVFrame::NewPage() {
  m_DeletedSubPages.clear();
  m_CurrentPage = nullptr;
  m_RootPage.reset();
  m_RootPage = std::make_unique<TTXPage>();
  m_CurrentPage = m_RootPage.get();
  SetTitle(wxEmptyString);
  SyncLanguageMenu();
  SelectRegion(0);
  SelectLevelOfCarousel();
  m_SubPageIndex = 0;
  m_SubPageCount = m_RootPage->GetPageCount();
  Refresh(false);
}

void wxMIVFrame::OnNew(wxCommandEvent&) {
  // Unsaved work is never thrown away without the question that closing asks.
  if (!ConfirmDiscardChanges()) return;
  NewPage();
}

void wxMIVFrame::OnOpen(wxCommandEvent&) {
  if (!ConfirmDiscardChanges()) return;
  const FileChoice choice = ChooseFile(*OpenDialog());
  if (!choice.chosen) return;
  // A pipe or a device is refused before the carousel is given up for it.
  if (IsNotRegularFile(LocaleNarrow(choice.path))) {
    PageLoadOutcome refused;
    refused.notRegularFile = true;
    ReportLoadOutcome(refused, choice.path);
    return;
  }

  m_DeletedSubPages.clear();
  m_CurrentPage = nullptr;
  m_RootPage.reset();
  // The loading constructor tries every reader in turn, whatever the name or
  // the dialog's filter. A name without a multibyte form becomes empty, and
  // the load fails.
  m_RootPage = std::make_unique<TTXPage>(LocaleNarrow(choice.path), LocaleNarrow(choice.name));
  m_SaveItem->Enable(m_RootPage->IsLoaded());
  m_SubPageCount = m_RootPage->GetPageCount();
  m_SubPageIndex = 0;
  m_CurrentPage = m_RootPage.get();
  SyncLanguageMenu();
  SelectRegion(m_RootPage->GetRegion());
  SelectLevelOfCarousel();
  SetTitle(LocaleWide(m_RootPage->GetFilename()));
  Refresh(true);
  Update();
  ReportLoadOutcome(m_RootPage->GetLoadOutcome(), choice.path);
}

bool wxMIVFrame::SaveCarousel(const std::string& path) {
  const bool overCutFile = WritesOverCutFile(*m_RootPage, path);
  if (overCutFile && !ConfirmSaveOverCutFile(*m_RootPage, path)) return false;
  std::string why;
  if (!m_RootPage->SavePage(path, &why)) {
    ReportNotSaved(why);
    return false;
  }
  // The file now holds the carousel as it is: later saves need not ask.
  if (overCutFile) m_RootPage->ForgetLoadCut();
  return true;
}

void wxMIVFrame::OnSave(wxCommandEvent&) { SaveCarousel(m_RootPage->GetFilename()); }

void wxMIVFrame::OnSaveAs(wxCommandEvent&) {
  FileChoice choice = ChooseFile(*SaveDialog());
  if (!choice.chosen) return;
  // A name without an extension is a TTI file's. The dialog asked about
  // replacing the name as typed, not this one.
  if (!wxFileName(choice.path).HasExt()) {
    choice.path += ".tti";
    choice.name += ".tti";
    if (wxFileName::Exists(choice.path) &&
        AskUser(wxString::Format(_("%s already exists.\nDo you want to replace it?"), choice.name),
                _("Please confirm"), wxYES_NO | wxICON_QUESTION) != wxYES) {
      return;
    }
  }
  const std::string path = LocaleNarrow(choice.path);
  if (!SaveCarousel(path)) return;
  m_RootPage->SetFilename(path);
  m_RootPage->SetShortFilename(LocaleNarrow(choice.name));
  // The names are not part of what was written: the carousel still matches its file.
  m_RootPage->ClearModified();
  SetTitle(choice.path);
  m_SaveItem->Enable(true);
}

void wxMIVFrame::OnNewWindow(wxCommandEvent&) {
  auto* window = new wxMIVFrame(nullptr, wxID_ANY, kDefaultPageName);
  window->NewPage();
  window->Show(true);
}

void wxMIVFrame::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && !ConfirmDiscardChanges()) {
    event.Veto();
    return;
  }
  Destroy();
}

void wxMIVFrame::OnAbout(wxCommandEvent&) {
  AskUser(_("Teletext editor\n"
            "A teletext page editor made by the wxMIV project\n"
            "https://wxmiv.example.org/"),
          wxGetTranslation("Welcome to wxMIV ") + kVersion, wxOK | wxCENTRE);
}

// Made when first needed, hidden, and kept: its close box only hides it.
HelpFrame* wxMIVFrame::Help() {
  if (m_HelpFrame == nullptr) m_HelpFrame = new HelpFrame(this, 1, wxPoint(50, 50), wxSize(200, 600));
  return m_HelpFrame;
}

void wxMIVFrame::OnSpecialKeys(wxCommandEvent&) {
  // Shown where the user left it; brought to the front when it was behind.
  Help()->Show(true);
  Help()->Raise();
}
