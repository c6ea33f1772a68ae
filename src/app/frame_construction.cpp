// SPDX-License-Identifier: GPL-3.0-or-later
// Building and destroying the main window.
#include <wx/log.h>
#include <wx/persist/toplevel.h>

#include <algorithm>
#include <iostream>

#include "app_version.h"
#include "command_ids.h"
#include "display_font.h"
#include "formats/page_readers.h"
#include "help_frame.h"
#include "locale_text.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"
#include "page_file_prompts.h"
#include "wx_settings_store.h"
#include "wxmiv_frame.h"

namespace {

constexpr int kStartPoints = 10;

}  // namespace

wxMIVFrame::wxMIVFrame(wxWindow* parent, wxWindowID id, const wxString& initialPage)
    : m_Decided(std::make_unique<DecidedPage>()) {
  // The paint handler covers the whole client area; GTK needs to know before
  // the window exists.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_Reveal = true;
  m_Config = CreateEditorConfig();
  Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  // The window has no child to take the keys: on GTK its own client area
  // must be able to hold the focus, or no key event arrives at all.
  SetCanFocus(true);
  SetFont(CreateDisplayFont(kStartPoints));

  BuildMenuBar();

  m_StatusBar = new wxStatusBar(this, Ids().statusBar, 0);
  const int widths[] = {-1};
  const int styles[] = {wxSB_NORMAL};
  m_StatusBar->SetFieldsCount(1, widths);
  m_StatusBar->SetStatusStyles(1, styles);
  SetStatusBar(m_StatusBar);

  m_Timer.SetOwner(this, Ids().timer);
  m_Timer.Start(456, wxTIMER_CONTINUOUS);
  m_FastFlashTimer.SetOwner(this, Ids().fastFlashTimer);

  BindEvents();

  m_TextExtentsReady = true;
  SetFont(CreateDisplayFont(kStartPoints));
  m_StatusBar->SetFont(GetFont());

  // Until a geometry has been saved, the window shows the page whole at a
  // comfortable size; the toolkit's default frame shows half of it.
  SetClientSize(FirstStartClientSize());
  FitFontToWindow(GetClientSize().x, GetClientSize().y);

  m_RootPage = LoadPageFile(LocaleNarrow(initialPage), std::string());
  m_CurrentPage = m_RootPage.get();
  SyncLanguageMenu();
  m_SubPageCount = m_RootPage->GetPageCount();
  m_SubPageIndex = 0;

  std::cerr << "[wxMIVFrame::wxMIVFrame]initialPage=" << initialPage.utf8_string() << std::endl;
  if (initialPage == kDefaultPageName) {
    SetTitle(wxString("wxMIV ") + kVersion);
    // The default page is a starting point, not a file to overwrite: Save
    // stays without a target until Save as names one.
    m_RootPage->SetFilename("");
  } else {
    // A page that could not be read has no file to save to (its name is
    // the placeholder's), as after Open.
    m_SaveItem->Enable(m_RootPage->IsLoaded());
    SetTitle(initialPage);
    // Told once the window is up: a refused or cut file.
    const PageLoadOutcome outcome = m_RootPage->GetLoadOutcome();
    if (outcome.notRegularFile || outcome.cut != LoadCut::None) {
      CallAfter([outcome, initialPage] { ReportLoadOutcome(outcome, initialPage); });
    }
    // A packet stream of several pages opened at its first: the others are offered.
    if (outcome.format == PageFileFormat::T42)
      CallAfter([this, initialPage] { OfferStreamPages(initialPage); });
  }

  m_CursorPoint = {0, 1};
  m_HasFocus = true;
  SetFocus();
  if (wxPersistentRegisterAndRestore(this, "wxMIV")) KeepGeometryOnScreen();
  LoadPublishSettings();
  SelectRegion(m_CurrentPage->GetRegion());
  SelectLevelOfCarousel();
  m_RootPage->ClearModified();
}

// The file dialogs and the clipboard are made when first used and kept for
// the window's life: making them costs GTK a third of the start-up.
wxFileDialog* wxMIVFrame::OpenDialog() {
  if (m_OpenDialog == nullptr) {
    // "All files" is "*": GTK's "*.*" hides the names without a dot.
    m_OpenDialog = new wxFileDialog(
        this, _("Select teletext file"), wxEmptyString, wxEmptyString,
        "TTI files (*.tti, *.ttix)|*.tti;*.ttix|T42 packet streams (*.t42)|*.t42|EP1 files "
        "(*.ep1)|*.ep1|TTX files (*.ttx)|*.ttx|VTP files (*.vtp)|*.vtp|VTX files (*.vtx)|*.vtx|"
        "All files|*",
        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  }
  return m_OpenDialog;
}

wxFileDialog* wxMIVFrame::SaveDialog() {
  if (m_SaveDialog == nullptr) {
    m_SaveDialog =
        new wxFileDialog(this, _("Save file as..."), wxEmptyString, wxEmptyString,
                         "TTI files (*.tti, *.ttix)|*.tti;*.ttix|T42 packet streams (*.t42)|*.t42|EP1 files "
                         "(*.ep1)|*.ep1",
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  }
  return m_SaveDialog;
}

wxClipboard* wxMIVFrame::Clipboard() {
  if (m_Clipboard == nullptr) m_Clipboard = wxTheClipboard;
  return m_Clipboard;
}

wxMIVFrame::~wxMIVFrame() {
  if (m_HelpFrame != nullptr) {
    m_HelpFrame->Destroy();
    m_HelpFrame = nullptr;
  }
  {
    // A configuration file that cannot be written is not reported.
    wxLogNull quiet;
    m_Config.reset();
  }
  m_CurrentPage = nullptr;
  m_RootPage.reset();
  m_Timer.Stop();
  m_FastFlashTimer.Stop();
  m_FtpServer.clear();
  m_FtpUsername.clear();
  m_FtpPassword.clear();
  m_FtpRemote.clear();
}

void wxMIVFrame::OnEraseBackground(wxEraseEvent&) {
  // The paint covers everything; letting the toolkit erase first would flicker.
  Diag() << "Erase..." << std::endl;
}

bool wxMIVFrame::ShowHeader() const { return m_ShowHeaderItem == nullptr || m_ShowHeaderItem->IsChecked(); }
