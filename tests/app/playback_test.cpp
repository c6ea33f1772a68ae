// SPDX-License-Identifier: GPL-3.0-or-later
// View > Play carousel and File > Export animation through the window: the
// play driven by keys through the X server, the subpages in turn at their
// cycle times, what stops it and what does not, and the animation written.
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "command_ids.h"
#include "page/ttx_carousel.h"
#include "page_view.h"
#include "raster/apng_reader.h"
#include "raster/image_readers.h"
#include "scripted_prompts.h"
#include "tool/tool_runner.h"
#include "window_fixture.h"

namespace {

// One second, two cycles (two seconds), one second.
const char kCarousel[] =
    "PN,15000\n"
    "SC,0001\n"
    "CT,1,T\n"
    "OL,0,XXXXXXXX header without a clock\n"
    "OL,1,first subpage\n"
    "PN,15001\n"
    "SC,0002\n"
    "CT,2,C\n"
    "OL,0,XXXXXXXX header without a clock\n"
    "OL,1,\x1bHflashing\n"
    "PN,15002\n"
    "SC,0003\n"
    "CT,1,T\n"
    "OL,0,XXXXXXXX header without a clock\n"
    "OL,1,third subpage\n";

class PlaybackTest : public WindowTest {
 protected:
  wxString StatusText() const { return frame->GetStatusBar()->GetStatusText(); }
  int Shown() const { return frame->Session().SubPageIndex(); }
  // Waits for the play to show another subpage; the seconds it took, or -1
  // after `limit` seconds.
  double SecondsUntilTheNextSubpage(double limit) {
    const int from = Shown();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (Shown() == from && elapsed() < limit) Pump(5);
    return Shown() == from ? -1 : elapsed();
  }
  // Starts the play with its key, pressed on the X server's keyboard.
  void PressF8() {
    wxUIActionSimulator sim;
    sim.Char(WXK_F8);
  }
};

TEST_F(PlaybackTest, TheSubpagesPlayInTurnAtTheirCycleTimes) {
  Open(kCarousel);
  PointAtWindow();
  PressF8();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsPlaying(); }));
  EXPECT_TRUE(frame->PlayItem()->IsChecked());
  EXPECT_EQ(StatusText(), "Playing subpage 1/3 for 1 second; a key stops it");
  // Each subpage stays for its time, not less; the play goes round to the first again.
  struct Step {
    int shown;
    double seconds;
    const char* status;
  };
  for (const Step& step :
       {Step{1, 1, "subpage 2/3 for 2 cycles (2 s);"}, Step{2, 2, "subpage 3/3 for 1 second;"},
        Step{0, 1, "subpage 1/3 for 1 second;"}}) {
    SCOPED_TRACE(step.shown);
    const double took = SecondsUntilTheNextSubpage(step.seconds + 3);
    ASSERT_GT(took, 0) << "the play stood still";
    EXPECT_GE(took, step.seconds - 0.05);
    EXPECT_EQ(Shown(), step.shown);
    Idle();
    EXPECT_NE(StatusText().Find(step.status), wxNOT_FOUND) << StatusText();
    EXPECT_EQ(frame->GetTitle(),
              wxString::FromUTF8(folder.Path("page.tti")) + wxString::Format(" (%d/3)", step.shown + 1));
  }
  // Its key again stops it where it is; the status line is the editor's again.
  PressF8();
  ASSERT_TRUE(PumpUntil([&] { return !frame->IsPlaying(); }));
  EXPECT_FALSE(frame->PlayItem()->IsChecked());
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(StatusText().Find("Playing"), wxNOT_FOUND) << StatusText();
  // A letter typed on the keyboard stops it too, and types nothing.
  const std::string row = Row(1);
  PressF8();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsPlaying(); }));
  wxUIActionSimulator().Char('x');
  ASSERT_TRUE(PumpUntil([&] { return !frame->IsPlaying(); }));
  Pump(50);
  EXPECT_EQ(Row(1), row);
  EXPECT_FALSE(frame->Session().IsModified());
}

// While it plays the page is drawn as a receiver draws it: no cursor, no
// selection, no markers, the header filled in wherever the cursor is.
TEST_F(PlaybackTest, ThePlayShowsThePageAsAReceiverDoes) {
  Open(kCarousel);
  Key(WXK_RIGHT);
  Key(WXK_UP);  // the cursor on the header row, which shows as stored
  ASSERT_EQ(frame->Session().Cursor().y, 0);
  frame->Session().ToggleControlCodes();
  SetBlinkPhase(true);
  const wxImage editing = Paint();
  ASSERT_TRUE(CellHas(editing, 1, 0, kWhitePixel)) << "the cursor";
  Command(Ids().playCarousel);
  ASSERT_TRUE(frame->IsPlaying());
  const wxImage playing = Paint();
  // Column 1 of the header: the cursor there, then the page number's 1.
  EXPECT_NE(CellPixels(playing, 1, 0), CellPixels(editing, 1, 0));
  // The flash goes on without the keyboard focus, as on a receiver.
  Focus(false);
  const bool phase = frame->View()->BlinkPhase();
  Tick();
  EXPECT_NE(frame->View()->BlinkPhase(), phase);
  Tick();
  EXPECT_EQ(frame->View()->BlinkPhase(), phase);
  Focus(true);
  // The same pixels as wxmiv-tool render writes for the first subpage.
  Command(Ids().playCarousel);
  ASSERT_FALSE(frame->IsPlaying());
  EXPECT_EQ(CellPixels(Paint(), 1, 0), CellPixels(editing, 1, 0)) << "the cursor is back";

  // The tool's picture of the subpage, cell by cell, against the playing view.
  const std::string png = folder.Path("first.png");
  frame->View()->SetZoom(20);
  frame->SetClientSize(frame->View()->PageSizeAt(20));
  ASSERT_TRUE(PumpUntil([&] { return frame->View()->GetClientSize() == frame->View()->PageSizeAt(20); }));
  ASSERT_EQ(Tool({"render", folder.Path("page.tti"), png, "--reveal"}).status, 0);
  const ReadPng still = ReadPngFile(png);
  ASSERT_TRUE(still.ok);
  Command(Ids().playCarousel);
  const wxImage shown = Paint();
  int differing = 0;
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 480; ++x) differing += PagePixel(shown, x, y) != still.pixels[y * 480 + x] ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  Command(Ids().playCarousel);
}

// The first key typed or button pressed on the page stops the play and
// does nothing else; a menu command that changes the page stops it and
// then works on the subpage shown; one that changes only the drawing, or
// writes the page elsewhere, lets it play on.
TEST_F(PlaybackTest, AKeyAClickOrAnEditStopsThePlay) {
  Open(kCarousel);
  const std::string first = Row(1);
  struct Case {
    const char* what;
    std::function<void()> act;
    bool stops;
    bool edits;  // the subpage changed
  };
  const Case cases[] = {
      {"a letter", [&] { Key('a'); }, true, false},
      {"Page Down", [&] { Key(WXK_PAGEDOWN); }, true, false},
      {"a click", [&] { Mouse(wxEVT_LEFT_DOWN, 7 * cw() + 2, 5 * ch() + 2, true); }, true, false},
      {"the wheel", [&] { Wheel(120); }, true, false},
      {"Shift alone", [&] { Key(WXK_SHIFT); }, false, false},
      {"Zoom in", [&] { Command(Ids().zoomIn); }, false, false},
      {"Grid", [&] { Command(Ids().grid); }, false, false},
      {"Toggle Conceal", [&] { Command(Ids().toggleConceal); }, false, false},
      {"Insert row", [&] { Command(Ids().insertRow); }, true, true},
      {"Undo", [&] { Command(Ids().undo); }, true, true},
      {"Next subpage", [&] { Command(Ids().nextSubpage); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CellPoint cursor = frame->Session().Cursor();
    const int shown = Shown();
    Command(Ids().playCarousel);
    ASSERT_TRUE(frame->IsPlaying());
    c.act();
    EXPECT_EQ(frame->IsPlaying(), !c.stops);
    EXPECT_EQ(frame->PlayItem()->IsChecked(), !c.stops);
    EXPECT_EQ(frame->View()->Presenting(), !c.stops);
    if (!c.edits) {
      EXPECT_EQ(frame->Session().Cursor().x, cursor.x);
      EXPECT_EQ(frame->Session().Cursor().y, cursor.y);
    }
    if (c.stops && !c.edits && std::string(c.what) != "Next subpage") {
      EXPECT_EQ(Shown(), shown);
    }
    if (frame->IsPlaying()) Command(Ids().playCarousel);
  }
  // Only the edits changed the first subpage: one row inserted and undone.
  frame->Session().ShowSubPage(0);
  EXPECT_EQ(Row(1), first);
  EXPECT_FALSE(frame->Session().CanUndo());
}

// Open, New and files dropped on the window replace the carousel: the play ends.
TEST_F(PlaybackTest, ANewCarouselEndsThePlay) {
  Open(kCarousel);
  Command(Ids().playCarousel);
  Command(Ids().fileNew);
  EXPECT_FALSE(frame->IsPlaying());
  EXPECT_FALSE(frame->View()->Presenting());
  Command(Ids().playCarousel);
  ASSERT_TRUE(frame->IsPlaying());
  const std::string other = folder.Write("other.tti", kCarousel);
  ASSERT_TRUE(frame->OpenDroppedFiles(wxArrayString(1, wxString::FromUTF8(other))));
  Idle();
  EXPECT_FALSE(frame->IsPlaying());
  EXPECT_FALSE(frame->PlayItem()->IsChecked());
  EXPECT_EQ(frame->Session().Carousel().GetFilename(), other);
}

// Export animation writes the carousel as the play shows it, in the type
// that the typed name or the dialog's choice says.
TEST_F(PlaybackTest, ExportAnimationWritesTheCarouselWithItsFrameTimes) {
  Open(kCarousel, "P150.tti");
  ScriptedPrompts prompts;
  struct Case {
    const char* typed;
    int filter;
    const char* written;
    bool gif;
    int width;
  };
  for (const Case& c : {Case{"anim.gif", 0, "anim.gif", true, 480}, Case{"anim", 1, "anim.gif", true, 960},
                        Case{"anim", 2, "anim.apng", false, 480}, Case{"anim.png", 3, "anim.png", false, 960},
                        Case{"typed.gif", 3, "typed.gif", true, 960}}) {
    SCOPED_TRACE(c.typed);
    prompts.AnswerFile(folder.Path(c.typed));
    prompts.fileAnswers.back().filterIndex = c.filter;
    Command(Ids().exportAnimation);
    const std::string written = folder.Path(c.written);
    std::vector<int> times;
    int width = 0;
    if (c.gif) {
      const GifFile read = SlurpGif(written);
      ASSERT_TRUE(read);
      width = read->SWidth;
      for (int i = 0; i < read->ImageCount; ++i) times.push_back(DelayOf(*read, i));
    } else {
      const ReadApng read = ReadApngFile(written);
      ASSERT_TRUE(read.ok) << read.problem;
      width = read.width;
      for (const ApngFrame& frame : read.frames) times.push_back(frame.Centiseconds());
    }
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(times, (std::vector<int>{100, 46, 46, 46, 46, 16, 100}));
    std::filesystem::remove(written);
  }
  EXPECT_TRUE(prompts.messages.empty());
  ASSERT_EQ(prompts.files.size(), 5u);
  EXPECT_EQ(prompts.files[0].message, "Export animation");
  EXPECT_NE(prompts.files[0].wildcard.find("*.apng"), std::string::npos);

  // The same pixels as wxmiv-tool render --carousel writes.
  prompts.AnswerFile(folder.Path("window.gif"));
  Command(Ids().exportAnimation);
  ASSERT_EQ(
      Tool({"render", folder.Path("P150.tti"), folder.Path("tool.gif"), "--carousel", "--reveal"}).status, 0);
  const GifFile window = SlurpGif(folder.Path("window.gif"));
  const GifFile tool = SlurpGif(folder.Path("tool.gif"));
  ASSERT_TRUE(window && tool);
  ASSERT_EQ(window->ImageCount, tool->ImageCount);
  for (int i = 0; i < window->ImageCount; ++i) EXPECT_EQ(GifPicture(*window, i), GifPicture(*tool, i)) << i;

  // A file that cannot be written is told.
  prompts.AnswerFile(folder.Path("no such folder/anim.gif"));
  prompts.messageAnswers.push_back(wxOK);
  Command(Ids().exportAnimation);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].message.find("Animation NOT written"), std::string::npos);
  EXPECT_NE(prompts.messages[0].message.find("No such file or directory"), std::string::npos);
}

// A carousel with concealed text on one of its subpages: the question comes
// first, offering what the window shows; Cancel writes nothing.
TEST_F(PlaybackTest, ExportAnimationAsksWhetherConcealedTextShows) {
  const char concealed[] =
      "PN,15000\nCT,1,T\nOL,1,plain words\n"
      "PN,15001\nCT,1,T\nOL,1,\x1bXsecret words\n";
  Open(concealed, "P150.tti");
  ScriptedPrompts prompts;
  for (int answer : {wxYES, wxNO, wxCANCEL}) {
    SCOPED_TRACE(answer);
    prompts.messages.clear();
    prompts.messageAnswers.push_back(answer);
    const std::string out = folder.Path("secret.gif");
    if (answer != wxCANCEL) prompts.AnswerFile(out);
    Command(Ids().exportAnimation);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Export animation");
    EXPECT_EQ(prompts.messages[0].style & wxNO_DEFAULT, 0) << "the window reveals: Yes is offered";
    if (answer == wxCANCEL) {
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    const GifFile read = SlurpGif(out);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->ImageCount, 2);
    const std::vector<std::uint32_t> second = GifPicture(*read, 1);
    bool shows = false;
    for (int x = 12; x < 12 * 8; ++x) {
      for (int y = 20; y < 40; ++y) shows = shows || second[y * 480 + x] == 0xFFFFFF;
    }
    EXPECT_EQ(shows, answer == wxYES);
    std::filesystem::remove(out);
  }
}

}  // namespace
