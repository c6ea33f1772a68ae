// SPDX-License-Identifier: GPL-3.0-or-later
// Building the main window: title, Save item, menus, command ids, font
// fitting, geometry persistence, and closing.
#include <unistd.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/menu.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command_ids.h"
#include "display_font.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "page_view.h"
#include "raster/teletext_font.h"
#include "window_fixture.h"

namespace {

// Runs the window in `folder` as the current folder, as the program is started.
class CurrentFolder {
 public:
  // The member initializer stores the old folder before the body changes it. If the new folder
  // cannot be entered, current_path throws, the object is never made, and the process stays where
  // it was.
  explicit CurrentFolder(const std::string& folder) : m_Previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  // Runs at the end of the test body, also when an ASSERT returns early, so the later tests in
  // this process, which shares one current folder, start from the old one.
  ~CurrentFolder() { std::filesystem::current_path(m_Previous); }

 private:
  // An absolute path, so going back works from any folder.
  std::filesystem::path m_Previous;
};

// A single page with text in row 1 and no header row. The tests recognise a file that was really
// read by finding "Sample row" in Row(1).
const char* const kSamplePage = "PN,10000\nOL,1,Sample row\n";

using StartupTest = WindowTest;

// Whether the desktop's keyring answers on the session bus of the test
// (the bus starts it when something asks for it).
bool KeyringIsRunning() {
  // NameHasOwner asks the bus itself and does not start the service, so the question leaves the
  // answer unchanged. The status is that of grep, the last command of the pipe: a dbus-send that
  // fails gives grep nothing to match and counts as no keyring.
  return std::system(
             "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
             "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | "
             "grep -q 'boolean true'") == 0;
}

// The keyring can be slow to answer, or not answer at all: it is asked when
// publishing needs it, not while the window is built.
TEST_F(StartupTest, TheKeyringIsNotAskedWhileTheWindowIsBuilt) {
  // With a keyring already up, the check at the end would fail without telling anything about the
  // window.
  if (KeyringIsRunning()) GTEST_SKIP() << "a keyring runs on this session bus already";
  OpenBlank();
  // Lets the window handle its first events, so that a request put off during construction would
  // show as well.
  Pump(50);
  EXPECT_FALSE(KeyringIsRunning());
}

// Checks the font by face name in the frame and by the cell shape in the view, which must agree
// with the 12 to 20 proportion of the page's cells.
TEST_F(StartupTest, TheTeletextFontIsLoadedForTheStatusBarAndThePage) {
  ASSERT_TRUE(LoadDisplayFont());
  OpenBlank();
  EXPECT_EQ(frame->GetFont().GetFaceName(), "teletext2");
  EXPECT_TRUE(PageFont().IsOpen());
  // The page's cells are the font's, taller than wide.
  EXPECT_GT(frame->View()->CharHeight(), frame->View()->CharWidth());
  // Width is 12/20 of the height, and the 10, half the divisor, rounds it to the nearest pixel: a
  // height of 27 gives (324 + 10) / 20 = 16, a height of 20 gives 12.
  EXPECT_EQ(frame->View()->CharWidth(), (frame->View()->CharHeight() * 12 + 10) / 20);
}

// The default page is read from the current folder, but the session keeps no file name for it, so
// Save has no target even though a file of that name exists.
TEST_F(StartupTest, DefaultPageNameGivesTheProgramTitleAndNoSaveTarget) {
  folder.Write("BBC100.tti", kSamplePage);
  // The name handed to the window is relative, so the current folder must be the test's own before
  // the frame is made.
  CurrentFolder inFolder(folder.Path(""));
  frame = new wxMIVFrame(nullptr, wxID_ANY, "BBC100.tti");
  EXPECT_EQ(frame->GetTitle(), wxString("wxMIV ") + WXMIV_VERSION);
  EXPECT_FALSE(frame->SaveItem()->IsEnabled());
  EXPECT_EQ(frame->Session().Carousel().GetFilename(), "");
  // The text of the file shows that the page was read, although the carousel's file name above is
  // empty.
  EXPECT_EQ(Row(1).substr(0, 10), "Sample row");
  EXPECT_EQ(frame->Session().Cursor().x, 0);
  EXPECT_EQ(frame->Session().Cursor().y, 1);
  // Compares addresses: the current page must be the carousel's own first page, not an equal copy.
  EXPECT_EQ(&frame->Session().Current(), &frame->Session().Carousel().First());
  EXPECT_EQ(frame->Session().SubPageCount(), 1);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  EXPECT_TRUE(frame->Session().Reveal());
  EXPECT_FALSE(frame->Session().ShowControlCodes());
  EXPECT_EQ(frame->GetName(), "wxMIV");
}

// Covers a named file that is missing and one that can be read. The title follows the given name
// in the first case, while Save depends on whether a page was read.
TEST_F(StartupTest, ANamedPageGivesItsNameAsTitleAndASaveTarget) {
  // Another letter case is another name, even for the default page.
  folder.Write("BBC100.tti", kSamplePage);
  CurrentFolder inFolder(folder.Path(""));
  frame = new wxMIVFrame(nullptr, wxID_ANY, "bbc100.TTI");
  EXPECT_EQ(frame->GetTitle(), "bbc100.TTI");
  // Missing files are no error: the window shows the placeholder page. It
  // has no file of its own, so Save, as after such an Open, is disabled
  // (it would write a file named "Unable to load page").
  EXPECT_EQ(Row(1).substr(0, 19), "Unable to load file");
  EXPECT_FALSE(frame->SaveItem()->IsEnabled());
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  // The first window has to go before the frame pointer is given the second one.
  Close();

  // A page that was read is the target of Save.
  folder.Write("page.tti", kSamplePage);
  // Still a relative name: inFolder lives until the end of the test, so this finds the file just
  // written.
  frame = new wxMIVFrame(nullptr, wxID_ANY, "page.tti");
  EXPECT_TRUE(frame->SaveItem()->IsEnabled());
}

// The count starts from one and the index from zero, so three subpages with the first one showing
// give 3 and 0.
TEST_F(StartupTest, CarouselIsCountedAtStart) {
  Open("PN,10001\nSC,1\nOL,1,first\nPN,10002\nSC,2\nOL,1,second\nPN,10003\nSC,3\nOL,1,third\n");
  EXPECT_EQ(frame->Session().SubPageCount(), 3);
  EXPECT_EQ(frame->Session().SubPageIndex(), 0);
}

TEST_F(StartupTest, MenuBarHoldsTheFiveMenusWithTheirItems) {
  OpenBlank();
  wxMenuBar* bar = frame->GetMenuBar();
  // An ASSERT, since the lines below ask for menus by position and need all five to exist.
  ASSERT_EQ(bar->GetMenuCount(), 5u);
  // GetMenuLabel keeps the mnemonic's ampersand, GetMenuLabelText drops it, so this line also pins
  // the key that opens the File menu.
  EXPECT_EQ(bar->GetMenuLabel(0), "&File");
  EXPECT_EQ(bar->GetMenuLabelText(1), "Edit");
  EXPECT_EQ(bar->GetMenuLabelText(2), "View");
  EXPECT_EQ(bar->GetMenuLabelText(3), "Presentation");
  EXPECT_EQ(bar->GetMenuLabelText(4), "Help");

  const CommandIds& ids = Ids();
  struct Expected {
    int id;
    const char* label;
    const char* help;
  };
  // Labels include the key after the tab, because the text after it is what makes wxWidgets bind
  // the accelerator. A changed key therefore fails here like a changed word.
  const Expected items[] = {
      {ids.fileNew, "New\tCTRL-N", "Create a new page"},
      {ids.fileOpen, "Open\tCTRL-O", "Open a teletext page"},
      {ids.fileSave, "Save\tCTRL-S", "Save a teletext page"},
      {ids.fileSaveAs, "Save as\tCTRL-SHIFT-S", "Save a teletext page with a different name"},
      {ids.publish, "Publish", "Publish the page to an inserter"},
      {ids.publishSettings, "Publish settings...", "Choose publish method"},
      {ids.exportPage, "Export edit.tf", "Open page on edit.tf website"},
      {ids.quit, "Quit\tAlt-F4", "Quit the application"},
      {ids.newWindow, "New Window", ""},
      {ids.undo, "Undo\tCTRL-Z", "Undo the last edit"},
      {ids.redo, "Redo\tCTRL-SHIFT-Z", "Redo the edit undone last"},
      {ids.cut, "Cut", "Cut the selected area"},
      {ids.copy, "Copy\tCTRL-C", "Copy the selected area"},
      {ids.paste, "Paste\tCTRL-V", "Paste text from the clipboard"},
      {ids.selectAll, "Select All\tCTRL-A", "Select the entire page"},
      {ids.insertSubpage, "Insert subpage after this one", "Add a subpage after this page"},
      {ids.deleteSubpage, "Delete this subpage", "Delete subpage from this carousel"},
      {ids.nextSubpage, "Next subpage\tF9", "Show the next subpage of the carousel"},
      {ids.previousSubpage, "Previous subpage\tSHIFT-F9", "Show the previous subpage of the carousel"},
      {ids.exportImage, "Export image...", "Write the page as a PNG picture, or a GIF when it flashes"},
      {ids.zoomIn, "Zoom in\tCTRL-+", "Show the page larger"},
      {ids.zoomOut, "Zoom out\tCTRL--", "Show the page smaller"},
      {ids.zoomFit, "Zoom to fit\tCTRL-0", "Show the page as large as the window allows"},
      {ids.grid, "Grid\tCTRL-G", "Show the outline of every cell"},
      {ids.aspect[1], "4:3 screen", "The page as a 4:3 television shows it"},
      {ids.properties, "Properties...", "Set the page number for transmission"},
      {ids.showHeader, "Show header", "Show/hide header row"},
      {ids.toggleConceal, "Toggle Conceal", "Conceal/show hidden text"},
      {ids.specialKeys, "Special keys", "Show the special function key table"},
      {ids.about, "About\tF1", "Show info about this application"},
      {ids.language[0], "English", ""},
      // Start-up selects the page's region (0), which names item 5 the other way round.
      {ids.language[5], "Portuguese/Spanish", ""},
      {ids.region[0], "0: Eng/Ger/Swe/Fin/Hun/Ita/Fre/Por/Spa/Cze/Slo", "Language group"},
      {ids.region[7], "10: Hebrew/Arabic", "Language group"},
  };
  for (const Expected& expected : items) {
    // FindItem searches the submenus too, so the table needs no menu for its items.
    wxMenuItem* item = bar->FindItem(expected.id);
    ASSERT_NE(item, nullptr) << expected.label;
    EXPECT_EQ(item->GetItemLabel().utf8_string(), expected.label);
    EXPECT_EQ(item->GetHelp().utf8_string(), expected.help) << expected.label;
  }
  // Nothing is selected in a new window, so there is nothing to cut.
  EXPECT_FALSE(bar->IsEnabled(ids.cut));
  EXPECT_FALSE(bar->IsEnabled(ids.language[7]));
  EXPECT_TRUE(bar->IsChecked(ids.showHeader));
  EXPECT_TRUE(bar->FindItem(ids.language[3])->IsRadio());
  EXPECT_TRUE(bar->FindItem(ids.region[4])->IsRadio());
  EXPECT_TRUE(bar->FindItem(ids.showHeader)->IsCheckable());
}

// The submenus whose items carry no key of the menus are whole by the time
// the first menu shows, with the labels that name their items.
TEST_F(StartupTest, SubmenusWithoutKeysAreWholeOnceAMenuHasOpened) {
  OpenBlank();
  // Opening any menu is what completes the submenus; looking them up before this step could find
  // them without their items.
  ASSERT_TRUE(OpenAndCloseMenu('e'));
  const CommandIds& ids = Ids();
  wxMenuBar* bar = frame->GetMenuBar();
  // Every item of a submenu and of its own submenus, by id, with its label.
  const auto itemsOf = [&](int submenuId) {
    // Keyed by id, so two items that share an id collapse into one entry and the size checks below
    // notice it. A missing submenu gives an empty map, which fails those checks instead of
    // dereferencing null.
    std::map<int, std::string> labels;
    wxMenuItem* submenu = bar->FindItem(submenuId);
    if (submenu == nullptr || !submenu->IsSubMenu()) return labels;
    // Menus still to be visited. Nested submenus are added as they are met, so any depth is
    // covered without recursion.
    std::vector<wxMenu*> menus{submenu->GetSubMenu()};
    while (!menus.empty()) {
      wxMenu* menu = menus.back();
      menus.pop_back();
      for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) menus.push_back(item->GetSubMenu());
        // A submenu's own item is listed beside its contents, which is why the colour submenus
        // count in the total. Separators are left out, as they have no id of their own.
        if (!item->IsSeparator()) labels[item->GetId()] = item->GetItemLabel().utf8_string();
      }
    }
    return labels;
  };

  const std::map<int, std::string> attributes = itemsOf(ids.attributeMenu);
  ASSERT_EQ(attributes.size(), 32u + 2u);  // the two colour submenus
  EXPECT_EQ(attributes.at(ids.alphaColourMenu), "Alpha colour");
  EXPECT_EQ(attributes.at(ids.mosaicColourMenu), "Mosaic colour");
  // One item for each code from 0x00 to 0x1F. The count is asserted first because at() throws on a
  // missing id, and the tab shows that the label names a key.
  for (int code = 0; code < 0x20; ++code) {
    ASSERT_EQ(attributes.count(ids.insertAttribute[code]), 1u) << code;
    EXPECT_NE(attributes.at(ids.insertAttribute[code]).find('\t'), std::string::npos) << code;
  }

  const struct {
    int submenu;
    std::vector<std::pair<int, const char*>> items;
  } submenus[] = {
      {ids.enhancementsMenu,
       {{ids.foregroundColour, "Foreground colour..."},
        {ids.backgroundColour, "Background colour..."},
        {ids.rowColour, "Row colour..."},
        {ids.removeRowColour, "Remove row colour"},
        {ids.defineObject[0], "Define active object"},
        {ids.defineObject[1], "Define adaptive object"},
        {ids.defineObject[2], "Define passive object"},
        {ids.addObjectTriplet, "Add triplet to object..."},
        {ids.invokeObject, "Invoke object..."},
        {ids.deleteObject, "Delete object..."}}},
      {ids.servicePagesMenu,
       {{ids.loadServicePage[0], "Load DRCS page..."},
        {ids.loadServicePage[1], "Load global DRCS page..."},
        {ids.swapDrcsPages, "Swap DRCS pages"},
        {ids.clearDrcsPages, "Clear DRCS pages"},
        {ids.loadServicePage[2], "Load public object page..."},
        {ids.loadServicePage[3], "Load global object page..."},
        {ids.swapObjectPages, "Swap object pages"},
        {ids.clearObjectPages, "Clear object pages"}}},
  };
  for (const auto& submenu : submenus) {
    const std::map<int, std::string> items = itemsOf(submenu.submenu);
    // Equal sizes rule out extra items, which the loop over the expected ones could not see.
    EXPECT_EQ(items.size(), submenu.items.size());
    for (const auto& [id, label] : submenu.items) {
      ASSERT_EQ(items.count(id), 1u) << label;
      EXPECT_EQ(items.at(id), label);
    }
  }
}

// The pixels of the first paint are composed while the window is shown: the
// paint shows the page as it is by then, as a paint that composes every
// cell anew does, whatever changed since the window was built.
TEST_F(StartupTest, TheFirstPaintShowsThePageAsItIsThen) {
  // The literals are split after \x1b because a hex escape takes every hex digit that follows: the
  // A of "Ared" and the D of "Dblue" would otherwise become part of the number.
  const std::string path = folder.Write("first.tti",
                                        "PN,10000\nOL,0,HEADER\nOL,1,\x1b"
                                        "Ared text\x1b"
                                        "Hflashing\nOL,2,\x1b"
                                        "Dblue\n");
  const struct {
    const char* change;
    std::function<void(wxMIVFrame&)> apply;
  } cases[] = {
      {"nothing", [](wxMIVFrame&) {}},
      {"a typed character", [](wxMIVFrame& window) { window.Session().TypeCharacter(U'X'); }},
      {"the grid", [](wxMIVFrame& window) { window.View()->SetGrid(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Close();
    // No event runs between the window's making and its first paint.
    frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(path));
    // The change comes after construction and before the first paint, the moment when pixels
    // composed ahead of time could be out of date.
    c.apply(*frame);
    const wxImage first = Paint();
    // Makes the second paint compose its cells anew. Without this it could reuse what the first
    // one left, and a stale picture would be compared with itself.
    frame->View()->ForgetPaintedTiles();
    const wxImage anew = Paint();
    // Must hold before memcmp, which reads as many bytes from both images as the first one has:
    // three per pixel, for red, green and blue.
    ASSERT_EQ(first.GetSize(), anew.GetSize());
    EXPECT_EQ(std::memcmp(first.GetData(), anew.GetData(), 3u * first.GetWidth() * first.GetHeight()), 0);
  }
}

TEST_F(StartupTest, CommandIdsFollowMenuOrderSoSubmenuItemsAreConsecutive) {
  const CommandIds& ids = Ids();
  // Consecutive ids let an index be found by subtracting the first id of the array.
  for (int i = 1; i < 8; ++i) {
    EXPECT_EQ(ids.language[i], ids.language[0] + i);
    EXPECT_EQ(ids.region[i], ids.region[0] + i);
  }
  // The submenu's own id comes after those of its items, so it lies between the language and
  // region ranges: language[0] + 8, with region[0] at language[0] + 9.
  EXPECT_EQ(ids.languageMenu, ids.language[7] + 1);
  EXPECT_EQ(ids.region[0], ids.languageMenu + 1);
  EXPECT_EQ(ids.newWindow, ids.fileNew + 8);
  EXPECT_EQ(ids.aspect[2], ids.aspect[0] + 2);
  EXPECT_EQ(ids.undo, ids.newWindow + 1);
  EXPECT_EQ(ids.timer, ids.statusBar + 1);
}

TEST_F(StartupTest, CellsFitTheViewWhole) {
  OpenBlank();
  // Refits the view itself and returns the cell height it chose, so each call replaces the cells
  // of the call before.
  auto heightFor = [&](int width, int height) {
    frame->View()->FitCellsToArea(width, height);
    return frame->View()->CharHeight();
  };
  // An area too small for the page still gets the smallest cells, and a huge one stops at the
  // largest.
  EXPECT_EQ(heightFor(10, 10), kSmallestCellHeight);
  EXPECT_EQ(heightFor(100000, 100000), kLargestCellHeight);
  // At the page's exact size its cells fit; one pixel less in either direction they do not.
  const wxSize page30 = frame->View()->PageSizeAt(30);
  // A height of 30 gives a width of 18, so 40 columns and 25 rows take 720 by 750 pixels.
  EXPECT_EQ(page30, wxSize(18 * 40, 30 * 25));
  EXPECT_EQ(heightFor(page30.x, page30.y), 30);
  // At 719 pixels 40 cells of 18 no longer fit, so the height has to drop until the width is 17,
  // as it is at 29. At 749 pixels the rows alone force 29.
  EXPECT_LT(heightFor(page30.x - 1, page30.y), 30);
  EXPECT_LT(heightFor(page30.x, page30.y - 1), 30);
}

TEST_F(StartupTest, ResizingTheWindowRefitsTheCells) {
  OpenBlank();
  const wxSize page20 = frame->View()->PageSizeAt(20);
  frame->SetClientSize(page20);
  // The new size arrives with later events, so the cells are awaited rather than read at once.
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->CharHeight() == 20; }));
  EXPECT_EQ(frame->View()->CharWidth() * 40, page20.x);
  // The client area is exactly the page, 480 by 500, which leaves no margin to centre it in.
  EXPECT_EQ(frame->View()->PageOrigin(), wxPoint(0, 0));
}

TEST_F(StartupTest, GeometryIsSavedOnCloseAndRestoredByTheNextWindow) {
  OpenBlank();
  frame->SetSize(610, 700);
  // The window system may apply the size later; closing earlier could save the old one.
  PumpUntil([&] { return frame->GetSize() == wxSize(610, 700); });
  Close();
  wxConfigBase* config = wxConfigBase::Get();
  config->SetPath("/Persistent_Options/Window/wxMIV");
  EXPECT_EQ(config->ReadLong("w", 0), 610);
  EXPECT_EQ(config->ReadLong("h", 0), 700);
  // The config object is shared by the process and resolves relative names from its current path,
  // so the path goes back to the root before the next window uses it.
  config->SetPath("/");

  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Write("again.tti", kSamplePage)));
  EXPECT_EQ(frame->GetSize(), wxSize(610, 700));
}

TEST_F(StartupTest, ASavedGeometryThatFitsNoScreenIsBroughtOntoTheDisplay) {
  const wxRect area = wxDisplay(0u).GetClientArea();
  // The window of a first start, for comparison.
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Write("first.tti", kSamplePage)));
  // Taken while no test geometry has been written yet; the cases marked firstStartSize are
  // compared with it.
  const wxSize firstClient = frame->GetClientSize();
  const wxSize smallest = frame->View()->PageSizeAt(kSmallestCellHeight);
  Close();

  const struct {
    long x, y, w, h;
    // One side that is too small is enough: 3000 by 100 falls back as 0 by 0 does, while the
    // oversized 100000 by 100000 is brought down to the display instead.
    bool firstStartSize;  // too small for the page: the first start's size
  } cases[] = {
      {0, 0, 100000, 100000, false}, {-50000, 40000, 600, 700, false}, {0, 0, 0, 0, true},
      {30, 30, 200, 150, true},      {100, 100, -5, -5, true},         {2000, 2000, 3000, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    wxConfigBase* config = wxConfigBase::Get();
    // Removes what closing the previous round's window saved. The name is relative, so this relies
    // on the path being at the root.
    config->DeleteGroup("Persistent_Options");
    config->SetPath("/Persistent_Options/Window/wxMIV");
    config->Write("x", c.x);
    config->Write("y", c.y);
    config->Write("w", c.w);
    config->Write("h", c.h);
    // A window saved as maximized would not show what becomes of the four numbers.
    config->Write("Maximized", 0L);
    config->SetPath("/");
    frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Write("again.tti", kSamplePage)));
    const wxRect rect = frame->GetRect();
    EXPECT_TRUE(area.Contains(rect)) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    EXPECT_GE(frame->GetClientSize().x, smallest.x);
    EXPECT_GE(frame->GetClientSize().y, smallest.y);
    if (c.firstStartSize) {
      EXPECT_EQ(frame->GetClientSize(), firstClient);
    }
    // Shown, it stays so, and the page fits whole.
    frame->Show();
    Pump(50);
    EXPECT_TRUE(area.Contains(frame->GetRect()));
    EXPECT_LE(frame->View()->CharHeight() * 25, frame->GetClientSize().y);
    EXPECT_LE(frame->View()->CharWidth() * 40, frame->GetClientSize().x);
    // Closing saves this window's geometry over the case's values, so every round has to write its
    // own again.
    Close();
  }
  // A size that fits is kept as it was saved.
  wxConfigBase* config = wxConfigBase::Get();
  config->SetPath("/Persistent_Options/Window/wxMIV");
  config->Write("x", 40L);
  config->Write("y", 50L);
  config->Write("w", 610L);
  config->Write("h", 700L);
  config->SetPath("/");
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Write("again.tti", kSamplePage)));
  // The saved numbers describe the outer frame, not the client area. The rectangle ends at 650 by
  // 750, so the display must have room for that.
  EXPECT_EQ(frame->GetRect(), wxRect(40, 50, 610, 700));
}

TEST_F(StartupTest, FileDialogsAreMadeOnceWithTheirFileTypes) {
  OpenBlank();
  wxFileDialog* open = frame->OpenDialog();
  // The same pointer on a second call shows that the dialog is kept and reused, not built for each
  // use.
  EXPECT_EQ(frame->OpenDialog(), open);
  EXPECT_EQ(open->GetMessage(), "Select teletext file");
  // Descriptions and patterns alternate between the bars, so filter index 0 below is the first
  // pair, the one that covers every page type listed.
  EXPECT_EQ(open->GetWildcard(),
            "Page files (*.tti, *.ttix, *.t42, *.ep1, *.ttx, *.vtp, *.vtx)|"
            "*.tti;*.ttix;*.t42;*.ep1;*.ttx;*.vtp;*.vtx|"
            "TTI files (*.tti, *.ttix)|*.tti;*.ttix|T42 packet streams (*.t42)|*.t42|EP1 files (*.ep1)|*.ep1|"
            "TTX files (*.ttx)|*.ttx|VTP files (*.vtp)|*.vtp|VTX files (*.vtx)|*.vtx|All files|*");
  EXPECT_EQ(open->GetFilterIndex(), 0);
  EXPECT_TRUE(open->HasFlag(wxFD_OPEN | wxFD_FILE_MUST_EXIST));
  EXPECT_EQ(open->GetParent(), frame);
  // Save offers fewer types than Open: TTX, VTP and VTX files can be chosen for reading but are
  // not offered for writing.
  wxFileDialog* save = frame->SaveDialog();
  EXPECT_EQ(frame->SaveDialog(), save);
  EXPECT_EQ(save->GetMessage(), "Save file as...");
  EXPECT_EQ(
      save->GetWildcard(),
      "TTI files (*.tti, *.ttix)|*.tti;*.ttix|T42 packet streams (*.t42)|*.t42|EP1 files (*.ep1)|*.ep1");
  EXPECT_TRUE(save->HasFlag(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
  EXPECT_EQ(frame->Clipboard(), wxTheClipboard);
}

TEST_F(StartupTest, QuitClosesTheWindow) {
  OpenBlank();
  bool destroyed = false;
  frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
    // Destroy events of child windows travel up to the frame as well, so the sender is checked;
    // otherwise the status bar's end could pass for the window's.
    if (event.GetEventObject() == frame) destroyed = true;
    event.Skip();
  });
  Command(Ids().quit);
  // wxWidgets deletes a top-level window in idle time, not within the command, so events have to
  // run before the flag is read.
  Pump(20);
  EXPECT_TRUE(destroyed);
  // The window has deleted itself, and the fixture must not be left with a pointer to it.
  frame = nullptr;
}

}  // namespace
