// SPDX-License-Identifier: GPL-3.0-or-later
// Export to the online editor and Paste, through the real clipboard; the
// desktop's way to the browser, with a stand-in browser.
#include <sys/stat.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command_ids.h"
#include "display/region_language.h"
#include "editor/web_export.h"
#include "formats/hash_codec.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

// The desktop's default web browser made a stand-in for the test: a program
// that writes down the address, named as the https handler in the user's
// default applications (as the desktop asks first) and as the xdg-open first
// on PATH (as the toolkit asks next). HOME is the test's own.
class StandInBrowser {
 public:
  StandInBrowser() : m_Path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
    const std::string script = m_Folder.Write(
        "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + m_Folder.Path("opened.txt") + "'\n");
    ::chmod(script.c_str(), 0755);
    const std::filesystem::path home = std::getenv("HOME");
    std::filesystem::create_directories(home / ".local/share/applications");
    std::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".local/share/applications/wxmiv-stand-in-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=" << script
        << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n";
    std::ofstream(home / ".config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/https=wxmiv-stand-in-browser.desktop\n"
           "x-scheme-handler/http=wxmiv-stand-in-browser.desktop\n";
    ::setenv("PATH", (m_Folder.Path("") + ":" + m_Path).c_str(), 1);
  }
  ~StandInBrowser() { ::setenv("PATH", m_Path.c_str(), 1); }
  StandInBrowser(const StandInBrowser&) = delete;
  StandInBrowser& operator=(const StandInBrowser&) = delete;

  // The arguments the browser was started with, one a line.
  std::string Opened() const { return ReadWholeFile(m_Folder.Path("opened.txt")); }

 private:
  TempFolder m_Folder;
  std::string m_Path;
};

// Page 1AB05 in German (region 0, option 4) with black mosaics in row 1.
const char* const kGermanPage =
    "PN,1AB05\nSC,0002\nPS,8200\nOL,0,XXXXXXXXHEADER\nOL,1,\x1bPblack mosaics\nOL,2,second row\n";

class WebEditorTest : public WindowTest {
 protected:
  // The cells of rows 0 to 24 as shown, absent rows as spaces.
  std::vector<std::string> Cells() {
    std::vector<std::string> rows;
    for (unsigned int row = 0; row < kDisplayRows; ++row) {
      const TTXLine* line = frame->Session().Current().FindRow(row);
      std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
      cells.resize(kColumns, ' ');
      rows.push_back(cells);
    }
    return rows;
  }
  // The steps that Undo can take back.
  int UndoEntries() { return static_cast<int>(frame->Session().Carousel().History().DoneSteps()); }
};

TEST_F(WebEditorTest, ExportPutsTheAddressOnTheClipboardAndOpensIt) {
  ScriptedPrompts prompts;
  Open(kGermanPage);
  frame->Session().Carousel().SetPageNumber(0x1AB05);

  wxMenuBar* bar = frame->GetMenuBar();
  EXPECT_EQ(bar->GetLabel(Ids().exportPage), "Export edit.tf");
  EXPECT_EQ(bar->GetHelpString(Ids().exportPage), "Open page on edit.tf website");

  Command(Ids().exportPage);
  const std::string address = frame->GetClipboardText().utf8_string();
  // German is set 1; black mosaics add 8.
  EXPECT_EQ(address.substr(0, 19), "https://edit.tf/#9:");
  EXPECT_NE(address.find(":PN=1ab:"), std::string::npos);
  EXPECT_NE(address.find(":PS=8200:"), std::string::npos);
  EXPECT_EQ(prompts.addresses, std::vector<std::string>{address});
  EXPECT_TRUE(prompts.messages.empty());
  // Should the browser not come up after all, the address is at hand.
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(),
            "The page's address is on the clipboard, and goes to the web browser");

  TTXCarousel decoded;
  DiagCapture diag;
  DecodeHashString(decoded, 0, address.c_str());
  ASSERT_NE(decoded.First().FindRow(0), nullptr);
  EXPECT_EQ(std::string(decoded.First().FindRow(0)->Cells()).substr(0, 14), "P1ab    HEADER");
  EXPECT_EQ(std::string(decoded.First().FindRow(2)->Cells()).substr(0, 10), "second row");
  // Export only reads the page.
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
}

// Counts what the toolkit would have shown the user in a message box.
class CountingLog : public wxLog {
 public:
  CountingLog() : m_Previous(wxLog::SetActiveTarget(this)) {}
  ~CountingLog() override { wxLog::SetActiveTarget(m_Previous); }
  int errors = 0;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) ++errors;
  }

 private:
  wxLog* m_Previous;
};

TEST_F(WebEditorTest, TheDesktopsBrowserIsGivenTheAddressAndNothingIsSaid) {
  StandInBrowser browser;
  // The toolkit's own way to the browser, in place of the test's answers.
  UserPrompts* scripted = SetPrompts(nullptr);
  const std::string address = "https://edit.tf/#0:QIECBAgQ";
  {
    CountingLog log;
    OpenInBrowser(wxString::FromUTF8(address));
    EXPECT_TRUE(PumpUntil([&] { return !browser.Opened().empty(); }));
    EXPECT_EQ(log.errors, 0);
  }
  SetPrompts(scripted);
  EXPECT_EQ(browser.Opened(), address + "\n");
}

// A desktop without a browser, as the toolkit finds it: no default handler
// of web addresses and no xdg-open.
class NoBrowser {
 public:
  NoBrowser() {
    for (const char* name :
         {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      const char* value = std::getenv(name);
      m_Saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      ::setenv(name, m_Empty.Path("").c_str(), 1);
    }
  }
  ~NoBrowser() {
    for (const auto& [name, value] : m_Saved) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  NoBrowser(const NoBrowser&) = delete;
  NoBrowser& operator=(const NoBrowser&) = delete;

 private:
  TempFolder m_Empty;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

TEST_F(WebEditorTest, WithoutABrowserExportSaysTheAddressIsOnTheClipboard) {
  {
    NoBrowser none;
    UserPrompts* scripted = SetPrompts(nullptr);
    CountingLog log;
    EXPECT_FALSE(OpenInBrowser("https://edit.tf/#0:QIECBAgQ"));
    EXPECT_EQ(log.errors, 0);
    SetPrompts(scripted);
  }
  ScriptedPrompts prompts;
  prompts.browserStarts = false;
  prompts.messageAnswers = {wxOK};
  Open(kGermanPage);
  Command(Ids().exportPage);
  const std::string address = frame->GetClipboardText().utf8_string();
  EXPECT_EQ(address.substr(0, 16), "https://edit.tf/");
  EXPECT_EQ(prompts.addresses, std::vector<std::string>{address});
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Export");
  EXPECT_NE(prompts.messages[0].message.find("No web browser could be started"), std::string::npos);
  EXPECT_NE(prompts.messages[0].message.find("address is on the clipboard"), std::string::npos);
}

TEST_F(WebEditorTest, PastedAddressBecomesThePageAndUndoTakesItBack) {
  Open(kGermanPage);
  Command(Ids().exportPage);
  const std::vector<std::string> exported = Cells();

  // Another page in the window, then the address pasted over it.
  Open("PN,30000\nOL,0,OTHER HEADER\nOL,1,something else\nOL,24,bottom\n");
  const std::vector<std::string> before = Cells();
  Command(Ids().paste);
  std::vector<std::string> pasted = Cells();
  EXPECT_EQ(pasted[0].substr(0, 14), "P1ab    HEADER");
  for (int row = 1; row < kDisplayRows; ++row) EXPECT_EQ(pasted[row], exported[row]) << row;
  EXPECT_EQ(frame->Session().Carousel().GetPageNumber(), 0x1AB00);
  EXPECT_EQ(frame->Session().Current().GetLanguage(), 4);
  EXPECT_TRUE(frame->LanguageItems()[4]->IsChecked());
  EXPECT_TRUE(frame->Session().Carousel().IsModified());

  // The paste is one step: one undo takes every cell back, one redo brings them again.
  EXPECT_EQ(UndoEntries(), 1);
  Command(Ids().undo);
  EXPECT_EQ(Cells(), before);
  Command(Ids().redo);
  EXPECT_EQ(Cells(), pasted);
}

TEST_F(WebEditorTest, APastedAddressBringsItsCharacterSetAndTheMenusFollow) {
  // A Russian page: region 4, language 1. Its page status alone would make it French in region 0.
  Open("PN,10000\nPS,8080\nRE,4\nOL,1,Privet\n");
  Command(Ids().exportPage);
  Open("PN,20000\nOL,1,an English page\n");
  Idle();
  ASSERT_TRUE(frame->RegionItems()[0]->IsChecked());
  Command(Ids().paste);
  Idle();
  EXPECT_EQ(frame->Session().Current().GetRegion(), 4);
  EXPECT_EQ(frame->Session().Current().GetLanguage(), 1);
  EXPECT_TRUE(frame->RegionItems()[static_cast<std::size_t>(RegionMenuPosition(4))]->IsChecked());
  EXPECT_TRUE(frame->LanguageItems()[1]->IsChecked());
}

TEST_F(WebEditorTest, TypedPasteFollowsTheRowSeparatorsAndIsUndone) {
  OpenBlank();
  SetRow(3, "0123456789");
  frame->Session().Carousel().ClearModified();
  // The cursor to column 5 of row 3.
  for (int i = 0; i < 5; ++i) Key(WXK_RIGHT);
  Key(WXK_DOWN);
  Key(WXK_DOWN);
  ASSERT_EQ(frame->Session().Cursor().x, 5);
  ASSERT_EQ(frame->Session().Cursor().y, 3);

  frame->SetClipboardText(wxString(L"AB\u00FFCD\u00FF\u00E9"));
  Command(Ids().paste);
  EXPECT_EQ(Row(3).substr(0, 10), "01234AB789");
  EXPECT_EQ(Row(4).substr(0, 8), "     CD ");
  EXPECT_EQ(Row(5).substr(0, 7), "     i ");
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
  EXPECT_EQ(frame->Session().Cursor().x, 5);  // the cursor stays

  // One undo takes the whole paste back and returns to where it began.
  Command(Ids().undo);
  EXPECT_EQ(Row(5).substr(5, 1), " ");
  EXPECT_EQ(frame->Session().Cursor().x, 5);
  EXPECT_EQ(frame->Session().Cursor().y, 3);
  EXPECT_EQ(UndoEntries(), 0);
  EXPECT_EQ(Row(3).substr(0, 10), "0123456789");
  EXPECT_EQ(Row(4), std::string(40, ' '));
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
}

TEST_F(WebEditorTest, PasteOfCopiedCellsAndOfAnEmptyClipboard) {
  OpenBlank();
  SetRow(2, "abc\x0dZ");  // a row text ending in 0x0D would lose it
  // Copy a 5 x 3 block from (0, 2) to (4, 4), paste it at (10, 6).
  Mouse(wxEVT_LEFT_DOWN, cw() / 2, 2 * ch() + ch() / 2, true);
  Mouse(wxEVT_MOTION, 4 * cw() + cw() / 2, 4 * ch() + ch() / 2, true);
  Mouse(wxEVT_LEFT_UP, 4 * cw() + cw() / 2, 4 * ch() + ch() / 2, false);
  ASSERT_EQ(Selection().first.y, 2);
  ASSERT_EQ(Selection().second.x, 5);
  Command(Ids().copy);
  Mouse(wxEVT_LEFT_DOWN, 10 * cw() + cw() / 2, 6 * ch() + ch() / 2, true);
  Mouse(wxEVT_LEFT_UP, 10 * cw() + cw() / 2, 6 * ch() + ch() / 2, false);
  ASSERT_EQ(frame->Session().Cursor().x, 10);
  ASSERT_EQ(frame->Session().Cursor().y, 6);
  Command(Ids().paste);
  // The double-height code went over as U+008D and comes back as 0x0D.
  EXPECT_EQ(Row(6).substr(9, 7), " abc\x0dZ ");
  EXPECT_EQ(Row(7).substr(10, 5), "     ");

  frame->SetClipboardText(wxString());
  frame->Session().Carousel().ClearModified();
  Command(Ids().paste);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
}

}  // namespace
