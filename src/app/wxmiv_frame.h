// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the menus, the dialogs, the status bar and the questions
// around one editing session, whose page the page view inside shows.
#pragma once

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "deferred_submenus.h"
#include "display/page_enhancements.h"
#include "editor/editor_session.h"
#include "publish/publish_settings.h"

struct DecodedPicture;
class BroadcastCheckDialog;
class EnhancementsPanel;
class HelpFrame;
class PageSettingsDialog;
class RecentFiles;
class RecentFilesMenu;
class PageView;
class PublishTask;
// Cancels a publish still running and waits for its thread (frame_publish.cpp).
struct PublishTaskDeleter {
  void operator()(PublishTask* task) const;
};
class CarouselPlayer;
// Deletes the play where its class is known (frame_playback.cpp).
struct CarouselPlayerDeleter {
  void operator()(CarouselPlayer* player) const;
};

class wxMIVFrame : public wxFrame {
 public:
  wxMIVFrame(wxWindow* parent, wxWindowID id, const wxString& initialPage);
  ~wxMIVFrame() override;

  EditorSession& Session() { return *m_Session; }
  PageView* View() const { return m_View; }
  // The keyboard focus of the window is the page's.
  void SetFocus() override;

  // The Open and Save as dialogs and the clipboard, made at the first call.
  wxFileDialog* OpenDialog();
  wxFileDialog* SaveDialog();
  wxClipboard* Clipboard();
  // The page properties dialog and the special keys window, made at the
  // first call (hidden) and kept for the window's life.
  PageSettingsDialog* PageSettings();
  HelpFrame* Help();

  // Puts `text` on the clipboard as Unicode text; false, doing nothing, when
  // the clipboard cannot be opened.
  bool SetClipboardText(const wxString& text);
  // The clipboard's text; empty when it holds none or cannot be opened.
  wxString GetClipboardText();

  // The menu items that follow the session, for the window's tests.
  const std::array<wxMenuItem*, 8>& LanguageItems() const { return m_LanguageItems; }
  const std::array<wxMenuItem*, 8>& RegionItems() const { return m_RegionItems; }
  const std::array<wxMenuItem*, kLevelCount>& LevelItems() const { return m_LevelItems; }
  wxMenuItem* SaveItem() const { return m_SaveItem; }
  wxMenuItem* ReloadItem() const { return m_ReloadItem; }
  wxMenuItem* UndoItem() const { return m_UndoItem; }
  wxMenuItem* RedoItem() const { return m_RedoItem; }
  wxMenuItem* CutItem() const { return m_CutItem; }
  wxMenuItem* InsertModeItem() const { return m_InsertModeItem; }
  wxMenuItem* GridItem() const { return m_GridItem; }
  wxMenuItem* TracingClearItem() const { return m_TracingClearItem; }
  const std::array<wxMenuItem*, 3>& TracingOpacityItems() const { return m_TracingOpacityItems; }
  const std::array<wxMenuItem*, 3>& AspectItems() const { return m_AspectItems; }
  wxMenuItem* RecentFilesItem() const { return m_RecentItem; }
  int MenuOpenCount() const { return m_MenuOpenCount; }
  // Edit > Mosaic tools: the tools' items in the order of MosaicTool, and the brush sizes'.
  const std::array<wxMenuItem*, kMosaicToolCount>& MosaicToolItems() const { return m_MosaicToolItems; }
  const std::array<wxMenuItem*, kBrushSizeCount>& BrushSizeItems() const { return m_BrushSizeItems; }
  bool MenuOpen() const { return m_MenuOpen; }

  // Publishing (frame_publish.cpp): the settings in use, read from the
  // configuration and the keyring when first needed (not while the window is
  // built: the keyring can take a while to answer), and the publish under way.
  const PublishSettings& GetPublishSettings() const;
  bool IsPublishing() const { return m_Publish != nullptr; }
  // Shows `text` in the status bar in place of the status line for a few
  // seconds: the status line, which follows every event, would otherwise
  // replace it at once.
  void ShowStatusNotice(const wxString& text);
  // The news of a publish that ended on its worker thread.
  void OnPublishFinished(wxThreadEvent& event);

  // View > Play carousel (frame_playback.cpp): the carousel plays.
  bool IsPlaying() const;
  wxMenuItem* PlayItem() const { return m_PlayItem; }

  // Opening files (frame_file_commands.cpp). The page files opened last, of
  // every window of the program.
  RecentFiles& Recent();
  // Files dropped on the window: the first opens here, after the question
  // about unsaved changes, as Open opens it; each other one in a window of
  // its own, as the command line opens them. False when none was taken.
  bool OpenDroppedFiles(const wxArrayString& files);

  // Presentation > Check for broadcast (frame_check_commands.cpp): its
  // window, made at the first check (null before), and what choosing one of
  // its findings does: the page shows its subpage and cells.
  BroadcastCheckDialog* CheckWindow() const { return m_CheckWindow; }
  void ShowFinding(const BroadcastFinding& finding);

  // The enhancements (frame_enhancement_commands.cpp): the panel beside the
  // page, made when first shown (null before), and its View menu item.
  EnhancementsPanel* EnhancementsPane() const { return m_EnhancementsPanel; }
  bool EnhancementsPaneShown() const;
  // The window grows by the panel as it comes and shrinks as it goes, unless
  // `resizeWindow` is false (a window whose saved size had room for it).
  void ShowEnhancementsPane(bool show, bool resizeWindow = true);
  wxMenuItem* EnhancementsPaneItem() const { return m_EnhancementsPaneItem; }

 private:
  // Brings the menus (Save, Undo and Redo, the Language, Region and Level
  // checks, Show header), the title and the status line in step with the session. Runs
  // after every command and whenever the window has handled its events;
  // never inside a paint, where changing another window breaks GTK's drawing.
  void SyncWithSession();
  // The parts of SyncWithSession.
  void SyncLanguageAndRegionMenus();
  void UpdateStatusLine();
  // The end of every command: the window in step with the session, the page redrawn.
  void CommandDone();
  // Replaces the carousel with one new default page, without asking.
  void NewPage();
  // The client size of a window's first start: the page whole, in cells of
  // about 23 pixels, or smaller where the display is smaller.
  wxSize FirstStartClientSize();

  void BuildMenuBar();
  // The View menu and its commands (frame_view_commands.cpp).
  wxMenu* BuildViewMenu();
  void BindViewCommands();
  void OnZoomIn(wxCommandEvent& event);
  void OnZoomOut(wxCommandEvent& event);
  void OnZoomFit(wxCommandEvent& event);
  void OnAspect(wxCommandEvent& event);
  void OnGrid(wxCommandEvent& event);
  void OnExportImage(wxCommandEvent& event);
  // Shows the page with cells `cellHeight` high, the window sized to it as
  // far as the display allows.
  void ZoomTo(int cellHeight);
  // The zoom and the aspect, kept with the window's geometry.
  void RestoreViewSettings();
  void SaveViewSettings();
  // Whether the last window closed with the enhancements panel shown.
  static bool EnhancementsPaneWasShown();
  // The keys of the menus' accelerators.
  std::vector<std::pair<int, int>> MenuKeys() const;
  void BindCommands();
  // Cut, insert mode and the Insert attribute submenu (frame_typing_commands.cpp).
  void FillAttributeMenu(wxMenu& menu);
  void BindTypingCommands();
  void OnCut(wxCommandEvent& event);
  void OnInsertMode(wxCommandEvent& event);
  void OnInsertAttribute(wxCommandEvent& event);
  // Edit > Mosaic tools: the tool and the brush of strokes over mosaics
  // (frame_tool_commands.cpp), and their check marks in step with the session.
  wxMenu* BuildMosaicToolsMenu();
  void BindMosaicToolCommands();
  void SyncMosaicToolMenu();
  // The check for broadcast (frame_check_commands.cpp).
  void BindCheckCommands();
  void OnCheckForBroadcast(wxCommandEvent& event);
  // The enhancements' menu items and commands (frame_enhancement_commands.cpp),
  // the panel in step with the session, and the width the panel takes
  // beside the page (0 while hidden).
  void AppendEnhancementsPaneItem(wxMenu* view);
  void AppendPageEnhancementsItem(wxMenu* presentation);
  void FillEnhancementsMenu(wxMenu& menu);
  void BindEnhancementCommands();
  void SyncEnhancementsPane();
  int EnhancementsPaneWidth() const;
  void OnPageEnhancements(wxCommandEvent& event);
  void OnSelectionColour(wxCommandEvent& event);
  void OnRowColour(wxCommandEvent& event);
  void OnRemoveRowColour(wxCommandEvent& event);
  void OnDefineObject(wxCommandEvent& event);
  void OnAddObjectTriplet(wxCommandEvent& event);
  void OnInvokeObject(wxCommandEvent& event);
  void OnDeleteObject(wxCommandEvent& event);
  // Asks for one of the page's objects; 0 when there is none or the user cancels.
  int ChooseObject(const wxString& caption);
  // View > DRCS pages (frame_service_pages.cpp): the DRCS and object pages
  // of a page file, remembered with its absolute path in the settings and
  // read again when the page is opened; a remembered file that cannot be
  // read is told once and forgotten.
  void FillServicePagesMenu(wxMenu& menu);
  void BindServicePageCommands();
  void OnLoadServicePage(wxCommandEvent& event);
  void OnServicePagesChange(wxCommandEvent& event);
  void SyncServicePages();
  wxString ServicePagesKey() const;
  void RememberServicePages();
  void RestoreServicePages();
  const void* m_ServicePagesCarousel = nullptr;  // the carousel the pages were last followed for
  wxString m_ServicePagesKey;

  // Window events.
  void OnIdle(wxIdleEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  void OnMenuClose(wxMenuEvent& event);
  void OnClose(wxCloseEvent& event);
  // File and Help commands (frame_file_commands.cpp).
  void OnNew(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnReload(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  // Save and Save as, with their questions: true when the page is now in
  // its file.
  bool SaveToItsFile();
  bool SaveUnderChosenName();
  void OnNewWindow(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnSpecialKeys(wxCommandEvent& event);
  // An entry of File > Recent files.
  void OnRecentFile(wxCommandEvent& event);
  // Open without the dialog: `path` in place of the carousel, `name` its
  // name without the folder. The question about unsaved changes comes first.
  void OpenPageFile(const wxString& path, const wxString& name);
  // Open after the question: reads `path` in place of the carousel.
  void ReadPageFile(const wxString& path, const wxString& name);
  // Adds a page file that was read or written to the recent files.
  void RememberFile(const wxString& path);
  // After `path` was read: a page joins the recent files; a file that no
  // reader recognised (shown as a placeholder or as a raw dump) leaves them.
  void RememberOpenedFile(const wxString& path);
  // Edit and Presentation commands (frame_commands.cpp).
  void OnUndo(wxCommandEvent& event);
  void OnRedo(wxCommandEvent& event);
  void OnCopy(wxCommandEvent& event);
  void OnPaste(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);
  // Rows and characters at the cursor: the command's id says which.
  void OnRowCommand(wxCommandEvent& event);
  void OnInsertSubPage(wxCommandEvent& event);
  void OnDeleteSubPage(wxCommandEvent& event);
  void OnLanguage(wxCommandEvent& event);
  void OnRegion(wxCommandEvent& event);
  void OnLevel(wxCommandEvent& event);
  void OnShowHeader(wxCommandEvent& event);
  void OnToggleConceal(wxCommandEvent& event);
  void OnProperties(wxCommandEvent& event);
  void OnExport(wxCommandEvent& event);
  // Publish and Publish settings (frame_publish.cpp).
  void OnPublish(wxCommandEvent& event);
  void OnPublishSettings(wxCommandEvent& event);

  // Pictures (frame_picture_commands.cpp): File > Import picture, the paste
  // of a picture from the clipboard, and View > Tracing picture.
  wxMenu* BuildTracingMenu();
  void BindPictureCommands();
  void OnImportPicture(wxCommandEvent& event);
  void OnTracingLoad(wxCommandEvent& event);
  void OnTracingClear(wxCommandEvent& event);
  void OnTracingOpacity(wxCommandEvent& event);
  // A picture file chosen in a file dialog titled `title` and read; false
  // when none was chosen, or it could not be read (the user is told why).
  bool ChoosePicture(const wxString& title, DecodedPicture& picture);
  // The import's dialog for `picture`, then the conversion as one undo step.
  void ImportPicture(const DecodedPicture& picture);
  // When the clipboard holds a picture and no text: imports it (true).
  bool PastePicture();
  // Playing the carousel and File > Export animation (frame_playback.cpp,
  // frame_animation_export.cpp). A menu command that changes the page stops
  // the play before it runs.
  bool TryBefore(wxEvent& event) override;
  void OnPlayCarousel(wxCommandEvent& event);
  void OnExportAnimation(wxCommandEvent& event);
  // The play's check mark, and the play stopped once its carousel is replaced.
  void SyncPlayback();
  // The status bar's text while the carousel plays.
  wxString PlayingStatusText() const;

  // Asks before unsaved changes of this window's carousel are given up;
  // true when the command may go on.
  bool ConfirmDiscardChanges();
  // The end of Open: the page drawn, then what the reading has to tell.
  void ShowOpenedCarousel(const wxString& path, const wxString& notice);
  // At start-up, for a packet stream named on the command line and opened
  // at its first page: the user may choose another page of a stream of
  // several, and is told what the stream lost, as Open tells it.
  void OfferStreamPages(const wxString& path);
  // Save and Save as of a file of `type`: asks first before a cut carousel
  // is written over its file, and reports a failure or a note. True when written.
  bool Saved(SaveResult result, PageFileType type, const std::function<SaveResult(CutFileAnswer)>& saveAgain);
  // A saved geometry is shrunk to the display the window opens on and moved
  // onto it; one too small for the page gives way to the first start's size.
  void KeepGeometryOnScreen();
  // The page's width followed when its side panels come or go
  // (frame_side_panels.cpp): a fixed zoom sizes the window to the page, the
  // zoom to fit fits the cells to the window.
  void FollowPageWidth();

  std::unique_ptr<EditorSession> m_Session;
  PageView* m_View = nullptr;  // child window, destroyed with the frame

  int m_MenuOpenCount = 0;
  bool m_MenuOpen = false;
  std::shared_ptr<wxConfigBase> m_Config;              // shared by the program's windows
  wxClipboard* m_Clipboard = nullptr;                  // the toolkit's clipboard, not owned; see Clipboard()
  PageSettingsDialog* m_PageSettingsDialog = nullptr;  // child window, destroyed with the frame
  HelpFrame* m_HelpFrame = nullptr;                    // top-level window of its own, destroyed first
  wxFileDialog* m_OpenDialog = nullptr;                // child windows; see OpenDialog() and SaveDialog()
  wxFileDialog* m_SaveDialog = nullptr;
  wxStatusBar* m_StatusBar = nullptr;
  wxMenuItem* m_SaveItem = nullptr;
  wxMenuItem* m_ReloadItem = nullptr;
  wxMenuItem* m_UndoItem = nullptr;
  wxMenuItem* m_RedoItem = nullptr;
  wxMenuItem* m_CutItem = nullptr;
  wxMenuItem* m_InsertModeItem = nullptr;
  wxMenuItem* m_NextSubpageItem = nullptr;
  wxMenuItem* m_PreviousSubpageItem = nullptr;
  wxMenuItem* m_ShowHeaderItem = nullptr;
  wxMenuItem* m_GridItem = nullptr;
  std::array<wxMenuItem*, 3> m_AspectItems{};
  // View > Tracing picture: Clear and the opacities.
  wxMenuItem* m_TracingClearItem = nullptr;
  std::array<wxMenuItem*, 3> m_TracingOpacityItems{};
  wxMenuItem* m_RecentItem = nullptr;  // File > Recent files
  std::shared_ptr<RecentFilesMenu> m_RecentFiles;
  // Edit > Insert attribute, Edit > Enhancements and View > DRCS pages,
  // filled when a menu first opens.
  DeferredSubmenus m_DeferredSubmenus;
  std::array<wxMenuItem*, 8> m_LanguageItems{};
  std::array<wxMenuItem*, 8> m_RegionItems{};
  std::array<wxMenuItem*, kLevelCount> m_LevelItems{};
  std::array<wxMenuItem*, kMosaicToolCount> m_MosaicToolItems{};
  std::array<wxMenuItem*, kBrushSizeCount> m_BrushSizeItems{};
  // The region and language that the Language and Region menus were last
  // made to show; -1 before the first.
  int m_ShownMenuRegion = -1;
  int m_ShownMenuLanguage = -1;
  // The side panels that the window was last sized for; unknown before the first sync.
  SidePanels m_SizedPanels;
  bool m_SizedPanelsKnown = false;

  // As read at the window's start or last accepted in the dialog; the
  // password among them, which only the keyring stores.
  mutable PublishSettings m_PublishSettings;
  mutable bool m_PublishSettingsRead = false;
  // The user has been told that the keyring did not take the password: once
  // a window is enough.
  bool m_PasswordNotSavedTold = false;
  // The publish under way, if any: it runs on a thread of its own.
  std::unique_ptr<PublishTask, PublishTaskDeleter> m_Publish;
  // Until this time (milliseconds of wxGetLocalTimeMillis) the status bar
  // shows the notice rather than the status line, unless something else
  // (a menu's help text) has taken its place.
  wxString m_StatusNotice;
  wxLongLong m_StatusNoticeUntil = 0;

  // The play of the carousel, made when first asked for, and its menu item.
  std::unique_ptr<CarouselPlayer, CarouselPlayerDeleter> m_Player;
  wxMenuItem* m_PlayItem = nullptr;
  // The check for broadcast's window: a child window, destroyed with the frame.
  BroadcastCheckDialog* m_CheckWindow = nullptr;
  // The enhancements panel: a child window beside the page, destroyed with the frame.
  EnhancementsPanel* m_EnhancementsPanel = nullptr;
  wxMenuItem* m_EnhancementsPaneItem = nullptr;
  // What the status line says while the next click picks an object's origin.
  wxString m_PickPrompt;
};
