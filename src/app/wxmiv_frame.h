// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: edits one carousel, draws its current subpage as a
// teletext screen and takes every key and mouse event itself.
#pragma once

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/page_render_model.h"
#include "formats/page_file_types.h"
#include "glyph_cache.h"
#include "page/carousel_edit.h"
#include "page/page_geometry.h"
#include "page_pixels.h"
#include "publish/publish_settings.h"

class HelpFrame;
class PageSettingsDialog;
class TTXLine;
class TTXPage;
class PublishTask;
// Cancels a publish still running and waits for its thread (frame_publish.cpp).
struct PublishTaskDeleter {
  void operator()(PublishTask* task) const;
};

class wxMIVFrame : public wxFrame {
 public:
  wxMIVFrame(wxWindow* parent, wxWindowID id, const wxString& initialPage);
  ~wxMIVFrame() override;

  // Chooses the largest display point size at which the page fits a client
  // area of this size whole, and sets the cell size from it.
  void FitFontToWindow(int width, int height);
  // The client size that the page takes at `points`: 40 cells by 25 rows.
  wxSize PageSizeAt(int points);
  // The client size of a window's first start: the page whole, in cells of
  // about 23 pixels, or smaller where the display is smaller.
  wxSize FirstStartClientSize();
  // Fills the page number, date and clock into a display copy of row 0.
  void FillHeaderLine(TTXLine& row);
  // The character that `code` shows in the current subpage's region and language.
  wxString GetDisplayCharacter(int code) const;
  // Rewrites the status line for the cursor cell (not while a menu is open).
  void UpdateStatusLine();
  // Brings the status line and the Language and Region menus in step with
  // the shown subpage. Runs whenever the window has handled its events; never
  // inside a paint, where changing another window breaks GTK's drawing.
  void SyncWithShownPage();
  // Draws the current subpage with cursor and selection onto `dc`, which
  // covers the client area. The paint handler and the tests both use it.
  void PaintPage(wxDC& dc);
  // Makes the next paint compose every cell again, as after a resize.
  void ForgetPaintedPixels() { m_Pixels.Invalidate(); }
  // The same, and the cell tiles drawn from the glyphs as well, as after a change of font.
  void ForgetPaintedTiles() { m_Pixels.InvalidateTiles(); }

  // Handlers (bound in the constructor).
  void OnPaint(wxPaintEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMouseMotion(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  void OnMenuClose(wxMenuEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnFastFlashTimer(wxTimerEvent& event);
  // Runs the fast flash timer while the page on show needs it (idle time).
  void OnIdleFastFlash(wxIdleEvent& event);
  void OnToggleConceal(wxCommandEvent& event);
  void OnQuit(wxCommandEvent& event);

  // File and Help commands, and the close question (frame_file_commands.cpp).
  void OnNew(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnNewWindow(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnSpecialKeys(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  // Replaces the carousel with one new default page, without asking.
  void NewPage();
  // Edit commands (frame_edit_commands.cpp).
  void OnUndo(wxCommandEvent& event);
  void OnCopy(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);
  void OnInsertSubPage(wxCommandEvent& event);
  void OnDeleteSubPage(wxCommandEvent& event);
  // Undo and Ctrl-Z: puts back the subpage deleted last, or else takes back
  // the newest edit of the shown subpage.
  void UndoLastChange();
  // Puts `text` on the clipboard as Unicode text; does nothing when the
  // clipboard cannot be opened.
  void SetClipboardText(const wxString& text);
  // Presentation: Properties... (frame_properties.cpp), Language and Region
  // (frame_region_language.cpp).
  void OnProperties(wxCommandEvent& event);
  void OnLanguage(wxCommandEvent& event);
  void OnRegion(wxCommandEvent& event);
  // Sets the shown subpage's region and brings both submenus in step with it.
  void SelectRegion(int region);
  // The presentation level: chosen in the Level menu, or the highest that
  // the carousel's packets use when a page file opens.
  void OnLevel(wxCommandEvent& event);
  void SelectLevel(PresentationLevel level);
  void SelectLevelOfCarousel();
  PresentationLevel Level() const { return m_Level; }
  // Checks the Language item of the shown subpage's language.
  void SyncLanguageMenu();
  // Shows the shown subpage's region and language in the two submenus, unless
  // they show them already.
  void SyncMenusWithPage();

  // The Open and Save as dialogs and the clipboard, made at the first call.
  wxFileDialog* OpenDialog();
  wxFileDialog* SaveDialog();
  wxClipboard* Clipboard();

  // The page properties dialog and the special keys window, made at the
  // first call (hidden) and kept for the window's life.
  PageSettingsDialog* PageSettings();
  HelpFrame* Help();

  // Read access for the window's tests and benchmark.
  const std::array<wxMenuItem*, 8>& LanguageItems() const { return m_LanguageItems; }
  const std::array<wxMenuItem*, 8>& RegionItems() const { return m_RegionItems; }
  const std::array<wxMenuItem*, kLevelCount>& LevelItems() const { return m_LevelItems; }
  TTXPage* RootPage() const { return m_RootPage.get(); }
  TTXPage* CurrentPage() const { return m_CurrentPage; }
  int SubPageIndex() const { return m_SubPageIndex; }
  int SubPageCount() const { return m_SubPageCount; }
  CellPoint CursorPoint() const { return m_CursorPoint; }
  CellPoint SubPixelPoint() const { return m_SubPixelPoint; }
  std::pair<CellPoint, CellPoint> Selection() const { return {m_SelectStart, m_SelectEnd}; }
  bool IsDragging() const { return m_Dragging; }
  bool CursorIsAlpha() const { return m_CursorIsAlpha; }
  int CharWidth() const { return m_CharWidth; }
  int CharHeight() const { return m_CharHeight; }
  bool BlinkPhase() const { return m_BlinkPhase; }
  bool Reveal() const { return m_Reveal; }
  bool ShowControlCodes() const { return m_ShowControlCodes; }
  bool WindowHasFocus() const { return m_HasFocus; }
  int MenuOpenCount() const { return m_MenuOpenCount; }
  bool MenuOpen() const { return m_MenuOpen; }
  wxTimer& BlinkTimer() { return m_Timer; }
  wxTimer& FastFlashTimer() { return m_FastFlashTimer; }
  wxMenuItem* SaveItem() const { return m_SaveItem; }
  // The type of file that Save writes: the one Save as chose last.
  PageFileType SaveType() const { return m_SaveType; }
  wxMenuItem* ShowHeaderItem() const { return m_ShowHeaderItem; }
  // The extent of the 40-character sample at `points` (8 to 99).
  wxSize TextExtent(int points);

  // Publish and Publish settings (frame_publish.cpp), Export and Paste
  // (frame_web_editor.cpp).
  void OnPublish(wxCommandEvent& event);
  void OnPublishSettings(wxCommandEvent& event);
  void OnExport(wxCommandEvent& event);
  void OnPaste(wxCommandEvent& event);
  // The news of a publish that ended on its worker thread.
  void OnPublishFinished(wxThreadEvent& event);
  bool IsPublishing() const { return m_Publish != nullptr; }
  // Reads the publish settings from the configuration and the keyring.
  void LoadPublishSettings();
  // The clipboard's text; empty when it holds none or cannot be opened.
  wxString GetClipboardText();
  const wxString& FtpServer() const { return m_FtpServer; }
  const wxString& FtpUsername() const { return m_FtpUsername; }
  const wxString& FtpPassword() const { return m_FtpPassword; }
  const wxString& FtpRemote() const { return m_FtpRemote; }
  PublishMethod GetPublishMethod() const { return m_PublishMethod; }
  // Shows `text` in the status bar in place of the status line for a few
  // seconds: the status line, which follows every event, would otherwise
  // replace it at once.
  void ShowStatusNotice(const wxString& text);

 private:
  // A saved geometry is shrunk to the display the window opens on and moved
  // onto it; one too small for the page gives way to the first start's size.
  void KeepGeometryOnScreen();
  void BuildMenuBar();
  // The Language labels of `region` (kept as they are for a region without a
  // character set) and the check marks of the shown subpage.
  void ShowRegionInMenus(int region);
  void BindEvents();
  // Binds the file, edit, presentation and help commands (frame_command_bindings.cpp).
  void BindCommands();
  // Asks before unsaved changes of this window's carousel are given up;
  // true when the command may go on.
  bool ConfirmDiscardChanges();
  // Writes the carousel to `path` for Save and Save as: asks first when that
  // is the file it was cut from, and reports a failure. True when written.
  bool SaveCarousel(const std::string& path, PageFileType type);
  // Makes `page` the window's carousel, as read from `path`.
  void ShowOpenedCarousel(std::unique_ptr<TTXPage> page, const wxString& path);
  // At start-up: a packet stream of several pages named on the command line
  // opened at its first page; the user may choose another.
  void OfferStreamPages(const wxString& path);
  void MoveToSubPage(int index);
  bool ShowHeader() const;
  void CollectMenuKeys(wxMenuBar* bar);
  bool IsMenuKey(int keyCode, int modifiers) const;

  std::unique_ptr<TTXPage> m_RootPage;
  TTXPage* m_CurrentPage = nullptr;
  int m_SubPageCount = 1;
  int m_SubPageIndex = 0;
  CellPoint m_CursorPoint{0, 0};
  CellPoint m_SubPixelPoint{0, 0};
  // The selected rectangle: its top left cell, and the corner after its
  // bottom right cell (exclusive). Equal corners select nothing.
  CellPoint m_SelectStart{0, 0};
  CellPoint m_SelectEnd{0, 0};
  bool m_Dragging = false;
  // The cell where the drag began, and whether the pointer has left it since.
  CellPoint m_DragAnchor{0, 0};
  bool m_DragMoved = false;
  bool m_CursorIsAlpha = true;
  int m_CharWidth = 15;
  int m_CharHeight = 20;
  // Extent of the 40-character sample at the point sizes 8 to 99, each
  // measured when first needed: loading a size into the text layout takes
  // a millisecond or two, and a start-up needs only the sizes up to its own.
  std::array<wxSize, 92> m_TextExtents{};
  bool m_TextExtentsReady = false;
  bool m_BlinkPhase = false;
  bool m_Reveal = true;
  bool m_ShowControlCodes = false;
  // Alt is down and no other key, menu or click has come since (see OnKeyDown).
  bool m_AltAlone = false;
  // The presentation level the page is drawn at.
  PresentationLevel m_Level = PresentationLevel::Level1;
  // The fast (2 Hz) flash of Level 2.5 steps three times in each half
  // second, on a timer that runs only while the page holds such a flash.
  wxTimer m_FastFlashTimer;
  int m_FastFlashStep = 0;
  bool m_HasFocus = true;
  int m_MenuOpenCount = 0;
  bool m_MenuOpen = false;
  wxTimer m_Timer;
  wxClipboard* m_Clipboard = nullptr;  // the toolkit's clipboard, not owned; see Clipboard()
  std::unique_ptr<wxConfigBase> m_Config;
  PageSettingsDialog* m_PageSettingsDialog = nullptr;  // child window, destroyed with the frame
  HelpFrame* m_HelpFrame = nullptr;                    // top-level window of its own, destroyed first
  wxFileDialog* m_OpenDialog = nullptr;                // child windows; see OpenDialog() and SaveDialog()
  wxFileDialog* m_SaveDialog = nullptr;
  PageFileType m_SaveType = PageFileType::TTI;
  wxStatusBar* m_StatusBar = nullptr;
  wxMenuItem* m_SaveItem = nullptr;
  wxMenuItem* m_ShowHeaderItem = nullptr;
  std::array<wxMenuItem*, 8> m_LanguageItems{};
  std::array<wxMenuItem*, 8> m_RegionItems{};
  std::array<wxMenuItem*, kLevelCount> m_LevelItems{};
  // The region and language that the two submenus stand for; -1 before the first.
  int m_MenuRegion = -1;
  int m_MenuLanguage = -1;
  wxString m_FtpServer;
  wxString m_FtpUsername;
  wxString m_FtpPassword;
  wxString m_FtpRemote;
  PublishMethod m_PublishMethod = PublishMethod::kFtp;
  // The publish under way, if any: it runs on a thread of its own.
  std::unique_ptr<PublishTask, PublishTaskDeleter> m_Publish;
  // Until this time (milliseconds of wxGetLocalTimeMillis) the status bar
  // shows the notice rather than the status line, unless something else
  // (a menu's help text) has taken its place.
  wxString m_StatusNotice;
  wxLongLong m_StatusNoticeUntil = 0;

  // The key code of the last key down: GTK gives Ctrl-H and Ctrl-Backspace
  // the same char event, and only the key down tells them apart.
  int m_LastKeyDown = 0;
  // The keys of the menu accelerators and of the menu titles' mnemonics, as
  // (modifier mask, key code) pairs. GTK offers a key to the menus only when
  // the window passes its char event on.
  std::vector<std::pair<int, int>> m_MenuKeys;

  // Subpages deleted since the last edit, the newest last; Undo puts them
  // back in turn. An edit, an insertion, New and Open forget them.
  std::vector<RemovedSubPage> m_DeletedSubPages;

  // Paint state: the decided page, the glyphs of the display font at the
  // current cell size and the page's pixels from the previous paint.
  std::unique_ptr<DecidedPage> m_Decided;
  GlyphCache m_Glyphs;
  PagePixels m_Pixels;
  std::vector<char32_t> m_Characters;
  std::vector<unsigned char> m_Rgb;
};
