// SPDX-License-Identifier: GPL-3.0-or-later
// Building and destroying the main window.
#include <wx/log.h>
#include <wx/persist/toplevel.h>

#include <iostream>

#include "app_version.h"
#include "command_ids.h"
#include "display_font.h"
#include "help_frame.h"
#include "locale_text.h"
#include "page/ttx_page.h"
#include "page_file_prompts.h"
#include "page_view.h"
#include "wx_settings_store.h"
#include "wxmiv_frame.h"

namespace {

constexpr int kStartPoints = 10;

}  // namespace

wxMIVFrame::wxMIVFrame(wxWindow* parent, wxWindowID id, const wxString& initialPage)
    : m_Session(std::make_unique<EditorSession>()) {
  m_Config = CreateEditorConfig();
  Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  SetFont(CreateDisplayFont(kStartPoints));

  BuildMenuBar();

  m_StatusBar = new wxStatusBar(this, Ids().statusBar, 0);
  const int widths[] = {-1};
  const int styles[] = {wxSB_NORMAL};
  m_StatusBar->SetFieldsCount(1, widths);
  m_StatusBar->SetStatusStyles(1, styles);
  SetStatusBar(m_StatusBar);
  m_StatusBar->SetFont(GetFont());

  // Hidden until the window has its size: a view laid out at the first
  // start's size would keep a saved geometry from shrinking the window.
  m_View = new PageView(this, *m_Session);
  m_View->Hide();
  m_View->SetMenuKeys(MenuKeys());
  Bind(wxEVT_IDLE, &wxMIVFrame::OnIdle, this);
  Bind(wxEVT_MENU_OPEN, &wxMIVFrame::OnMenuOpen, this);
  Bind(wxEVT_MENU_CLOSE, &wxMIVFrame::OnMenuClose, this);
  Bind(wxEVT_CLOSE_WINDOW, &wxMIVFrame::OnClose, this);
  BindCommands();

  RestoreViewSettings();

  const bool startPage = initialPage == kDefaultPageName;
  m_Session->Start(LocaleNarrow(initialPage), startPage);
  std::cerr << "[wxMIVFrame::wxMIVFrame]initialPage=" << initialPage.utf8_string() << std::endl;
  if (!startPage) {
    RememberOpenedFile(initialPage);
    const PageLoadOutcome outcome = m_Session->Carousel().GetLoadOutcome();
    if (outcome.format == PageFileFormat::T42) {
      // A packet stream opened at its first page: once the window is up, the
      // other pages are offered, and what the stream lost is told, as Open does.
      CallAfter([this, initialPage] { OfferStreamPages(initialPage); });
    } else if (outcome.notRegularFile || outcome.cut != LoadCut::None ||
               outcome.format == PageFileFormat::RawDump) {
      // Told once the window is up: a refused or cut file, or a raw dump.
      CallAfter([outcome, initialPage] { ReportLoadOutcome(outcome, initialPage); });
    }
  }

  // Until a geometry has been saved, the window shows the page whole at a
  // comfortable size; the toolkit's default frame shows half of it. The size
  // is set once: laying the window out twice costs the start a good part.
  const bool restored = wxPersistentRegisterAndRestore(this, "wxMIV");
  if (restored) {
    KeepGeometryOnScreen();
  } else {
    SetClientSize(FirstStartClientSize());
  }
  m_View->SetSize(GetClientSize());
  m_View->Show();
  m_View->FitCellsToArea(GetClientSize().x, GetClientSize().y);
  // The enhancements panel comes back where it was left shown, inside the
  // size saved with it.
  if (restored && EnhancementsPaneWasShown()) ShowEnhancementsPane(true, false);
  m_View->SetFocus();
  SyncWithSession();
  m_View->PrepareFirstPaint();
}

void wxMIVFrame::SetFocus() {
  if (m_View != nullptr) m_View->SetFocus();
}

// The file dialogs and the clipboard are made when first used and kept for
// the window's life: making them costs GTK a third of the start-up.
wxFileDialog* wxMIVFrame::OpenDialog() {
  if (m_OpenDialog == nullptr) {
    // The first filter, which the dialog starts with, shows every page file
    // the editor reads. "All files" is "*": GTK's "*.*" hides the names
    // without a dot.
    m_OpenDialog = new wxFileDialog(
        this, _("Select teletext file"), wxEmptyString, wxEmptyString,
        "Page files (*.tti, *.ttix, *.t42, *.ep1, *.ttx, *.vtp, *.vtx)|"
        "*.tti;*.ttix;*.t42;*.ep1;*.ttx;*.vtp;*.vtx|"
        "TTI files (*.tti, *.ttix)|*.tti;*.ttix|T42 packet streams (*.t42)|*.t42|EP1 files (*.ep1)|*.ep1|"
        "TTX files (*.ttx)|*.ttx|VTP files (*.vtp)|*.vtp|VTX files (*.vtx)|*.vtx|All files|*",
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
  SaveViewSettings();
  if (m_HelpFrame != nullptr) {
    m_HelpFrame->Destroy();
    m_HelpFrame = nullptr;
  }
  {
    // A configuration file that cannot be written is not reported.
    wxLogNull quiet;
    m_Config.reset();
  }
  // The view goes first: it paints from the session.
  if (m_View != nullptr) {
    m_View->Destroy();
    m_View = nullptr;
  }
  m_Session.reset();
}
