// SPDX-License-Identifier: GPL-3.0-or-later
// Packet streams through the File menu: Open of a stream of one page and of
// many (with the choice of page), what a damaged stream lost, and Save as
// with its three types, the chosen one kept for Save.
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command_ids.h"
#include "display/packet_fixtures.h"
#include "formats/page_readers.h"
#include "formats/t42_fixtures.h"
#include "formats/t42_stream.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

using t42::Cells40;

// One page, 150, in three subpages: the last two digits of each PN number tell them apart, and row
// 1 differs so that a test can see which subpage it has.
const char* const kCarousel =
    "PN,15001\nSC,1\nOL,1,first\nPN,15002\nSC,2\nOL,1,second\nPN,15003\nSC,3\nOL,1,third\n";

// Builds the stream bytes of one page, whose number is given in hex. The callback fills each
// subpage: row 0 starts with eight spaces and then the header, row 1 ends in the subpage number.
// Equal arguments must give equal bytes, since a test compares a file on disk with a second call.
std::string Carousel(int magazinePage, int subpages, const std::string& header) {
  return t42::StreamBytes(*t42::MakeCarousel(magazinePage, subpages, [&](TTXPage& page, int n) {
    page.SetRow(0, std::string(8, ' ') + header);
    page.SetRow(1, header + " subpage " + std::to_string(n));
  }));
}

// The stream of the file at `path`, read whole.
std::unique_ptr<T42Stream> StreamOnDisk(const std::string& path) {
  auto stream = std::make_unique<T42Stream>();
  // A failed read is reported but doesn't stop the test, so the caller still gets a stream and
  // must check its contents before indexing into them.
  EXPECT_TRUE(stream->ReadFile(path));
  return stream;
}

// The scripted answers are a member, so they are in force before the test body starts and are
// withdrawn before the window fixture's own destructor runs.
class StreamFileCommandsTest : public WindowTest {
 protected:
  // The answer has to be queued before the command runs, because the file dialog takes it from the
  // front of the queue while the command is being handled. Unlike AnswerFile, this also sets which
  // file type the dialog reports as chosen.
  void CommandWithFile(int id, const std::string& path, int filterIndex = 0) {
    FileChoice choice;
    choice.chosen = true;
    choice.path = wxString::FromUTF8(path);
    choice.name = choice.path.AfterLast('/');
    choice.filterIndex = filterIndex;
    prompts.fileAnswers.push_back(choice);
    Command(id);
  }
  std::string Title() const { return frame->GetTitle().utf8_string(); }

  ScriptedPrompts prompts;
};

TEST_F(StreamFileCommandsTest, AStreamOfOnePageOpensAsItsCarousel) {
  OpenBlank();
  const std::string path = folder.Write("one.t42", Carousel(0x150, 2, "ONE PAGE"));
  CommandWithFile(Ids().fileOpen, path);
  EXPECT_EQ(prompts.dialogsShown, 0);
  EXPECT_TRUE(frame->Session().Carousel().IsLoaded());
  EXPECT_EQ(frame->Session().SubPageCount(), 2);
  EXPECT_EQ(frame->Session().Carousel().GetPageNumber() >> 8, 0x150);
  EXPECT_EQ(Row(1), Cells40("ONE PAGE subpage 1"));
  // Save writes a TTI file beside the stream, never over it.
  EXPECT_EQ(Title(), path + ".tti" + " (1/2)");
  EXPECT_TRUE(frame->SaveItem()->IsEnabled());
  Type("E");
  Command(Ids().fileSave);
  EXPECT_EQ(LoadPageFile(path + ".tti", "")->First().FindRow(1)->Cells().substr(0, 8), "ENE PAGE");
  EXPECT_EQ(ReadWholeFile(path), Carousel(0x150, 2, "ONE PAGE"));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StreamFileCommandsTest, AStreamOfSeveralPagesAsksWhichOneToOpen) {
  Open(kCarousel);
  const std::string path = folder.Write("service.t42", Carousel(0x100, 1, "FIRST") +
                                                           Carousel(0x1A5, 3,
                                                                    "HEX PAGE\x03"
                                                                    "12:00") +
                                                           Carousel(0x200, 1, "LAST"));
  std::vector<std::string> labels;
  std::string message;
  prompts.dialogAnswers.push_back([&](wxDialog& dialog) {
    // What the dialog shows: its text and the lines of its list.
    for (wxWindow* child : dialog.GetChildren()) {
      if (auto* text = wxDynamicCast(child, wxStaticText)) message += text->GetLabel().utf8_string();
      if (auto* list = wxDynamicCast(child, wxListBox)) {
        for (unsigned int i = 0; i < list->GetCount(); ++i)
          labels.push_back(list->GetString(i).utf8_string());
      }
    }
    dynamic_cast<wxSingleChoiceDialog&>(dialog).SetSelection(1);
    return static_cast<int>(wxID_OK);
  });
  CommandWithFile(Ids().fileOpen, path);
  EXPECT_EQ(prompts.dialogsShown, 1);
  EXPECT_EQ(message, "service.t42 holds 3 pages. Open which one?");
  EXPECT_EQ(labels,
            (std::vector<std::string>{"P100   1 subpage      FIRST", "P1A5   3 subpages     HEX PAGE 12:00",
                                      "P200   1 subpage      LAST"}));
  EXPECT_EQ(frame->Session().Carousel().GetPageNumber() >> 8, 0x1A5);
  EXPECT_EQ(frame->Session().SubPageCount(), 3);
  EXPECT_EQ(Row(1).substr(0, 24),
            "HEX PAGE\x03"
            "12:00 subpage 1");
  // Each page of the stream has a TTI name of its own.
  EXPECT_EQ(Title(), path + ".P1A5.tti" + " (1/3)");

  // Choosing none keeps the carousel there is.
  prompts.dialogAnswers.push_back([](wxDialog&) { return static_cast<int>(wxID_CANCEL); });
  CommandWithFile(Ids().fileOpen, path);
  EXPECT_EQ(prompts.dialogsShown, 2);
  EXPECT_EQ(Title(), path + ".P1A5.tti" + " (1/3)");
  EXPECT_EQ(frame->Session().SubPageCount(), 3);
}

TEST_F(StreamFileCommandsTest, ADamagedStreamTellsWhatWasLost) {
  OpenBlank();
  t42::Stream stream;
  stream.Append(Carousel(0x300, 1, "DAMAGED"));
  // Row 1 gets a parity error; then a packet whose address is lost.
  stream.Flip(1, 2 + 3, 7)
      .Append(Carousel(0x300, 1, "DAMAGED").substr(42, 42))
      .Flip(stream.Packets() - 1, 0, 0);
  stream.Flip(stream.Packets() - 1, 0, 1);
  CommandWithFile(Ids().fileOpen, folder.Write("damaged.t42", stream.bytes));
  Idle();
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText().utf8_string(),
            "Page 300 of 1 in the stream: 1 packets skipped, 1 rows with errors");
  EXPECT_EQ(Row(1).substr(0, 7), "DAM GED");
  EXPECT_EQ(frame->Session().Carousel().First().GetRowsWithErrors(), 1U << 1);
}

// A stream of `pages` page numbers from 300 on, of one subpage each, whose
// page 300 has a row with a parity error and is followed by a packet whose
// address is lost.
std::string DamagedStream(int pages) {
  t42::Stream stream;
  stream.Append(Carousel(0x300, 1, "DAMAGED"));
  stream.Flip(1, 2 + 3, 7)
      .Append(Carousel(0x300, 1, "DAMAGED").substr(42, 42))
      .Flip(stream.Packets() - 1, 0, 0);
  stream.Flip(stream.Packets() - 1, 0, 1);
  for (int n = 1; n < pages; ++n) stream.Append(Carousel(0x300 + n, 1, "CLEAN"));
  return stream.bytes;
}

TEST_F(StreamFileCommandsTest, AStreamNamedAtStartTellsWhatWasLostAsOpenDoes) {
  struct Case {
    const char* name;
    int pages;
    // The answer to the choice of page, when there is one: -1 cancels.
    int choice;
    int shownPage;
    const char* notice;
  };
  const Case cases[] = {
      {"one page", 1, 0, 0x300, "Page 300 of 1 in the stream: 1 packets skipped, 1 rows with errors"},
      {"the first of two, the choice cancelled", 2, -1, 0x300,
       "Page 300 of 2 in the stream: 1 packets skipped, 1 rows with errors"},
      {"the second of two chosen", 2, 1, 0x301,
       "Page 301 of 2 in the stream: 1 packets skipped, 1 rows with errors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    const std::string path = folder.Write("start.t42", DamagedStream(c.pages));
    if (c.pages > 1) {
      prompts.dialogAnswers.push_back([&c](wxDialog& dialog) {
        if (c.choice < 0) return static_cast<int>(wxID_CANCEL);
        dynamic_cast<wxSingleChoiceDialog&>(dialog).SetSelection(c.choice);
        return static_cast<int>(wxID_OK);
      });
    }
    const int shown = prompts.dialogsShown;
    frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(path));
    frame->Show();
    EXPECT_TRUE(PumpUntil([this] { return frame->GetStatusBar()->GetStatusText().StartsWith("Page 3"); }));
    Idle();
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText().utf8_string(), c.notice);
    EXPECT_EQ(prompts.dialogsShown - shown, c.pages > 1 ? 1 : 0);
    EXPECT_EQ(frame->Session().Carousel().GetPageNumber() >> 8, c.shownPage);
    EXPECT_FALSE(frame->Session().IsModified());
    EXPECT_TRUE(prompts.messages.empty());
  }
}

TEST_F(StreamFileCommandsTest, SaveAsOffersEveryTypeAndSaveKeepsTheChosenOne) {
  Open(kCarousel);
  // A name without an extension takes the type chosen in the dialog.
  const std::string stream = folder.Path("news");
  CommandWithFile(Ids().fileSaveAs, stream, 1);
  EXPECT_EQ(frame->Session().SaveType(), PageFileType::T42);
  EXPECT_EQ(Title(), stream + ".t42" + " (1/3)");
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  ASSERT_EQ(StreamOnDisk(stream + ".t42")->Pages().size(), 1u);
  EXPECT_EQ(StreamOnDisk(stream + ".t42")->Pages()[0].subpages, 3);
  EXPECT_TRUE(prompts.messages.empty());

  Type("X");
  Command(Ids().fileSave);
  TTXCarousel saved;
  ASSERT_TRUE(StreamOnDisk(stream + ".t42")->FillCarousel(0x150, saved));
  EXPECT_EQ(saved.First().FindRow(1)->Cells(), Cells40("Xirst"));
  EXPECT_FALSE(frame->Session().Carousel().IsModified());

  // The name's own extension wins over the dialog's type; EP1 holds one
  // page, which is asked before it is written.
  const std::string ep1 = folder.Path("page.ep1");
  prompts.messageAnswers = {wxYES};
  CommandWithFile(Ids().fileSaveAs, ep1, 0);
  EXPECT_EQ(frame->Session().SaveType(), PageFileType::EP1);
  EXPECT_EQ(ReadWholeFile(ep1).size(), 1008u);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].message.find("subpages 2 to 3"), std::string::npos);
  EXPECT_EQ(prompts.messages[0].caption, "Please confirm");

  CommandWithFile(Ids().fileSaveAs, folder.Path("back"), 0);
  EXPECT_EQ(frame->Session().SaveType(), PageFileType::TTI);
  EXPECT_EQ(LoadPageFile(folder.Path("back.tti"), "")->First().FindRow(1)->Cells(), Cells40("Xirst"));

  // Opening a file goes back to TTI for Save.
  prompts.messageAnswers = {wxYES};  // news.t42 is there already
  CommandWithFile(Ids().fileSaveAs, stream, 1);
  EXPECT_EQ(frame->Session().SaveType(), PageFileType::T42);
  CommandWithFile(Ids().fileOpen, folder.Path("back.tti"));
  EXPECT_EQ(frame->Session().SaveType(), PageFileType::TTI);
}

TEST_F(StreamFileCommandsTest, SaveAsEp1SaysWhatItLeavesOutFirstAndSaveAsksAgainOnlyAboutWhatHasCome) {
  const std::string accent =
      "OL,26," + PacketCells(0, {{RowAddress(1), kSetActivePosition, 0}, {1, G0WithDiacritic(2), 0x65}});
  Open("DE,news\nPN,1a501\nSC,1\nCT,20,C\nOL,1,Cafe\n" + accent + "\nPN,1a502\nSC,2\nOL,1,second\n");
  const std::string title = Title();
  const std::string ep1 = folder.Path("news.ep1");
  const std::string leftOut =
      "Saving news.ep1 leaves out:\n"
      "\u2022 subpage 2 of 2\n"
      "\u2022 the enhancement packets (rows 25 to 29)\n"
      "\u2022 the page number 1A5\n"
      "%s"
      "\u2022 the cycle time and mode\n"
      "\u2022 the description and destination\n\n"
      "An EP1 file holds rows 0 to 24 of one page, and nothing else.";
  const auto question = [&leftOut](const std::string& prefix, const std::string& more) {
    std::string text = leftOut;
    text.replace(text.find("%s"), 2, more);
    return prefix + text;
  };

  // Cancelled: nothing is written, and Save keeps its file and type.
  prompts.messageAnswers = {wxNO};
  CommandWithFile(Ids().fileSaveAs, ep1);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, question("", ""));
  EXPECT_EQ(prompts.messages[0].caption, "Please confirm");
  EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  EXPECT_EQ(prompts.messages[0].labels, (std::vector<std::string>{"Save as EP1", "Cancel", ""}));
  EXPECT_FALSE(std::filesystem::exists(ep1));
  EXPECT_EQ(frame->Session().SaveType(), PageFileType::TTI);
  EXPECT_EQ(Title(), title);

  // Chosen knowing what it leaves out: written, with nothing more to tell.
  prompts.messages.clear();
  prompts.messageAnswers = {wxYES};
  CommandWithFile(Ids().fileSaveAs, ep1);
  EXPECT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(ReadWholeFile(ep1).size(), 1008u);
  EXPECT_EQ(frame->Session().SaveType(), PageFileType::EP1);

  // Save goes on writing EP1 unasked while it leaves out nothing more...
  prompts.messages.clear();
  Type("X");
  Command(Ids().fileSave);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(LoadPageFile(ep1, "")->First().FindRow(1)->Cells(), Cells40("Xafe"));

  // ...and asks again, naming everything, once the page holds something new
  // that EP1 has no place for: here another language.
  Command(Ids().language[2]);
  ASSERT_EQ(frame->Session().Current().GetLanguage(), 2);
  Type("Y");
  const std::string saved = ReadWholeFile(ep1);
  const std::string again = question("The page holds more now than when news.ep1 was last saved.\n",
                                     "\u2022 the region and language of the character set\n");
  prompts.messageAnswers = {wxNO};
  Command(Ids().fileSave);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, again);
  EXPECT_EQ(ReadWholeFile(ep1), saved);
  EXPECT_TRUE(frame->Session().IsModified());
  prompts.messageAnswers = {wxYES};
  Command(Ids().fileSave);
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].message, again);
  EXPECT_EQ(LoadPageFile(ep1, "")->First().FindRow(1)->Cells(), Cells40("XYfe"));
  EXPECT_FALSE(frame->Session().IsModified());
  Type("Z");
  Command(Ids().fileSave);
  EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(StreamFileCommandsTest, APageThatCannotBeSentIsNotSavedAsAStreamAndTheMessageSaysWhatWould) {
  // Page FF of a magazine, which the properties dialog takes like any other;
  // and a carousel of more subpages than a stream's subcodes can number.
  std::string tooMany;
  for (int n = 0; n < 3200; ++n) tooMany += "PN,15000\nOL,1,subpage " + std::to_string(n) + "\n";
  const struct {
    std::string tti;
    std::string message;
  } cases[] = {
      {"PN,8ff00\nOL,1,page FF\n",
       "File NOT saved.\nPage 8FF cannot be sent in a packet stream: receivers take page FF for time "
       "filling.\nGive the page another number in Presentation > Properties, or save it as a TTI file."},
      {"PN,3ff00\nOL,1,page FF\n",
       "File NOT saved.\nPage 3FF cannot be sent in a packet stream: receivers take page FF for time "
       "filling.\nGive the page another number in Presentation > Properties, or save it as a TTI file."},
      {tooMany,
       "File NOT saved.\nA carousel of more than 3199 subpages cannot be sent.\nSave it as a TTI file, which "
       "holds any page."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tti.substr(0, 9));
    Open(c.tti);
    const std::string title = Title();
    prompts.messages.clear();
    prompts.messageAnswers = {wxOK};
    const std::string target = folder.Path("filler.t42");
    CommandWithFile(Ids().fileSaveAs, target);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, c.message);
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(frame->Session().SaveType(), PageFileType::TTI);
    EXPECT_EQ(Title(), title);
  }
}

}  // namespace
