// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu through the window: Open of every format, Save, Save as, New,
// New Window, Quit with the close question, About, and the unsaved-changes
// flag of each window's own carousel. Files are real, in a temporary folder;
// the test answers every message box and file dialog.
#include <sys/stat.h>
#include <unistd.h>
#include <wx/datetime.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_version.h"
#include "command_ids.h"
#include "formats/foreign_page_fixtures.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

const char* const kCarousel =
    "DE,three of them\nPN,15001\nSC,1\nOL,1,first\nPN,15002\nSC,2\nOL,1,second\nPN,15003\nSC,3\nOL,1,"
    "third\n";
const char* const kCloseQuestion = "The file has not been saved... continue closing?";
// The message of a failed save, with its reason.
std::string NotSaved(const std::string& reason) {
  return "File NOT saved.\n" + reason + "\nUse Save As and choose a new name";
}

class FileCommandsTest : public WindowTest {
 protected:
  // Chooses `path` in the next file dialog and runs the command.
  void CommandWithFile(int id, const std::string& path) {
    prompts.AnswerFile(path);
    Command(id);
  }
  // The row as a fresh load of the file gives it.
  static std::string RowOnDisk(const std::string& path, int row, int subpage = 0) {
    const std::unique_ptr<TTXCarousel> carousel = LoadPageFile(path, "");
    TTXLine* line = carousel->SubPage(subpage).GetRow(static_cast<unsigned>(row));
    return line != nullptr ? line->GetLine() : std::string();
  }
  std::string Title() const { return frame->GetTitle().utf8_string(); }
  bool Destroyed() const { return wxTopLevelWindows.Find(frame) == nullptr; }

  // Runs `command` with the toolkit's own message boxes, and answers the one
  // it shows as a hurried author does: Enter, without reading. False when
  // the keys never reached it.
  bool AnswerWithEnter(const std::function<void()>& command) {
    UserPrompts* scripted = SetPrompts(nullptr);
    // Without a window manager the keys go to the window under the pointer:
    // the box comes up in the middle of the screen.
    int presses = 0;
    bool gaveUp = false;
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      wxUIActionSimulator sim;
      const wxSize screen = wxGetDisplaySize();
      sim.MouseMove(screen.x / 2, screen.y / 2);
      if (++presses > 40) {
        gaveUp = true;
        sim.Char(WXK_ESCAPE);
      } else {
        sim.Char(WXK_RETURN);
      }
    });
    keys.Start(250);
    command();
    keys.Stop();
    SetPrompts(scripted);
    Pump(20);
    return !gaveUp;
  }
  // When the file was last written, as the messages give it.
  static std::string ModificationTime(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return wxDateTime(static_cast<time_t>(status.st_mtime)).Format("%Y-%m-%d %H:%M:%S").utf8_string();
  }

  ScriptedPrompts prompts;
};

struct FormatCase {
  const char* name;
  std::string bytes;
  const char* firstRow1;  // row 1 of the first subpage, as far as the test compares
  int subpages;
  bool renamed;  // a foreign file: the page is named path + ".tti", so that Save writes beside it
};

std::vector<FormatCase> FormatCases() {
  using namespace foreign;
  std::vector<std::string> rows24 = RowTexts("vtx", 1, 24);
  std::vector<std::string> ep1Rows = RowTexts("ep1", 0, 23);
  std::vector<std::string> rawRows = RowTexts("raw", 0, 24);
  VtpSection one{RowTexts("vtp", 0, 23), 1};
  VtpSection two{RowTexts("vtp2", 0, 23), 2};
  return {
      {"carousel.tti", kCarousel, "first", 3, false},
      {"page.vtx", VtxFile(rows24), "vtx row 1", 1, true},
      {"page.vtp", VtpFile(0x00, 1, 2, {one, two}), "vtp row 1", 2, true},
      {"page.ep1", Ep1File(ep1Rows), "ep1 row 1", 1, true},
      {"page.ttx", CebraFile(RowTexts("ttx", 1, 24)), "ttx row 1", 1, true},
      {"page.raw", RawDump(rawRows), "raw row 1", 1, true},
      // Any other file of 1000 bytes or more reads as a raw dump: never written over.
      {"photo.jpg", RawDump(rawRows, 3000), "raw row 1", 1, true},
  };
}

TEST_F(FileCommandsTest, OpenReadsEveryFormatAndSaveWritesItsEditBack) {
  OpenBlank();
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    // Save without a target first: a file that no reader takes.
    CommandWithFile(Ids().fileOpen, folder.Write("notes.txt", "just some words\n"));
    ASSERT_FALSE(frame->SaveItem()->IsEnabled());
    // A file of no known type is read as a raw dump, with a word of warning.
    prompts.messages.clear();
    const bool raw = c.name == std::string("page.raw") || c.name == std::string("photo.jpg");
    if (raw) prompts.messageAnswers = {wxOK};
    CommandWithFile(Ids().fileOpen, path);
    ASSERT_TRUE(frame->Session().Carousel().IsLoaded());
    if (raw) {
      ASSERT_EQ(prompts.messages.size(), 1u);
      EXPECT_EQ(prompts.messages[0].message,
                path +
                    " is not a page file of any type the editor knows.\nIts first "
                    "1000 bytes were read as a raw page dump, as rows 0 to 24 of "
                    "one page.");
      EXPECT_EQ(prompts.messages[0].caption, "Warning");
      prompts.messages.clear();
    }
    EXPECT_TRUE(prompts.messages.empty());
    const std::string saveTarget = c.renamed ? path + ".tti" : path;
    EXPECT_EQ(Title(), c.subpages > 1 ? saveTarget + " (1/" + std::to_string(c.subpages) + ")" : saveTarget);
    EXPECT_TRUE(frame->SaveItem()->IsEnabled());
    EXPECT_EQ(frame->Session().SubPageCount(), c.subpages);
    EXPECT_EQ(frame->Session().SubPageIndex(), 0);
    EXPECT_EQ(&frame->Session().Current(), &frame->Session().Carousel().First());
    EXPECT_EQ(Row(1).substr(0, std::string(c.firstRow1).size()), c.firstRow1);
    EXPECT_FALSE(frame->Session().Carousel().IsModified());

    // An edit, saved to the page's own file, comes back with the next Open.
    Key(WXK_HOME);
    Type("EDIT");
    EXPECT_TRUE(frame->Session().Carousel().IsModified());
    Command(Ids().fileSave);
    EXPECT_FALSE(frame->Session().Carousel().IsModified());
    EXPECT_EQ(RowOnDisk(saveTarget, 1).substr(0, 4), "EDIT");
    if (c.renamed) {
      EXPECT_EQ(ReadWholeFile(path), c.bytes);
    }
    CommandWithFile(Ids().fileOpen, saveTarget);
    EXPECT_EQ(Row(1).substr(0, 4), "EDIT");
    EXPECT_EQ(frame->Session().SubPageCount(), c.subpages);
  }
  EXPECT_TRUE(prompts.messages.empty());
  ASSERT_FALSE(prompts.files.empty());
  EXPECT_EQ(prompts.files[0].message, "Select teletext file");
  EXPECT_EQ(prompts.files[0].style & (wxFD_OPEN | wxFD_FILE_MUST_EXIST), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

// The filters of the Open dialog, as the toolkit reads its wildcard.
struct DialogFilters {
  wxArrayString descriptions;
  wxArrayString patterns;  // each "*.a;*.b"
  bool Shows(std::size_t filter, const std::string& name) const {
    for (const wxString& pattern : wxSplit(patterns[filter], ';')) {
      if (wxMatchWild(pattern, wxString::FromUTF8(name), false)) return true;
    }
    return false;
  }
};

TEST_F(FileCommandsTest, OpenStartsWithAFilterOfEveryPageFileTheEditorReads) {
  OpenBlank();
  DialogFilters filters;
  ASSERT_GT(
      wxParseCommonDialogsFilter(frame->OpenDialog()->GetWildcard(), filters.descriptions, filters.patterns),
      1);
  EXPECT_EQ(frame->OpenDialog()->GetFilterIndex(), 0);
  EXPECT_EQ(filters.descriptions[0].Left(10), "Page files");
  // A file of every format a reader recognises by its content, with the name
  // it usually has; raw dumps have none of their own.
  for (const FormatCase& c : FormatCases()) {
    const std::string name = c.name;
    if (name == "page.raw" || name == "photo.jpg") continue;
    EXPECT_TRUE(filters.Shows(0, name)) << name;
  }
  for (const char* name : {"news.ttix", "service.t42"}) EXPECT_TRUE(filters.Shows(0, name)) << name;
  EXPECT_FALSE(filters.Shows(0, "photo.jpg"));
  // The last one shows all files, those without a dot too (GTK's "*.*"
  // would hide them).
  EXPECT_EQ(filters.descriptions.Last(), "All files");
  EXPECT_TRUE(filters.Shows(filters.patterns.size() - 1, "README"));
}

TEST_F(FileCommandsTest, OpenOfAnUnknownFileShowsThePlaceholderAndDisablesSave) {
  OpenBlank();
  ASSERT_TRUE(frame->SaveItem()->IsEnabled());
  CommandWithFile(Ids().fileOpen, folder.Write("notes.txt", "just some words\n"));
  EXPECT_FALSE(frame->Session().Carousel().IsLoaded());
  EXPECT_EQ(Title(), "Unable to load page");
  EXPECT_FALSE(frame->SaveItem()->IsEnabled());
  EXPECT_NE(Row(1).find("Unable to load file"), std::string::npos) << Row(1);
  EXPECT_NE(Row(3).find("notes.txt"), std::string::npos) << Row(3);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FileCommandsTest, CancelledDialogsChangeNothing) {
  Open(kCarousel);
  Type("x");
  prompts.messageAnswers = {wxYES};
  prompts.fileAnswers = {FileChoice(), FileChoice()};
  Command(Ids().fileOpen);    // goes on past the question, then cancelled
  Command(Ids().fileSaveAs);  // cancelled
  EXPECT_EQ(prompts.files.size(), 2u);
  EXPECT_EQ(Row(1).substr(0, 6), "xirst ");
  EXPECT_EQ(frame->Session().SubPageCount(), 3);
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
  EXPECT_EQ(Title(), folder.Path("page.tti") + " (1/3)");
}

TEST_F(FileCommandsTest, SaveAsNamesTheFileAndEndsTheCloseQuestion) {
  Open(kCarousel);
  Type("A");
  const std::string target = folder.Path("copy.tti");
  CommandWithFile(Ids().fileSaveAs, target);
  EXPECT_EQ(prompts.files.back().message, "Save file as...");
  EXPECT_EQ(
      prompts.files.back().wildcard,
      "TTI files (*.tti, *.ttix)|*.tti;*.ttix|T42 packet streams (*.t42)|*.t42|EP1 files (*.ep1)|*.ep1");
  EXPECT_EQ(prompts.files.back().style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT),
            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(Title(), target + " (1/3)");
  EXPECT_TRUE(frame->SaveItem()->IsEnabled());
  EXPECT_EQ(frame->Session().Carousel().GetFilename(), target);
  EXPECT_EQ(frame->Session().Carousel().GetShortFilename(), "copy.tti");
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  EXPECT_EQ(RowOnDisk(target, 1).substr(0, 5), "Airst");
  EXPECT_EQ(RowOnDisk(target, 1, 2).substr(0, 5), "third");
  // The file that was opened is left as it was.
  EXPECT_EQ(RowOnDisk(folder.Path("page.tti"), 1).substr(0, 5), "first");

  // Save goes on writing to the new name; a window without changes closes unasked.
  Type("B");
  Command(Ids().fileSave);
  EXPECT_EQ(RowOnDisk(target, 1).substr(0, 5), "ABrst");
  Command(Ids().quit);
  Pump(20);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_TRUE(Destroyed());
  frame = nullptr;
}

TEST_F(FileCommandsTest, SaveAsGivesANameWithoutExtensionTheTtiOne) {
  Open(kCarousel);
  Type("A");
  const std::string typed = folder.Path("news");
  CommandWithFile(Ids().fileSaveAs, typed);
  EXPECT_FALSE(std::filesystem::exists(typed));
  EXPECT_EQ(RowOnDisk(typed + ".tti", 1).substr(0, 5), "Airst");
  EXPECT_EQ(Title(), typed + ".tti (1/3)");
  EXPECT_EQ(frame->Session().Carousel().GetFilename(), typed + ".tti");
  EXPECT_EQ(frame->Session().Carousel().GetShortFilename(), "news.tti");
  EXPECT_TRUE(prompts.messages.empty());

  // A name with an extension of its own, or a dot at its end, stays as given.
  for (const char* name : {"news.txt", "news."}) {
    CommandWithFile(Ids().fileSaveAs, folder.Path(name));
    EXPECT_EQ(RowOnDisk(folder.Path(name), 1).substr(0, 5), "Airst") << name;
  }

  // The dialog asked about "news", not "news.tti": replacing that one is asked here.
  Type("B");
  prompts.messageAnswers = {wxNO};
  CommandWithFile(Ids().fileSaveAs, typed);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, "news.tti already exists.\nDo you want to replace it?");
  EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxICON_QUESTION);
  EXPECT_EQ(RowOnDisk(typed + ".tti", 1).substr(0, 5), "Airst");
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
  prompts.messageAnswers = {wxYES};
  CommandWithFile(Ids().fileSaveAs, typed);
  EXPECT_EQ(RowOnDisk(typed + ".tti", 1).substr(0, 5), "ABrst");
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
}

TEST_F(FileCommandsTest, FailedSavesShowTheBoxAndLoseNothing) {
  Open(kCarousel);
  Type("kept");
  const std::string original = ReadWholeFile(folder.Path("page.tti"));
  const std::string regularFile = folder.Write("plain-file", "x");
  // Places that no user, not even root, can write a file to; the message says why.
  const struct {
    std::string target;
    std::string reason;
  } cases[] = {
      {folder.Path("missing-folder/page.tti"),
       "The folder " + folder.Path("missing-folder") + " does not exist."},
      {regularFile + "/page.tti", regularFile + " is not a folder."},
  };
  for (const auto& [target, reason] : cases) {
    SCOPED_TRACE(target);
    prompts.messages.clear();
    CommandWithFile(Ids().fileSaveAs, target);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, NotSaved(reason));
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(prompts.messages[0].style, wxOK | wxCENTRE);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(Title(), folder.Path("page.tti") + " (1/3)");
    EXPECT_EQ(Row(1).substr(0, 4), "kept");
    EXPECT_TRUE(frame->Session().Carousel().IsModified());

    // The failed name stays the page's: Save tries it again, and fails the same way.
    prompts.messages.clear();
    Command(Ids().fileSave);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, NotSaved(reason));
    EXPECT_TRUE(frame->Session().Carousel().IsModified());
  }
  EXPECT_EQ(ReadWholeFile(folder.Path("page.tti")), original);

  // Closing still asks: nothing was saved.
  prompts.messages.clear();
  frame->Close();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, kCloseQuestion);
}

TEST_F(FileCommandsTest, SaveOfAWriteProtectedFileInAFolderWithoutWritePermissionFails) {
  // Root writes anywhere: only an ordinary user sees the permission refused.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root";
  const std::string locked = folder.Path("locked");
  std::filesystem::create_directory(locked);
  const std::string path = locked + "/page.tti";
  { std::ofstream(path) << kCarousel; }
  Open(kCarousel);
  CommandWithFile(Ids().fileOpen, path);
  Type("Z");
  ::chmod(locked.c_str(), 0555);
  ::chmod(path.c_str(), 0444);
  Command(Ids().fileSave);
  ::chmod(path.c_str(), 0644);
  ::chmod(locked.c_str(), 0755);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, NotSaved("The file is write-protected."));
  EXPECT_EQ(RowOnDisk(path, 1).substr(0, 5), "first");
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
}

TEST_F(FileCommandsTest, SaveThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
  OpenBlank();
  std::filesystem::create_directory(folder.Path("real"));
  const std::string target = folder.Write("real/page.tti", kCarousel);
  const std::string link = folder.Path("link.tti");
  std::filesystem::create_symlink("real/page.tti", link);
  CommandWithFile(Ids().fileOpen, link);
  Type("L");
  Command(Ids().fileSave);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(RowOnDisk(target, 1).substr(0, 5), "Lirst");
  EXPECT_EQ(Title(), link + " (1/3)");
}

TEST_F(FileCommandsTest, APipeIsRefusedBeforeItIsOpenedAndThePageStays) {
  Open(kCarousel);
  Type("mine");
  const std::string fifo = folder.Path("pipe.tti");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, folder.Path("")}) {
    SCOPED_TRACE(path);
    prompts.messages.clear();
    prompts.messageAnswers = {wxYES, wxOK};  // give up the changes; the refusal
    CommandWithFile(Ids().fileOpen, path);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].message,
              path + " is not a page file: it is a folder, a pipe or a device, so it was not opened.");
    EXPECT_EQ(prompts.messages[1].caption, "Error");
    // Nothing was given up for it.
    EXPECT_EQ(Row(1).substr(0, 4), "mine");
    EXPECT_EQ(frame->Session().SubPageCount(), 3);
    EXPECT_TRUE(frame->Session().Carousel().IsModified());
    EXPECT_EQ(Title(), folder.Path("page.tti") + " (1/3)");
  }
  frame->Session().Carousel().ClearModified();
  Close();

  // Named at start, it is refused as well, once the window is up.
  prompts.messages.clear();
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(fifo));
  EXPECT_FALSE(frame->Session().Carousel().IsLoaded());
  EXPECT_FALSE(frame->SaveItem()->IsEnabled());
  EXPECT_TRUE(PumpUntil([this] { return !prompts.messages.empty(); }));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message,
            fifo + " is not a page file: it is a folder, a pipe or a device, so it was not opened.");
}

TEST_F(FileCommandsTest, ACutCarouselSaysSoAndSaveAsksBeforeWritingItOverItsFile) {
  OpenBlank();
  std::string text;
  for (int n = 0; n <= 10000; ++n) text += "PN,10001\nOL,1,subpage " + std::to_string(n) + "\n";
  const std::string path = folder.Write("long.tti", text);
  const std::string cutMessage = path +
                                 " was cut short: only its first 10000 subpages were read.\nSaving it over "
                                 "the file would lose the rest, "
                                 "so Save asks first.";
  const std::string question =
      path +
      " was read only in part (only its first 10000 subpages were read).\nSaving writes "
      "the 10000 subpages read over the whole file, and the rest of it is lost.\nSave anyway?";

  prompts.messageAnswers = {wxOK};
  CommandWithFile(Ids().fileOpen, path);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, cutMessage);
  EXPECT_EQ(prompts.messages[0].caption, "Warning");
  EXPECT_EQ(frame->Session().SubPageCount(), 10000);
  EXPECT_TRUE(frame->SaveItem()->IsEnabled());

  // No: the file keeps the subpage that was not read.
  Type("edit");
  prompts.messages.clear();
  prompts.messageAnswers = {wxNO};
  Command(Ids().fileSave);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, question);
  EXPECT_EQ(prompts.messages[0].caption, "Please confirm");
  EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  EXPECT_EQ(ReadWholeFile(path), text);
  EXPECT_TRUE(frame->Session().Carousel().IsModified());

  // Save as to another name asks nothing: the file that was cut stays whole.
  prompts.messages.clear();
  CommandWithFile(Ids().fileSaveAs, folder.Path("copy.tti"));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(ReadWholeFile(path), text);

  // Yes, saving back over it: asked once, written, and not asked again.
  prompts.messageAnswers = {wxYES};
  CommandWithFile(Ids().fileSaveAs, path);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, question);
  EXPECT_EQ(RowOnDisk(path, 1).substr(0, 4), "edit");
  EXPECT_EQ(ReadWholeFile(path).find("subpage 10000"), std::string::npos);
  Type("more");
  Command(Ids().fileSave);
  EXPECT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(RowOnDisk(path, 1).substr(0, 8), "editmore");
  frame->Session().Carousel().ClearModified();
  Close();

  // Named at start, the cut is told once the window is up.
  prompts.messages.clear();
  prompts.messageAnswers = {wxOK};
  const std::string again = folder.Write("long-again.tti", text);
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(again));
  EXPECT_TRUE(PumpUntil([this] { return !prompts.messages.empty(); }));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Warning");
}

TEST_F(FileCommandsTest, SaveIsDisabledForTheDefaultPageAndFailsAfterNew) {
  folder.Write("BBC100.tti", kCarousel);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path(""));
  frame = new wxMIVFrame(nullptr, wxID_ANY, kDefaultPageName);
  std::filesystem::current_path(previous);
  EXPECT_FALSE(frame->SaveItem()->IsEnabled());
  Close();

  // After New, Save is still enabled from the named file but has no target.
  Open(kCarousel);
  Command(Ids().fileNew);
  EXPECT_TRUE(frame->SaveItem()->IsEnabled());
  Command(Ids().fileSave);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, NotSaved("The page has no file name."));
}

TEST_F(FileCommandsTest, NewGivesOneDefaultPageWithAnEmptyTitle) {
  Open(kCarousel);
  Key(WXK_PAGEUP);
  Key(WXK_RIGHT);
  const CellPoint cursor = frame->Session().Cursor();
  Command(Ids().fileNew);
  EXPECT_TRUE(prompts.messages.empty());  // nothing was changed, nothing asked
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(frame->Session().SubPageCount(), 1);
  EXPECT_EQ(frame->Session().SubPageIndex(), 0);
  EXPECT_EQ(&frame->Session().Current(), &frame->Session().Carousel().First());
  EXPECT_EQ(frame->Session().Carousel().GetPageNumber(), kUnnumberedPage);
  // No text: the paint that the status bar's update may bring makes blank rows.
  const TTXLine* row1 = frame->Session().Carousel().First().FindRow(1);
  EXPECT_TRUE(row1 == nullptr || row1->IsBlank());
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  EXPECT_EQ(frame->Session().Cursor().x, cursor.x);
  EXPECT_EQ(frame->Session().Cursor().y, cursor.y);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText().Left(4), "P1/1");
  frame->Close();
  EXPECT_TRUE(prompts.messages.empty());
  frame = nullptr;
}

TEST_F(FileCommandsTest, NewOpenAndQuitAskBeforeUnsavedChangesAreLost) {
  Open(kCarousel);
  const std::string other = folder.Write("other.tti", "PN,17000\nOL,1,other page\n");
  Type("changed");
  struct Step {
    int command;
    bool closes;
  };
  for (const Step step : {Step{Ids().fileNew, false}, Step{Ids().fileOpen, false}, Step{Ids().quit, true}}) {
    SCOPED_TRACE(step.command);
    // No: everything stays as it was, and no file dialog opens.
    prompts.messages.clear();
    prompts.files.clear();
    prompts.messageAnswers = {wxNO};
    Command(step.command);
    Pump(10);
    ASSERT_FALSE(Destroyed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, kCloseQuestion);
    EXPECT_EQ(prompts.messages[0].caption, "Please confirm");
    EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    EXPECT_TRUE(prompts.files.empty());
    EXPECT_EQ(Row(1).substr(0, 7), "changed");
    EXPECT_EQ(frame->Session().SubPageCount(), 3);
    EXPECT_TRUE(frame->Session().Carousel().IsModified());
    EXPECT_EQ(Title(), folder.Path("page.tti") + " (1/3)");
  }

  // Yes: the command goes on.
  prompts.messageAnswers = {wxYES};
  CommandWithFile(Ids().fileOpen, other);
  EXPECT_EQ(Row(1).substr(0, 10), "other page");
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  Type("again");
  prompts.messageAnswers = {wxYES};
  Command(Ids().fileNew);
  EXPECT_EQ(Title(), "");
  Type("third time");
  prompts.messageAnswers = {wxYES};
  Command(Ids().quit);
  Pump(20);
  EXPECT_TRUE(Destroyed());
  frame = nullptr;
}

// F5 reads the page again from its file, as another program left it; with
// unsaved changes it asks first, and No keeps them.
TEST_F(FileCommandsTest, ReloadReadsThePageAgainAfterTheQuestionAboutUnsavedChanges) {
  Open(kCarousel);
  const std::string path = folder.Path("page.tti");
  EXPECT_TRUE(frame->ReloadItem()->IsEnabled());
  folder.Write("page.tti", "PN,15001\nSC,1\nOL,1,theirs\n");
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char(WXK_F5);
  EXPECT_TRUE(PumpUntil([&] { return Row(1).substr(0, 6) == "theirs"; })) << Row(1);
  EXPECT_TRUE(prompts.messages.empty()) << "nothing to lose, nothing asked";
  EXPECT_EQ(Title(), path);

  Type("mine");
  prompts.messageAnswers = {wxNO};
  sim.Char(WXK_F5);
  EXPECT_TRUE(PumpUntil([&] { return !prompts.messages.empty(); }));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, kCloseQuestion);
  EXPECT_EQ(Row(1).substr(0, 4), "mine");

  prompts.messages.clear();
  prompts.messageAnswers = {wxYES};
  sim.Char(WXK_F5);
  EXPECT_TRUE(PumpUntil([&] { return Row(1).substr(0, 6) == "theirs"; })) << Row(1);
  EXPECT_FALSE(frame->Session().IsModified());
  EXPECT_FALSE(frame->Session().CanUndo());

  // A file gone: the page stays, and the box says why.
  Type("kept");
  std::filesystem::remove(path);
  prompts.messages.clear();
  prompts.messageAnswers = {wxYES, wxOK};
  Command(Ids().fileReload);
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].message,
            "The page was not reloaded: " + path + " is no longer there.\nIt stays as it is.");
  EXPECT_EQ(prompts.messages[1].caption, "Error");
  EXPECT_NE(Row(1).find("kept"), std::string::npos) << Row(1);
  frame->Session().Carousel().ClearModified();
}

// The question in the toolkit's own message box, answered as a hurried
// author answers it: Enter, without reading. That keeps the work.
TEST_F(FileCommandsTest, EnterInTheUnsavedChangesQuestionKeepsTheWork) {
  Open(kCarousel);
  Type("work");
  EXPECT_TRUE(AnswerWithEnter([this] { frame->Close(); })) << "the keys never reached the message box";
  ASSERT_FALSE(Destroyed());
  EXPECT_EQ(Row(1).substr(0, 4), "work");
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
  frame->Session().Carousel().ClearModified();
}

TEST_F(FileCommandsTest, SaveAsksBeforeReplacingAFileThatOthersChangedSinceItWasOpenedOrSaved) {
  Open(kCarousel);
  const std::string path = folder.Path("page.tti");
  const std::string choice =
      "\nOverwrite it with this window's page, save the page under another name, or cancel?";
  const std::vector<std::string> overwriteLabels{"Overwrite", "Save As...", "Cancel"};
  Type("mine");

  // Another program writes to the file meanwhile. Cancel leaves its work.
  const auto before = static_cast<long long>(std::filesystem::file_size(path));
  std::ofstream(path, std::ios::app) << "DE,theirs\n";
  const std::string theirs = ReadWholeFile(path);
  prompts.messageAnswers = {wxCANCEL};
  Command(Ids().fileSave);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message,
            path +
                " has been changed since this window opened it: another program or window wrote to it at " +
                ModificationTime(path) + ". It was " + std::to_string(before) + " bytes and is now " +
                std::to_string(theirs.size()) + "." + choice);
  EXPECT_EQ(prompts.messages[0].caption, "Please confirm");
  EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
  EXPECT_EQ(prompts.messages[0].labels, overwriteLabels);
  EXPECT_EQ(ReadWholeFile(path), theirs);
  EXPECT_TRUE(frame->Session().IsModified());

  // Save As... puts this page elsewhere, and theirs stays.
  prompts.messages.clear();
  prompts.messageAnswers = {wxNO};
  CommandWithFile(Ids().fileSave, folder.Path("mine.tti"));
  EXPECT_EQ(prompts.files.back().message, "Save file as...");
  EXPECT_EQ(RowOnDisk(folder.Path("mine.tti"), 1).substr(0, 4), "mine");
  EXPECT_EQ(ReadWholeFile(path), theirs);
  EXPECT_EQ(Title(), folder.Path("mine.tti") + " (1/3)");
  EXPECT_FALSE(frame->Session().IsModified());

  // A second window on the same file saves first: Overwrite, once asked,
  // writes this window's page, and the next Save asks nothing.
  CommandWithFile(Ids().fileOpen, path);
  Key(WXK_HOME);
  Type("ours");
  auto* second = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(path));
  second->Session().TypeKey('S', 0);
  wxCommandEvent save(wxEVT_MENU, Ids().fileSave);
  second->GetEventHandler()->ProcessEvent(save);
  ASSERT_FALSE(second->Session().IsModified());
  second->Destroy();
  Pump(10);
  prompts.messages.clear();
  prompts.messageAnswers = {wxYES};
  Command(Ids().fileSave);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message,
            path +
                " has been replaced since this window opened it: another program or window put a new file in "
                "its place at " +
                ModificationTime(path) + "." + choice);
  EXPECT_EQ(RowOnDisk(path, 1).substr(0, 5), "ourst");
  Type("x");
  Command(Ids().fileSave);
  EXPECT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(RowOnDisk(path, 1).substr(0, 5), "oursx");

  // Deleted since it was saved here: told before it is written again.
  std::filesystem::remove(path);
  Type("y");
  prompts.messages.clear();
  prompts.messageAnswers = {wxCANCEL, wxYES};
  Command(Ids().fileSave);
  EXPECT_FALSE(std::filesystem::exists(path));
  Command(Ids().fileSave);
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].message,
            path +
                " has been deleted or moved away since this window saved it.\nSave it there again, save the "
                "page under another name, or cancel?");
  EXPECT_EQ(prompts.messages[1].labels, (std::vector<std::string>{"Save", "Save As...", "Cancel"}));
  EXPECT_EQ(RowOnDisk(path, 1).substr(0, 6), "oursxy");
  EXPECT_FALSE(frame->Session().IsModified());

  // Enter in the toolkit's own question cancels: their work stays.
  Type("z");
  std::ofstream(path, std::ios::app) << "DE,theirs again\n";
  const std::string again = ReadWholeFile(path);
  EXPECT_TRUE(AnswerWithEnter([this] { Command(Ids().fileSave); }))
      << "the keys never reached the message box";
  EXPECT_EQ(ReadWholeFile(path), again);
  EXPECT_TRUE(frame->Session().IsModified());
  frame->Session().Carousel().ClearModified();
}

TEST_F(FileCommandsTest, EachWindowKeepsItsOwnUnsavedChanges) {
  Open(kCarousel);
  wxMIVFrame* first = frame;
  Command(Ids().newWindow);
  wxMIVFrame* second = nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* main = dynamic_cast<wxMIVFrame*>(window);
    if (main != nullptr && main != first) second = main;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsShown());
  EXPECT_EQ(second->GetTitle(), "");
  EXPECT_EQ(second->Session().Carousel().GetPageNumber(), kUnnumberedPage);
  EXPECT_EQ(second->Session().SubPageCount(), 1);

  // An edit in the first window: the second, unchanged, closes unasked...
  Type("mine");
  Command(Ids().newWindow);  // another window does not make the first one's edit count as saved
  EXPECT_TRUE(first->Session().Carousel().IsModified());
  for (wxWindow* window : wxTopLevelWindows) {
    auto* main = dynamic_cast<wxMIVFrame*>(window);
    if (main != nullptr && main != first && main != second) main->Close();
  }
  EXPECT_FALSE(second->Session().Carousel().IsModified());

  // ...and saving, opening, New and undo in the second never clear the first's flag.
  frame = second;
  Type("x");
  Command(Ids().undo);
  CommandWithFile(Ids().fileSaveAs, folder.Path("second.tti"));
  CommandWithFile(Ids().fileOpen, folder.Path("second.tti"));
  Command(Ids().fileNew);
  EXPECT_TRUE(first->Session().Carousel().IsModified());
  EXPECT_TRUE(prompts.messages.empty());
  second->Close();
  Pump(20);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(wxTopLevelWindows.Find(second), nullptr);

  // The first window still asks.
  frame = first;
  prompts.messageAnswers = {wxNO};
  first->Close();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, kCloseQuestion);
  EXPECT_FALSE(Destroyed());
}

TEST_F(FileCommandsTest, AboutShowsTheProgramAndItsVersion) {
  OpenBlank();
  Command(Ids().about);
  ASSERT_EQ(prompts.messages.size(), 1u);
  const AskedMessage& about = prompts.messages[0];
  EXPECT_EQ(about.caption, std::string("Welcome to wxMIV ") + kVersion);
  EXPECT_EQ(about.style, wxOK | wxCENTRE);
  EXPECT_EQ(about.message.substr(0, about.message.find('\n')), "Teletext editor");
  EXPECT_EQ(std::count(about.message.begin(), about.message.end(), '\n'), 2);
}

}  // namespace
