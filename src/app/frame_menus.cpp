// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of the main window and the keys of its menus.
#include <wx/accel.h>
#include <wx/menu.h>

#include <memory>
#include <vector>

#include "command_ids.h"
#include "display/page_enhancements.h"
#include "display/region_language.h"
#include "editor/web_export.h"
#include "recent_files.h"
#include "wxmiv_frame.h"

namespace {

// The entry at index i becomes the label of the item with id ids.region[i], so the order here must
// stay that of the ids. The number inside a label is only text and not the index, since the
// numbers have gaps: "6: Tur/Gre" stands at index 5. An entry too few would still compile and
// leave a null pointer for BuildMenuBar to translate.
const char* const kRegionLabels[kMenuItemCount] = {"0: Eng/Ger/Swe/Fin/Hun/Ita/Fre/Por/Spa/Cze/Slo",
                                                   "1: Pol/Ger/Swe/Fin/Hun/Ita/Fre/Cze/Slo",
                                                   "2: Eng/Fre/Swe-Fin-Hun/Tur/Ger/Por-Spa/Ita",
                                                   "3: Ser/Cro/Slovenian/Romanian",
                                                   "4: Ser-Cro/Ger/Est/Lit/Rus-Bul/Ukr/Cze-Slo",
                                                   "6: Tur/Gre",
                                                   "8: Eng/Fre/Arabic",
                                                   "10: Hebrew/Arabic"};

// The mosaic operations, on the selection or on the cell under the cursor.
// Ctrl-Shift with an arrow would only move the cursor, and with O, Q and N
// reach the page as codes of no spacing attribute.
wxMenu* BuildMosaicsMenu() {
  const CommandIds& ids = Ids();
  // The order of the rows is only the order on screen, because each id is looked up by the
  // operation and not by the row. Rows can be moved freely.
  const struct {
    MosaicOperation operation;
    const char* label;
    const char* help;
  } items[] = {
      {MosaicOperation::ShiftUp, "Shift up\tCTRL-SHIFT-UP", "Move every pixel of the mosaics up by one"},
      {MosaicOperation::ShiftDown, "Shift down\tCTRL-SHIFT-DOWN",
       "Move every pixel of the mosaics down by one"},
      {MosaicOperation::ShiftLeft, "Shift left\tCTRL-SHIFT-LEFT",
       "Move every pixel of the mosaics left by one"},
      {MosaicOperation::ShiftRight, "Shift right\tCTRL-SHIFT-RIGHT",
       "Move every pixel of the mosaics right by one"},
      {MosaicOperation::Fill, "Fill\tCTRL-SHIFT-L", "Light every pixel of the mosaics"},
      {MosaicOperation::Clear, "Clear\tCTRL-SHIFT-K", "Clear every pixel of the mosaics"},
      {MosaicOperation::Invert, "Invert\tCTRL-SHIFT-R",
       "Light the dark pixels of the mosaics and clear the lit ones"},
  };
  // The caller takes over the menu. BuildMenuBar hands it to the Edit menu, which then deletes it.
  auto* menu = new wxMenu;
  for (const auto& item : items) {
    // The operation's numeric value indexes ids.mosaic, so the enum and the id array must be
    // numbered alike. The whole label is looked up for translation, the tab and key included, so a
    // translated label has to carry its key too.
    menu->Append(ids.mosaic[static_cast<int>(item.operation)], wxGetTranslation(item.label),
                 wxGetTranslation(item.help));
  }
  return menu;
}

}  // namespace

// Builds each menu whole, hangs them on a bar and gives the bar to the frame last. The toolkit
// reads the text after a tab in a label as the item's key, so changing a label can change a
// shortcut and what MenuKeys reports. The items kept in members belong to their menus: the
// pointers hold only as long as this menu bar does and must not be deleted.
void wxMIVFrame::BuildMenuBar() {
  const CommandIds& ids = Ids();
  auto* file = new wxMenu;
  file->Append(ids.fileNew, _("New\tCTRL-N"), _("Create a new page"));
  file->Append(ids.fileOpen, _("Open\tCTRL-O"), _("Open a teletext page"));
  // The submenu joins the File menu empty, and from then on the File menu owns it. RecentFilesMenu
  // is given the same pointer to work on.
  auto* recent = new wxMenu;
  m_RecentItem = file->AppendSubMenu(recent, _("Recent files"), _("Open a page file opened lately"));
  m_RecentFiles = std::make_shared<RecentFilesMenu>(RecentFiles::Shared(m_Config), recent);
  m_ReloadItem = file->Append(ids.fileReload, _("Reload\tF5"), _("Read the page again from its file"));
  m_SaveItem = file->Append(ids.fileSave, _("Save\tCTRL-S"), _("Save a teletext page"));
  file->Append(ids.fileSaveAs, _("Save as\tCTRL-SHIFT-S"), _("Save a teletext page with a different name"));
  file->AppendSeparator();
  file->Append(ids.publish, _("Publish"), _("Publish the page to an inserter"));
  file->Append(ids.publishSettings, _("Publish settings..."), _("Choose publish method"));
  // The name is joined on outside the translation calls, because a lookup needs a fixed string.
  // "Export " is therefore translated by itself, and its trailing space has to survive
  // translation.
  const wxString editorName = ExportEditorName();
  file->Append(ids.exportPage, _("Export ") + editorName, _("Open page on ") + editorName + _(" website"));
  file->Append(ids.exportImage, _("Export image..."),
               _("Write the page as a PNG picture, or a GIF when it flashes"));
  // Pictures into mosaics.
  file->Append(ids.importPicture, _("Import picture..."),
               _("Convert a PNG, JPEG or GIF picture into the mosaics of the page or of the selection"));
  file->Append(ids.exportAnimation, _("Export animation..."),
               _("Write the carousel as an animated GIF or PNG, each subpage for its cycle time"));
  file->Append(ids.quit, _("Quit\tAlt-F4"), _("Quit the application"));
  file->AppendSeparator();
  file->Append(ids.newWindow, _("New Window"), wxEmptyString);

  auto* edit = new wxMenu;
  m_UndoItem = edit->Append(ids.undo, _("Undo\tCTRL-Z"), _("Undo the last edit"));
  m_RedoItem = edit->Append(ids.redo, _("Redo\tCTRL-SHIFT-Z"), _("Redo the edit undone last"));
  edit->AppendSeparator();
  m_CutItem = edit->Append(ids.cut, _("Cut"), _("Cut the selected area"));
  // An extra accelerator works without being shown in the label. MenuKeys finds this one through
  // GetExtraAccels, as GetAccel gives nothing for an item without a key in its label.
  m_CutItem->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'X'));
  edit->Append(ids.copy, _("Copy\tCTRL-C"), _("Copy the selected area"));
  edit->Append(ids.paste, _("Paste\tCTRL-V"), _("Paste text from the clipboard"));
  edit->Append(ids.selectAll, _("Select All\tCTRL-A"), _("Select the entire page"));
  edit->AppendSeparator();
  // Keys that no other key of the page uses: Insert and Ctrl-Insert reach
  // the page as nothing, and Ctrl-Shift with E, C, F and P as codes of no
  // spacing attribute.
  wxMenuItem* insertRow = edit->Append(ids.insertRow, _("Insert row\tCTRL-INS"),
                                       _("Insert a blank row at the cursor; the rows below move down"));
  edit->Append(ids.deleteRow, _("Delete row\tCTRL-SHIFT-E"),
               _("Delete the cursor's row; the rows below move up"));
  edit->Append(ids.duplicateRow, _("Duplicate row\tCTRL-SHIFT-C"),
               _("Copy the cursor's row into a new row below it"));
  wxMenuItem* insertSpace = edit->Append(ids.insertSpace, _("Insert space\tINS"),
                                         _("Insert a space at the cursor; the rest of the row moves right"));
  // The keypad's Ins, with Num Lock off, is the same key.
  insertRow->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, WXK_NUMPAD_INSERT));
  // Without a modifier this key reaches MenuKeys as the pair (0, WXK_NUMPAD_INSERT), distinct from
  // the row's entry for the same key with Ctrl.
  insertSpace->AddExtraAccel(wxAcceleratorEntry(wxACCEL_NORMAL, WXK_NUMPAD_INSERT));
  edit->Append(ids.deleteCharacter, _("Delete character\tCTRL-SHIFT-F"),
               _("Delete the character at the cursor; the rest of the row moves left"));
  edit->Append(ids.clearPage, _("Clear page\tCTRL-SHIFT-P"),
               _("Blank every row of the subpage but the header"));
  edit->AppendSeparator();
  // Typing: Ctrl-I alone is steady, and Insert inserts a space.
  m_InsertModeItem =
      edit->AppendCheckItem(ids.insertMode, _("Insert mode\tCTRL-SHIFT-I"),
                            _("Typing pushes the rest of the row right instead of writing over it"));
  // The filler captures this frame, so it may run only while the frame lives. MenuKeys sees
  // whatever items the submenu holds at the time it is called.
  edit->Append(ids.attributeMenu, _("Insert attribute"),
               m_DeferredSubmenus.Add([this](wxMenu& menu) { FillAttributeMenu(menu); }),
               _("Write a spacing attribute at the cursor"));
  edit->AppendSeparator();
  edit->Append(ids.insertSubpage, _("Insert subpage after this one"), _("Add a subpage after this page"));
  edit->Append(ids.insertSubpageBefore, _("Insert subpage before this one"),
               _("Add a subpage before this page"));
  edit->Append(ids.insertSubpageCopy, _("Insert copy of this subpage"),
               _("Add a copy of this page, its rows and properties, after it"));
  edit->Append(ids.deleteSubpage, _("Delete this subpage"), _("Delete subpage from this carousel"));
  // F9 and Shift-F9 type nothing into the page; Page Up and Page Down page as well.
  m_NextSubpageItem =
      edit->Append(ids.nextSubpage, _("Next subpage\tF9"), _("Show the next subpage of the carousel"));
  m_PreviousSubpageItem = edit->Append(ids.previousSubpage, _("Previous subpage\tSHIFT-F9"),
                                       _("Show the previous subpage of the carousel"));
  edit->AppendSeparator();
  edit->AppendSubMenu(BuildMosaicsMenu(), _("Mosaics"),
                      _("Shift, fill, clear or invert the mosaics of the selection or of the cursor's cell"));
  // Append with an id, rather than AppendSubMenu, gives the submenu's own item a fixed id by which
  // it can be found later.
  edit->Append(ids.mosaicToolsMenu, _("Mosaic tools"), BuildMosaicToolsMenu(),
               _("What a stroke of the mouse over mosaics draws, and its brush"));
  edit->AppendSeparator();
  edit->Append(ids.enhancementsMenu, _("Enhancements"),
               m_DeferredSubmenus.Add([this](wxMenu& menu) { FillEnhancementsMenu(menu); }),
               _("Colours by triplets, and the page's objects"));

  auto* language = new wxMenu;
  const LanguageLabels& languageLabels = StartupLanguageLabels();
  for (int i = 0; i < kMenuItemCount; ++i) {
    // Radio items appended one after another form a single group, and any other kind of item ends
    // it. Nothing may be put between them, or two languages could be ticked at once. The first
    // item of a group starts ticked.
    m_LanguageItems[i] = language->AppendRadioItem(ids.language[i], wxGetTranslation(languageLabels[i]));
  }
  auto* region = new wxMenu;
  for (int i = 0; i < kMenuItemCount; ++i) {
    m_RegionItems[i] =
        region->AppendRadioItem(ids.region[i], wxGetTranslation(kRegionLabels[i]), _("Language group"));
  }
  auto* level = new wxMenu;
  // One text for each level, in the order of PresentationLevel. The array takes its size from the
  // texts and the loop below from kLevelCount, so a new level needs a text here, or the loop reads
  // past the end.
  const wxString levelHelp[] = {_("Draw the page as a Level 1 receiver does"),
                                _("Draw the page with the characters of its enhancement packets"),
                                _("Draw the page with what its enhancement packets ask of Level 2.5"),
                                _("Draw the page with Level 3.5's colour tables and font styles as well")};
  for (int i = 0; i < kLevelCount; ++i) {
    // The index i serves as the id's position, the enum value and the help text's position at
    // once, so all three must keep the same order.
    m_LevelItems[static_cast<std::size_t>(i)] = level->AppendRadioItem(
        ids.level[i], wxString::FromUTF8(LevelName(static_cast<PresentationLevel>(i))), levelHelp[i]);
  }
  auto* presentation = new wxMenu;
  presentation->Append(ids.languageMenu, _("Language"), language, wxEmptyString);
  presentation->Append(ids.regionMenu, _("Region"), region, wxEmptyString);
  presentation->Append(ids.levelMenu, _("Level"), level, _("The presentation level the page is drawn at"));
  presentation->Append(ids.properties, _("Properties..."), _("Set the page number for transmission"));
  m_ShowHeaderItem =
      presentation->AppendCheckItem(ids.showHeader, _("Show header"), _("Show/hide header row"));
  presentation->Append(ids.toggleConceal, _("Toggle Conceal"), _("Conceal/show hidden text"));
  // The check for broadcast.
  presentation->AppendSeparator();
  presentation->Append(ids.checkBroadcast, _("&Check for broadcast..."),
                       _("List what a receiver or an inserter would find wrong with the page"));
  AppendPageEnhancementsItem(presentation);

  auto* help = new wxMenu;
  help->Append(ids.specialKeys, _("Special keys"), _("Show the special function key table"));
  help->Append(ids.about, _("About\tF1"), _("Show info about this application"));

  auto* bar = new wxMenuBar;
  // Alt with the underlined letter opens a menu, and F10 the first.
  bar->Append(file, _("&File"));
  bar->Append(edit, _("&Edit"));
  // The enhancements pane's item is added after BuildViewMenu has finished, which puts it behind
  // the items made there.
  wxMenu* viewMenu = BuildViewMenu();
  AppendEnhancementsPaneItem(viewMenu);
  bar->Append(viewMenu, _("&View"));
  bar->Append(presentation, _("&Presentation"));
  bar->Append(help, _("&Help"));
  // The frame owns the bar from here on, and GetMenuBar returns it. MenuKeys uses that pointer
  // unchecked, so it may be called only after this.
  SetMenuBar(bar);

  // The states at the start, before there is anything to save or cut. Enable and Check change only
  // the look of an item and send no menu event, so no handler runs here.
  m_SaveItem->Enable(false);
  edit->Enable(ids.cut, false);
  // Index 7 is the eighth language item, which cannot be chosen until something enables it.
  m_LanguageItems[7]->Enable(false);
  m_ShowHeaderItem->Check(true);
}

// Collects the keys of the menus as pairs of modifiers and key code. "Save as" with CTRL-SHIFT-S
// gives (wxMOD_CONTROL | wxMOD_SHIFT, 'S'). The pairs come in no useful order, and a key used by
// two items appears twice, so a caller should only search the list.
std::vector<std::pair<int, int>> wxMIVFrame::MenuKeys() const {
  const CommandIds& ids = Ids();
  std::vector<std::pair<int, int>> keys;
  const wxMenuBar* bar = GetMenuBar();
  std::vector<wxMenu*> menus;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) menus.push_back(bar->GetMenu(i));
  // A stack in place of recursion: the menu added last is taken first, so Help comes before File.
  // A submenu met on the way is pushed and read once its parent's items are done. Each menu hangs
  // in one place only, so the walk ends.
  while (!menus.empty()) {
    wxMenu* menu = menus.back();
    menus.pop_back();
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSubMenu()) menus.push_back(item->GetSubMenu());
      // The attribute items show the keys that type their codes, which the page takes itself.
      if (item->GetId() >= ids.insertAttribute[0] && item->GetId() <= ids.insertAttribute[31]) continue;
      // GetAccel returns a new object that the caller must delete, or null when the label names no
      // key; the unique_ptr covers both.
      const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
      if (accel)
        keys.emplace_back(accel->GetFlags() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT), accel->GetKeyCode());
      // An item can add several pairs. "Insert row" gives Ctrl with Insert from its label and Ctrl
      // with the keypad's Insert from here. The wxACCEL_ flags for Alt, Ctrl and Shift have the
      // same values as the wxMOD_ ones, so the masked flags compare directly with a key event's
      // modifiers.
      for (const wxAcceleratorEntry& extra : item->GetExtraAccels()) {
        keys.emplace_back(extra.GetFlags() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT), extra.GetKeyCode());
      }
    }
  }
  return keys;
}
