// SPDX-License-Identifier: GPL-3.0-or-later
// Opening page files without the Open dialog: File > Recent files, kept in
// the configuration file across restarts of the window, and files dropped
// on the window.
#include <wx/fileconf.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_ids.h"
#include "formats/foreign_page_fixtures.h"
#include "page_view.h"
#include "publish_setup_dialog.h"
#include "recent_files.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

const char* const kCloseQuestion = "The file has not been saved... continue closing?";

std::string ConfigFilePath() { return wxFileConfig::GetLocalFileName("wxMIV").utf8_string(); }

// A one-page file whose row 1 reads `text`.
std::string PageWith(const std::string& text) { return "PN,10000\nOL,1," + text + "\n"; }

class FileOpeningTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Every test starts without a configuration, so with no recent files.
    std::filesystem::remove(ConfigFilePath());
  }

  // Writes `name`, a page whose row 1 is the name, and opens it with Open.
  std::string OpenWithDialog(const std::string& name) {
    const std::string path = folder.Write(name, PageWith(name));
    prompts.AnswerFile(path);
    Command(Ids().fileOpen);
    return path;
  }
  // The shared list, newest first.
  std::vector<std::string> RecentList() {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < frame->Recent().Count(); ++i)
      files.push_back(frame->Recent().File(i).utf8_string());
    return files;
  }
  // The entries of the window's File > Recent files submenu, as shown.
  std::vector<std::string> RecentMenu(wxMIVFrame* window = nullptr) {
    std::vector<std::string> labels;
    for (wxMenuItem* item :
         (window != nullptr ? window : frame)->RecentFilesItem()->GetSubMenu()->GetMenuItems()) {
      labels.push_back(item->GetItemLabelText().utf8_string());
    }
    return labels;
  }
  std::string Title() const { return frame->GetTitle().utf8_string(); }
  std::string Row1() { return Row(1).substr(0, Row(1).find_last_not_of(' ') + 1); }
  // Drops `files` on the page view as the desktop would, and lets the window
  // take them up.
  bool Drop(const std::vector<std::string>& files) {
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->View()->GetDropTarget());
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return false;
    wxArrayString names;
    for (const std::string& file : files) names.Add(wxString::FromUTF8(file));
    const bool taken = target->OnDropFiles(10, 10, names);
    Pump(50);
    return taken;
  }
  // The other main windows than the fixture's.
  static std::vector<wxMIVFrame*> OtherWindows(const wxMIVFrame* except) {
    std::vector<wxMIVFrame*> windows;
    for (wxWindow* window : wxTopLevelWindows) {
      auto* main = dynamic_cast<wxMIVFrame*>(window);
      if (main != nullptr && main != except && !wxPendingDelete.Member(main)) windows.push_back(main);
    }
    return windows;
  }

  ScriptedPrompts prompts;
};

TEST_F(FileOpeningTest, RecentFilesComeNewestFirstAndAreKeptAcrossARestart) {
  Open(PageWith("start"), "start.tti");
  const std::string start = folder.Path("start.tti");
  EXPECT_EQ(RecentList(), std::vector<std::string>{start}) << "a page named at start-up counts";
  const std::string a = OpenWithDialog("a.tti");
  const std::string b = OpenWithDialog("b.tti");
  const std::string c = OpenWithDialog("c.tti");
  EXPECT_EQ(RecentList(), (std::vector<std::string>{c, b, a, start}));
  // Opened again, a file moves to the top instead of showing twice.
  OpenWithDialog("a.tti");
  EXPECT_EQ(RecentList(), (std::vector<std::string>{a, c, b, start}));
  EXPECT_EQ(RecentMenu(), (std::vector<std::string>{"1 " + a, "2 " + c, "3 " + b, "4 " + start}));
  EXPECT_TRUE(frame->RecentFilesItem()->IsEnabled());
  // Save as names a file to come back to.
  const std::string copy = folder.Path("copy.tti");
  prompts.AnswerFile(copy);
  Command(Ids().fileSaveAs);
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(RecentList(), (std::vector<std::string>{copy, a, c, b, start}));

  // Written at once, before the window closes.
  const std::string written = ReadWholeFile(ConfigFilePath());
  EXPECT_NE(written.find("[RecentFiles]\nfile1=" + copy + "\nfile2=" + a + "\n"), std::string::npos)
      << written;
  Close();

  // A new window finds the list in the file; choosing an entry opens it as Open does.
  Open(PageWith("another"), "another.tti");
  const std::string another = folder.Path("another.tti");
  EXPECT_EQ(RecentList(), (std::vector<std::string>{another, copy, a, c, b, start}));
  Command(RecentFiles::kFirstId + 4);
  EXPECT_EQ(Title(), b);
  EXPECT_EQ(Row1(), "b.tti");
  EXPECT_TRUE(frame->SaveItem()->IsEnabled());
  EXPECT_EQ(RecentList(), (std::vector<std::string>{b, another, copy, a, c, start}));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FileOpeningTest, FilesThatDidNotLoadAsPagesStayOutOfTheList) {
  OpenBlank();
  const std::string blank = folder.Path("page.tti");
  const std::string page = OpenWithDialog("page-a.tti");
  // A file no reader takes (the placeholder), and a picture read as a raw dump.
  const std::string notes = folder.Write("notes.txt", "just some words\n");
  const std::string photo =
      folder.Write("photo.jpg", foreign::RawDump(foreign::RowTexts("jpg", 0, 24), 3000));
  for (const std::string& path : {notes, photo}) {
    SCOPED_TRACE(path);
    prompts.messageAnswers = {wxOK};
    prompts.AnswerFile(path);
    Command(Ids().fileOpen);
    EXPECT_EQ(RecentList(), (std::vector<std::string>{page, blank}));
  }
  const std::string written = ReadWholeFile(ConfigFilePath());
  EXPECT_EQ(written.find("photo.jpg"), std::string::npos) << written;

  // Named at start, the same.
  Close();
  prompts.messageAnswers = {wxOK};
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(photo));
  EXPECT_TRUE(PumpUntil([this] { return !prompts.messages.empty(); }));
  ASSERT_FALSE(prompts.messages.empty());
  EXPECT_EQ(prompts.messages.back().message.rfind(photo + " is not a page file of any type", 0), 0u);
  EXPECT_EQ(RecentList(), (std::vector<std::string>{page, blank}));

  // An entry whose file no longer reads as a page leaves the list.
  Close();
  Open(PageWith("start"), "start.tti");
  ASSERT_EQ(RecentList()[1], page);
  folder.Write("page-a.tti", foreign::RawDump(foreign::RowTexts("gone", 0, 24), 2000));
  prompts.messageAnswers = {wxOK};
  Command(RecentFiles::kFirstId + 1);
  EXPECT_EQ(RecentList(), (std::vector<std::string>{folder.Path("start.tti"), blank}));
  EXPECT_EQ(RecentMenu().size(), 2u);
}

TEST_F(FileOpeningTest, TheListHoldsNineFilesAndDropsTheOldest) {
  OpenBlank();
  std::vector<std::string> opened;
  for (int i = 1; i <= 11; ++i)
    opened.insert(opened.begin(), OpenWithDialog("p" + std::to_string(i) + ".tti"));
  opened.resize(RecentFiles::kMaxFiles);
  EXPECT_EQ(RecentList(), opened);
  EXPECT_EQ(RecentMenu().size(), 9u);
  EXPECT_EQ(RecentMenu().back(), "9 " + folder.Path("p3.tti"));
  Close();
  const std::string written = ReadWholeFile(ConfigFilePath());
  EXPECT_NE(written.find("file9=" + folder.Path("p3.tti")), std::string::npos) << written;
  EXPECT_EQ(written.find("p2.tti"), std::string::npos) << written;
  EXPECT_EQ(written.find("file10"), std::string::npos) << written;
}

TEST_F(FileOpeningTest, AnEntryAsksFirstAboutUnsavedChangesAndAMissingFileLeavesTheList) {
  OpenBlank();
  const std::string a = OpenWithDialog("a.tti");
  const std::string b = OpenWithDialog("b.tti");
  Type("X");
  ASSERT_TRUE(frame->Session().IsModified());

  // "No" keeps the edited page.
  prompts.messageAnswers = {wxNO};
  Command(RecentFiles::kFirstId + 1);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, kCloseQuestion);
  EXPECT_EQ(Title(), b);
  EXPECT_EQ(Row1(), "X.tti");
  EXPECT_TRUE(frame->Session().IsModified());
  // "Yes" opens the entry.
  prompts.messageAnswers = {wxYES};
  Command(RecentFiles::kFirstId + 1);
  EXPECT_EQ(Title(), a);
  EXPECT_EQ(Row1(), "a.tti");
  EXPECT_EQ(RecentList()[0], a);

  // A file deleted since: the user is told, the page stays, and the entry
  // leaves the list, the menu and the file.
  std::filesystem::remove(b);
  prompts.messages.clear();
  const std::size_t before = RecentList().size();
  prompts.messageAnswers = {wxOK};
  Command(RecentFiles::kFirstId + 1);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message,
            b + " cannot be found: it has been moved or deleted.\nIt is taken off the recent files.");
  EXPECT_EQ(prompts.messages[0].caption, "Error");
  EXPECT_EQ(Title(), a);
  EXPECT_EQ(RecentList().size(), before - 1);
  EXPECT_EQ(RecentList()[0], a);
  EXPECT_EQ(RecentList()[1], folder.Path("page.tti"));
  EXPECT_EQ(RecentMenu().size(), before - 1);
  EXPECT_EQ(ReadWholeFile(ConfigFilePath()).find(b), std::string::npos);

  // Emptied, the submenu is greyed.
  frame->Recent().Clear();
  Idle();
  EXPECT_FALSE(frame->RecentFilesItem()->IsEnabled());
  EXPECT_TRUE(RecentMenu().empty());
}

TEST_F(FileOpeningTest, DroppedFilesOpenAsOpenDoesTheFirstHereTheOthersInWindowsOfTheirOwn) {
  OpenBlank();
  const std::string x = folder.Write("x.tti", PageWith("dropped x"));
  const std::string y = folder.Write("y.tti", PageWith("dropped y"));
  const std::string z = folder.Write("z.tti", PageWith("dropped z"));
  Type("Q");

  // Unsaved changes: asked first, and "No" drops nothing.
  prompts.messageAnswers = {wxNO};
  EXPECT_TRUE(Drop({x}));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, kCloseQuestion);
  EXPECT_EQ(Row1(), "Q");
  prompts.messageAnswers = {wxYES};
  Drop({x});
  EXPECT_EQ(Title(), x);
  EXPECT_EQ(Row1(), "dropped x");
  EXPECT_EQ(RecentList()[0], x);

  // Several files: the first here, each other one in a window of its own.
  prompts.messages.clear();
  Drop({y, z});
  EXPECT_TRUE(prompts.messages.empty()) << "nothing unsaved, nothing asked";
  EXPECT_EQ(Title(), y);
  const std::vector<wxMIVFrame*> others = OtherWindows(frame);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0]->GetTitle().utf8_string(), z);
  EXPECT_EQ(others[0]->Session().Carousel().First().GetRow(1)->GetLine().substr(0, 9), "dropped z");
  EXPECT_TRUE(others[0]->IsShown());
  // Both windows show the one list, z newest.
  EXPECT_EQ(RecentList()[0], z);
  EXPECT_EQ(RecentMenu(others[0]), RecentMenu());
  others[0]->Destroy();
  Pump(20);

  // A folder is refused with a message; the page stays.
  prompts.messageAnswers = {wxOK};
  Drop({folder.Path("")});
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Error");
  EXPECT_EQ(Title(), y);
  EXPECT_FALSE(Drop({}));
}

TEST_F(FileOpeningTest, WindowsShareTheConfigurationSoNoneWritesBackAnother) {
  OpenBlank();
  auto* second =
      new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Write("two.tti", PageWith("two"))));
  second->Show();
  Pump(20);
  // The first window opens a file; then the second saves its publish settings.
  const std::string a = OpenWithDialog("a.tti");
  prompts.dialogAnswers.push_back([](wxDialog& dialog) {
    auto* setup = dynamic_cast<PublishSetupDialog*>(&dialog);
    if (setup == nullptr) return static_cast<int>(wxID_CANCEL);
    setup->TextCtrlFtpServer->SetValue("ftp.example.org");
    return static_cast<int>(wxID_OK);
  });
  wxCommandEvent settings(wxEVT_MENU, Ids().publishSettings);
  second->GetEventHandler()->ProcessEvent(settings);
  ASSERT_EQ(prompts.dialogsShown, 1);
  second->Destroy();
  Pump(20);
  Close();

  const std::string written = ReadWholeFile(ConfigFilePath());
  EXPECT_NE(written.find("Server=ftp.example.org"), std::string::npos) << written;
  EXPECT_NE(written.find("file1=" + a), std::string::npos) << written;
}

}  // namespace
