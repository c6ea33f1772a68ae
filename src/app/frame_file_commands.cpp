// SPDX-License-Identifier: GPL-3.0-or-later
// File commands of the main window: New, Open, Save, Save as, New Window,
// the close question; and the Help menu's About and Special keys.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <functional>
#include <memory>
#include <utility>

#include "app_version.h"
#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "help_frame.h"
#include "locale_text.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "page_file_prompts.h"
#include "page_view.h"
#include "recent_files.h"
#include "stream_page_choice.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

namespace {

// The types in the order of the Save as dialog's filters.
PageFileType PageFileTypeForChoice(int filterIndex) {
  switch (filterIndex) {
    case 1: return PageFileType::T42;
    case 2: return PageFileType::EP1;
    default: return PageFileType::TTI;
  }
}

const char* PageFileExtension(PageFileType type) {
  switch (type) {
    case PageFileType::T42: return ".t42";
    case PageFileType::EP1: return ".ep1";
    case PageFileType::TTI: break;
  }
  return ".tti";
}

// A note as a sentence: a capital letter and a full stop.
wxString SentenceOf(const std::string& phrase) {
  wxString text = LocaleWide(phrase);
  if (!text.empty()) text[0] = wxToupper(text[0]);
  return text + ".";
}

}  // namespace

bool wxMIVFrame::ConfirmDiscardChanges() {
  if (!m_Session->IsModified()) return true;
  // Enter answers No: a key pressed without reading never throws the work away.
  return AskUser(_("The file has not been saved... continue closing?"), _("Please confirm"),
                 wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES;
}

void wxMIVFrame::NewPage() {
  m_Session->NewPage();
  CommandDone();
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
  ReadPageFile(choice.path, choice.name);
}

void wxMIVFrame::OnReload(wxCommandEvent&) {
  if (!m_Session->CanReload() || !ConfirmDiscardChanges()) return;
  std::string problem;
  if (!m_Session->Reload(problem)) {
    CommandDone();
    AskUser(wxString::Format(_("The page was not reloaded: %s.\nIt stays as it is."), LocaleWide(problem)),
            _("Error"), wxOK | wxICON_ERROR);
    return;
  }
  CommandDone();
  m_View->Refresh(true);
  ShowStatusNotice(_("Read again from its file"));
}

void wxMIVFrame::OpenPageFile(const wxString& path, const wxString& name) {
  if (!ConfirmDiscardChanges()) return;
  ReadPageFile(path, name);
}

void wxMIVFrame::ReadPageFile(const wxString& path, const wxString& name) {
  // A pipe or a device is refused before the carousel is given up for it.
  if (IsNotRegularFile(LocaleNarrow(path))) {
    PageLoadOutcome refused;
    refused.notRegularFile = true;
    ReportLoadOutcome(refused, path);
    return;
  }
  // A packet stream holds many pages: the user picks one, or keeps the
  // carousel there is by choosing none.
  StreamPageChoice stream = OpenStreamPage(this, path, name);
  if (stream.cancelled) return;
  if (stream.isStream) {
    m_Session->ShowCarousel(std::move(stream.page), stream.source);
  } else {
    // A name without a multibyte form becomes empty, and the load fails.
    m_Session->Open(LocaleNarrow(path), LocaleNarrow(name));
  }
  RememberOpenedFile(path);
  ShowOpenedCarousel(path, stream.notice);
}

RecentFiles& wxMIVFrame::Recent() { return m_RecentFiles->Files(); }

void wxMIVFrame::RememberFile(const wxString& path) { Recent().Add(path); }

void wxMIVFrame::RememberOpenedFile(const wxString& path) {
  const TTXCarousel& carousel = m_Session->Carousel();
  if (carousel.IsLoaded() && carousel.GetLoadOutcome().format != PageFileFormat::RawDump) {
    RememberFile(path);
  } else {
    Recent().Forget(path);
  }
}

void wxMIVFrame::OnRecentFile(wxCommandEvent& event) {
  const int index = event.GetId() - RecentFiles::kFirstId;
  if (index < 0 || static_cast<std::size_t>(index) >= Recent().Count()) return;
  const wxString path = Recent().File(static_cast<std::size_t>(index));
  // A file gone since it was opened leaves the list before anything is asked.
  if (!wxFileName::Exists(path)) {
    Recent().Remove(static_cast<std::size_t>(index));
    CommandDone();
    AskUser(
        wxString::Format(_("%s cannot be found: it has been moved or deleted.\nIt is taken off the recent "
                           "files."),
                         path),
        _("Error"), wxOK | wxICON_ERROR);
    return;
  }
  OpenPageFile(path, wxFileName(path).GetFullName());
}

bool wxMIVFrame::OpenDroppedFiles(const wxArrayString& files) {
  if (files.empty() || !ConfirmDiscardChanges()) return false;
  ReadPageFile(files[0], wxFileName(files[0]).GetFullName());
  for (std::size_t i = 1; i < files.size(); ++i) {
    auto* window = new wxMIVFrame(nullptr, wxID_ANY, files[i]);
    window->Show(true);
  }
  return true;
}

void wxMIVFrame::ShowOpenedCarousel(const wxString& path, const wxString& notice) {
  SyncWithSession();
  m_View->Refresh(true);
  m_View->Update();
  ReportLoadOutcome(m_Session->Carousel().GetLoadOutcome(), path);
  if (!notice.empty()) ShowStatusNotice(notice);
}

void wxMIVFrame::OfferStreamPages(const wxString& path) {
  StreamPageChoice stream =
      OpenStreamPage(this, path, wxFileName(path).GetFullName(), StreamChoiceCancel::OpensFirstPage);
  // Read again, the stream gives the page shown, or the one chosen in its
  // place; a change made meanwhile is not given up unasked.
  if (stream.page == nullptr || !ConfirmDiscardChanges()) {
    ReportLoadOutcome(m_Session->Carousel().GetLoadOutcome(), path);
    return;
  }
  m_Session->ShowCarousel(std::move(stream.page), stream.source);
  ShowOpenedCarousel(path, stream.notice);
}

bool wxMIVFrame::Saved(SaveResult result, PageFileType type,
                       const std::function<SaveResult(CutFileAnswer)>& saveAgain) {
  if (result.status == SaveResult::Status::NeedsCutFileAnswer) {
    if (!ConfirmSaveOverCutFile(m_Session->CutFileQuestionFor(result.path))) return false;
    result = saveAgain(CutFileAnswer::WriteOver);
  }
  CommandDone();
  if (result.status != SaveResult::Status::Saved) {
    ReportNotSaved(result);
    return false;
  }
  // What the writing had to change. An EP1 file's note is only the
  // subpages it left out, which the author was asked about before.
  if (!result.note.empty() && type != PageFileType::EP1) {
    AskUser(SentenceOf(result.note), _("Saved"), wxOK | wxICON_INFORMATION);
  }
  return true;
}

void wxMIVFrame::OnSave(wxCommandEvent&) { SaveToItsFile(); }

void wxMIVFrame::OnSaveAs(wxCommandEvent&) { SaveUnderChosenName(); }

bool wxMIVFrame::SaveToItsFile() {
  // Another program or window may have written the file since this one
  // read or saved it: its work is not replaced unasked.
  switch (AskAboutChangedFile(m_Session->CheckSaveTarget())) {
    case ChangedFileAnswer::Save: break;
    case ChangedFileAnswer::SaveAs: return SaveUnderChosenName();
    case ChangedFileAnswer::Cancel: return false;
  }
  const LeftOut leftOut = m_Session->SaveLeavesOutAnew();
  if (leftOut.Any() && !ConfirmSaveLeavingOut(LocaleWide(m_Session->Carousel().GetShortFilename()),
                                              m_Session->SaveType(), leftOut, true)) {
    return false;
  }
  return Saved(m_Session->Save(), m_Session->SaveType(),
               [this](CutFileAnswer answer) { return m_Session->Save(answer); });
}

bool wxMIVFrame::SaveUnderChosenName() {
  FileChoice choice = ChooseFile(*SaveDialog());
  if (!choice.chosen) return false;
  // The name's own extension says the type; a name without one takes the
  // type chosen in the dialog and its extension. The dialog asked about
  // replacing the name as typed, not this one.
  PageFileType type = PageFileTypeForChoice(choice.filterIndex);
  if (HasPageFileExtension(LocaleNarrow(choice.path))) {
    type = PageFileTypeForName(LocaleNarrow(choice.path));
  } else if (!wxFileName(choice.path).HasExt()) {
    choice.path += PageFileExtension(type);
    choice.name += PageFileExtension(type);
    if (wxFileName::Exists(choice.path) &&
        AskUser(wxString::Format(_("%s already exists.\nDo you want to replace it?"), choice.name),
                _("Please confirm"), wxYES_NO | wxICON_QUESTION) != wxYES) {
      return false;
    }
  }
  // What the type has no place for is told before anything is written.
  const LeftOut leftOut = m_Session->SaveAsLeavesOut(type);
  if (leftOut.Any() && !ConfirmSaveLeavingOut(choice.name, type, leftOut, false)) return false;
  const std::string path = LocaleNarrow(choice.path);
  const std::string name = LocaleNarrow(choice.name);
  auto saveAs = [this, &path, &name, type](CutFileAnswer answer) {
    return m_Session->SaveAs(path, name, type, answer);
  };
  if (!Saved(saveAs(CutFileAnswer::NotAsked), type, saveAs)) return false;
  RememberFile(choice.path);
  return true;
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
