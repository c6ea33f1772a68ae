// SPDX-License-Identifier: GPL-3.0-or-later
// The binding of the main window's commands, and the Edit and Presentation
// commands, each handed to the session.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>

#include "command_ids.h"
#include "display/region_language.h"
#include "page_settings_dialog.h"
#include "page_view.h"
#include "recent_files.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

void wxMIVFrame::BindCommands() {
  const CommandIds& ids = Ids();
  Bind(wxEVT_MENU, &wxMIVFrame::OnNew, this, ids.fileNew);
  Bind(wxEVT_MENU, &wxMIVFrame::OnOpen, this, ids.fileOpen);
  Bind(wxEVT_MENU, &wxMIVFrame::OnReload, this, ids.fileReload);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSave, this, ids.fileSave);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSaveAs, this, ids.fileSaveAs);
  Bind(wxEVT_MENU, &wxMIVFrame::OnPublish, this, ids.publish);
  Bind(wxEVT_MENU, &wxMIVFrame::OnPublishSettings, this, ids.publishSettings);
  Bind(wxEVT_MENU, &wxMIVFrame::OnExport, this, ids.exportPage);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, ids.quit);
  Bind(wxEVT_MENU, &wxMIVFrame::OnNewWindow, this, ids.newWindow);
  Bind(wxEVT_MENU, &wxMIVFrame::OnRecentFile, this, RecentFiles::kFirstId,
       RecentFiles::kFirstId + RecentFiles::kMaxFiles - 1);
  // Page files dropped on the page open as Open opens them.
  // The drop is taken at once and opened after it, as a question asked
  // inside a drag would hold up the program that the files came from.
  m_View->SetDropTarget(new PageFileDropTarget([this](const wxArrayString& files) {
    CallAfter([this, files] { OpenDroppedFiles(files); });
    return !files.empty();
  }));
  Bind(wxEVT_MENU, &wxMIVFrame::OnUndo, this, ids.undo);
  Bind(wxEVT_MENU, &wxMIVFrame::OnRedo, this, ids.redo);
  Bind(wxEVT_MENU, &wxMIVFrame::OnCopy, this, ids.copy);
  Bind(wxEVT_MENU, &wxMIVFrame::OnPaste, this, ids.paste);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSelectAll, this, ids.selectAll);
  Bind(wxEVT_MENU, &wxMIVFrame::OnRowCommand, this, ids.insertRow, ids.clearPage);
  Bind(wxEVT_MENU, &wxMIVFrame::OnInsertSubPage, this, ids.insertSubpage);
  Bind(wxEVT_MENU, &wxMIVFrame::OnDeleteSubPage, this, ids.deleteSubpage);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        m_Session->NextSubPage();
        CommandDone();
      },
      ids.nextSubpage);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        m_Session->PreviousSubPage();
        CommandDone();
      },
      ids.previousSubpage);
  // Subpages inserted before the shown one or as its copy, and the mosaic operations.
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        m_Session->InsertSubPageBefore();
        CommandDone();
      },
      ids.insertSubpageBefore);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        m_Session->InsertCopyOfSubPage();
        CommandDone();
      },
      ids.insertSubpageCopy);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        // The items have consecutive ids in the order of the operations.
        m_Session->OperateOnMosaics(static_cast<MosaicOperation>(event.GetId() - Ids().mosaic[0]));
        CommandDone();
      },
      ids.mosaic[0], ids.mosaic[kMosaicOperationCount - 1]);
  Bind(wxEVT_MENU, &wxMIVFrame::OnLanguage, this, ids.language[0], ids.language[7]);
  Bind(wxEVT_MENU, &wxMIVFrame::OnRegion, this, ids.region[0], ids.region[7]);
  Bind(wxEVT_MENU, &wxMIVFrame::OnLevel, this, ids.level[0], ids.level[kLevelCount - 1]);
  Bind(wxEVT_MENU, &wxMIVFrame::OnProperties, this, ids.properties);
  Bind(wxEVT_MENU, &wxMIVFrame::OnShowHeader, this, ids.showHeader);
  Bind(wxEVT_MENU, &wxMIVFrame::OnToggleConceal, this, ids.toggleConceal);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSpecialKeys, this, ids.specialKeys);
  Bind(wxEVT_MENU, &wxMIVFrame::OnAbout, this, ids.about);
  BindViewCommands();
  BindTypingCommands();
  BindPictureCommands();
  BindMosaicToolCommands();
  BindCheckCommands();
  BindEnhancementCommands();
  BindServicePageCommands();
}

void wxMIVFrame::CommandDone() {
  SyncWithSession();
  m_View->Refresh(false);
}

void wxMIVFrame::OnUndo(wxCommandEvent&) {
  m_Session->Undo();
  CommandDone();
}

void wxMIVFrame::OnRedo(wxCommandEvent&) {
  m_Session->Redo();
  CommandDone();
}

void wxMIVFrame::OnSelectAll(wxCommandEvent&) {
  m_Session->SelectAll();
  CommandDone();
}

void wxMIVFrame::OnCopy(wxCommandEvent&) { SetClipboardText(wxString(m_Session->CopyText())); }

void wxMIVFrame::OnPaste(wxCommandEvent&) {
  // A picture without text goes into mosaics, after the import's dialog.
  if (PastePicture()) return;
  m_Session->Paste(GetClipboardText().ToStdWstring());
  CommandDone();
}

bool wxMIVFrame::SetClipboardText(const wxString& text) {
  wxClipboard* clipboard = Clipboard();
  if (!clipboard->Open()) return false;
  clipboard->Clear();
  clipboard->SetData(new wxTextDataObject(text));
  // Kept available after the program ends, where a clipboard manager takes it.
  clipboard->Flush();
  clipboard->Close();
  return true;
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

void wxMIVFrame::OnRowCommand(wxCommandEvent& event) {
  const CommandIds& ids = Ids();
  const int id = event.GetId();
  if (id == ids.insertRow) {
    m_Session->InsertRow();
  } else if (id == ids.deleteRow) {
    m_Session->DeleteRow();
  } else if (id == ids.duplicateRow) {
    m_Session->DuplicateRow();
  } else if (id == ids.insertSpace) {
    m_Session->InsertSpace();
  } else if (id == ids.deleteCharacter) {
    m_Session->DeleteCharacter();
  } else if (id == ids.clearPage) {
    m_Session->ClearPage();
  }
  // The cursor shows at once where the command left it.
  m_View->ShowCursorNow();
  CommandDone();
}

void wxMIVFrame::OnInsertSubPage(wxCommandEvent&) {
  m_Session->InsertSubPage();
  CommandDone();
}

void wxMIVFrame::OnDeleteSubPage(wxCommandEvent&) {
  if (!m_Session->CanDeleteSubPage()) return;
  const wxString question = wxString::Format(_("Delete subpage %d of %d?"), m_Session->SubPageIndex() + 1,
                                             m_Session->SubPageCount());
  if (AskUser(question, _("Please confirm"), wxYES_NO | wxICON_QUESTION) != wxYES) return;
  m_Session->DeleteSubPage();
  CommandDone();
}

void wxMIVFrame::OnLanguage(wxCommandEvent& event) {
  // The eight items have consecutive ids in menu order.
  m_Session->SetLanguage(event.GetId() - Ids().language[0]);
  CommandDone();
}

void wxMIVFrame::OnRegion(wxCommandEvent& event) {
  m_Session->SetRegion(RegionAtMenuPosition(event.GetId() - Ids().region[0]));
  CommandDone();
}

void wxMIVFrame::OnLevel(wxCommandEvent& event) {
  const int index = event.GetId() - Ids().level[0];
  if (index < 0 || index >= kLevelCount) return;
  m_Session->SetLevel(static_cast<PresentationLevel>(index));
  CommandDone();
}

void wxMIVFrame::OnShowHeader(wxCommandEvent& event) {
  // The check mark has moved already; the session follows it.
  m_Session->SetShowHeader(event.IsChecked());
  CommandDone();
}

void wxMIVFrame::OnToggleConceal(wxCommandEvent&) {
  m_Session->ToggleReveal();
  SyncWithSession();
}

// Made when first needed: building its controls would cost every start-up
// some milliseconds for a dialog that many sessions never open.
PageSettingsDialog* wxMIVFrame::PageSettings() {
  if (m_PageSettingsDialog == nullptr) {
    m_PageSettingsDialog = new PageSettingsDialog(this, 1000, wxDefaultPosition, wxDefaultSize);
  }
  return m_PageSettingsDialog;
}

void wxMIVFrame::OnProperties(wxCommandEvent&) {
  PageSettingsDialog& dialog = *PageSettings();
  dialog.SetProperties(m_Session->Properties());
  if (ShowModalDialog(dialog) != wxID_OK) return;
  m_Session->SetProperties(dialog.GetProperties());
  CommandDone();
}

void wxMIVFrame::OnExport(wxCommandEvent&) {
  const wxString address = wxString::FromUTF8(m_Session->ExportAddress());
  SetClipboardText(address);
  // The address is on the clipboard either way: the user is told so, and
  // where no browser could be started, told to paste it.
  if (OpenInBrowser(address)) {
    ShowStatusNotice(_("The page's address is on the clipboard, and goes to the web browser"));
  } else {
    AskUser(_("No web browser could be started. The page's address is on the clipboard: paste it into a "
              "web browser's address bar to open the page in the online editor."),
            _("Export"), wxOK | wxICON_INFORMATION | wxCENTRE);
  }
}
