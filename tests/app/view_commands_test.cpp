// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu and Export image, through the window's own commands: zoom,
// aspect and grid, kept with the window's geometry; the page in the middle
// of the view; and the window's pixels against those of wxmiv-tool render.
#include <wx/config.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "command_ids.h"
#include "page_view.h"
#include "raster/image_readers.h"
#include "scripted_prompts.h"
#include "tool/tool_runner.h"
#include "window_fixture.h"

namespace {

class ViewTest : public WindowTest {
 protected:
  // The picture that the view painted, cut to the page.
  std::vector<unsigned> PagePicture(const wxImage& image, int width, int height) const {
    std::vector<unsigned> pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels.push_back(PagePixel(image, x, y));
    }
    return pixels;
  }
};

// A page with an empty row 3 (the tool does not write the file's name
// there) and a header row that holds no clock, so that the window and the
// tool fill in the same header whenever they draw it; red and flashing
// text, mosaics, double height and a blue background.
const char kPage[] =
    "PN,12300\n"
    "OL,0,XXXXXXXX header without a clock \x1b"
    "Cplain\n"
    "OL,1,\x1b"
    "ARed text \x1b"
    "Hflashing\n"
    "OL,2,\x1bQ\x7f\x1bZ\x7f\x1bY\x35\n"
    "OL,4,\x1bM\x1b"
    "BDouble height\n"
    "OL,7,\x1b"
    "D\x1b]\x1b"
    "GWhite on blue\n"
    "OL,24,\x1b"
    "AIndex\x1b"
    "BNews\n";

// Where two pictures of the page first differ, as "x,y: window vs tool", or "" when they are the same.
std::string FirstDifference(const std::vector<unsigned>& window, const std::vector<unsigned>& tool,
                            int width) {
  if (window.size() != tool.size()) return "sizes differ";
  for (std::size_t i = 0; i < window.size(); ++i) {
    if (window[i] != tool[i]) {
      char text[80];
      std::snprintf(text, sizeof text, "%d,%d: %06x vs %06x", static_cast<int>(i) % width,
                    static_cast<int>(i) / width, window[i], tool[i]);
      return text;
    }
  }
  return "";
}

// The pixels of the cursor's cell at column 0, row 1, taken out of both.
void Unmark(std::vector<unsigned>& a, std::vector<unsigned>& b, int width, int cw, int ch) {
  for (int y = ch; y < 2 * ch; ++y) {
    for (int x = 0; x < cw; ++x) a[y * width + x] = b[y * width + x] = 0;
  }
}

TEST_F(ViewTest, ZoomStepsTheCellsAndSizesTheWindowToThePage) {
  OpenBlank();
  Command(Ids().zoomFit);
  ASSERT_EQ(frame->View()->Zoom(), PageView::kZoomToFit);
  frame->SetClientSize(frame->View()->PageSizeAt(20));
  ASSERT_TRUE(PumpUntil([&] { return frame->View()->CharHeight() == 20; }));
  Command(Ids().zoomIn);
  EXPECT_EQ(frame->View()->Zoom(), 25);
  EXPECT_EQ(frame->View()->CharHeight(), 25);
  EXPECT_EQ(frame->View()->CharWidth(), 15);
  EXPECT_TRUE(PumpUntil([&] { return frame->GetClientSize() == frame->View()->PageSizeAt(25); }));
  Command(Ids().zoomOut);
  Command(Ids().zoomOut);
  EXPECT_EQ(frame->View()->CharHeight(), 15);
  EXPECT_TRUE(PumpUntil([&] { return frame->GetClientSize() == frame->View()->PageSizeAt(15); }));
  // A zoom of its own stays when the window is made larger; the page lies in its middle.
  frame->SetClientSize(800, 700);
  ASSERT_TRUE(PumpUntil([&] { return frame->View()->GetClientSize() == wxSize(800, 700); }));
  EXPECT_EQ(frame->View()->CharHeight(), 15);
  EXPECT_EQ(frame->View()->PageOrigin(), wxPoint((800 - 40 * 9) / 2, (700 - 25 * 15) / 2));
  const wxImage image = Paint();
  EXPECT_EQ(Pixel(image, 5, 5), 0u);
  EXPECT_EQ(Pixel(image, 795, 695), 0u);
  // No larger than the display shows whole, however often it is asked.
  for (int i = 0; i < 12; ++i) Command(Ids().zoomIn);
  PumpUntil([&] { return false; });
  const wxSize page = frame->View()->PageSizeAt(frame->View()->CharHeight());
  EXPECT_LE(page.y, 1024);
  EXPECT_GT(frame->View()->PageSizeAt(ZoomedIn(frame->View()->CharHeight())).y, 1024 - 60);
  // Zoom to fit follows the window again.
  Command(Ids().zoomFit);
  frame->SetClientSize(frame->View()->PageSizeAt(30));
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->CharHeight() == 30; }));
}

// Near the display's size the next step up no longer fits: Zoom in then
// takes the largest cells that do, never smaller ones than the page had.
TEST_F(ViewTest, ZoomInNearTheDisplaysSizeNeverMakesThePageSmaller) {
  OpenBlank();
  Command(Ids().zoomFit);
  frame->SetClientSize(frame->View()->PageSizeAt(36));
  ASSERT_TRUE(PumpUntil([&] { return frame->View()->CharHeight() == 36; }));
  ASSERT_GT(frame->View()->PageSizeAt(ZoomedIn(36)).y, 1024 - 40) << "the next step does not fit";
  Command(Ids().zoomIn);
  EXPECT_GE(frame->View()->CharHeight(), 36);
  EXPECT_LE(frame->View()->PageSizeAt(frame->View()->CharHeight()).y, 1024);
  const int zoomed = frame->View()->CharHeight();
  Command(Ids().zoomIn);
  EXPECT_EQ(frame->View()->CharHeight(), zoomed) << "as large as it goes";
  Command(Ids().zoomOut);
  EXPECT_EQ(frame->View()->CharHeight(), 30);
}

// The View menu's keys, pressed on the X server's keyboard: none of them
// types into the page.
TEST_F(ViewTest, TheViewKeysWorkFromTheKeyboard) {
  OpenBlank();
  frame->SetClientSize(frame->View()->PageSizeAt(20));
  ASSERT_TRUE(PumpUntil([&] { return frame->View()->CharHeight() == 20; }));
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char('g', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->Grid(); }));
  EXPECT_TRUE(frame->GridItem()->IsChecked());
  sim.Char('+', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->Zoom() == 25; }));
  sim.Char('=', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->Zoom() == 30; }));
  sim.Char('-', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->Zoom() == 25; }));
  sim.Char('0', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->Zoom() == PageView::kZoomToFit; }));
  sim.Char('g', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return !frame->View()->Grid(); }));
  EXPECT_FALSE(frame->Session().IsModified());
  EXPECT_EQ(frame->Session().Cursor().x, 0);
}

TEST_F(ViewTest, TheAspectShapesTheCells) {
  OpenBlank();
  frame->SetClientSize(frame->View()->PageSizeAt(20));
  ASSERT_TRUE(PumpUntil([&] { return frame->View()->CharHeight() == 20; }));
  struct Case {
    int item;
    int width;  // of a cell 20 high
  };
  for (const Case& c : {Case{1, 15}, Case{2, 20}, Case{0, 12}}) {
    Command(Ids().aspect[c.item]);
    EXPECT_TRUE(frame->AspectItems()[static_cast<std::size_t>(c.item)]->IsChecked());
    frame->SetClientSize(frame->View()->PageSizeAt(20));
    EXPECT_TRUE(PumpUntil([&] { return frame->View()->CharWidth() == c.width; })) << c.item;
    EXPECT_EQ(frame->View()->CharHeight(), 20) << c.item;
  }
  // Clicks find the cell under the pointer in any shape.
  Command(Ids().aspect[2]);
  Mouse(wxEVT_LEFT_DOWN, 7 * cw() + 2, 5 * ch() + 2, true);
  Mouse(wxEVT_LEFT_UP, 7 * cw() + 2, 5 * ch() + 2, false);
  EXPECT_EQ(frame->Session().Cursor().x, 7);
  EXPECT_EQ(frame->Session().Cursor().y, 5);
}

TEST_F(ViewTest, ZoomAndAspectAreKeptWithTheWindowsGeometry) {
  OpenBlank();
  Command(Ids().aspect[1]);
  Command(Ids().zoomIn);
  const int zoom = frame->View()->Zoom();
  ASSERT_NE(zoom, PageView::kZoomToFit);
  Close();
  wxConfigBase* config = wxConfigBase::Get();
  EXPECT_EQ(config->Read("/Persistent_Options/Window/wxMIV/Aspect", ""), "4:3");
  EXPECT_EQ(config->ReadLong("/Persistent_Options/Window/wxMIV/CellHeight", -1), zoom);

  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Write("again.tti", "PN,10000\n")));
  EXPECT_EQ(frame->View()->Aspect(), PageAspect::FourThree);
  EXPECT_TRUE(frame->AspectItems()[1]->IsChecked());
  EXPECT_EQ(frame->View()->Zoom(), zoom);
  EXPECT_EQ(frame->View()->CharHeight(), zoom);
  EXPECT_EQ(frame->GetClientSize(), frame->View()->PageSizeAt(zoom));
}

TEST_F(ViewTest, TheGridOutlinesTheCellsAndLeavesThePageAlone) {
  Open(kPage);
  SetBlinkPhase(false);
  const wxImage plain = Paint();
  Command(Ids().grid);
  EXPECT_TRUE(frame->GridItem()->IsChecked());
  const wxImage grid = Paint();
  // Halfway to grey over black and over the blue background; inside the cell untouched.
  EXPECT_EQ(CellPixel(grid, 5, 10, 0, 0), 0x404040u);
  EXPECT_EQ(CellPixel(grid, 5, 10, 3, 0), 0x404040u);
  EXPECT_EQ(CellPixel(grid, 20, 7, 0, 1), 0x4040BFu);
  EXPECT_EQ(CellPixel(grid, 5, 10, 3, 3), CellPixel(plain, 5, 10, 3, 3));
  EXPECT_FALSE(frame->Session().IsModified());
  Command(Ids().grid);
  EXPECT_FALSE(frame->GridItem()->IsChecked());
  const wxImage again = Paint();
  EXPECT_EQ(CellPixels(again, 5, 10), CellPixels(plain, 5, 10));
}

// The window and wxmiv-tool render give the same pixels for the same page,
// cell size and flash phase.
TEST_F(ViewTest, TheWindowShowsThePixelsThatTheToolWrites) {
  Open(kPage, "page.tti");
  const std::string page = folder.Path("page.tti");
  struct Case {
    int cellHeight;
    const char* scale;
  };
  for (const Case& c : {Case{20, "1"}, Case{40, "2"}}) {
    SCOPED_TRACE(c.cellHeight);
    frame->View()->SetZoom(c.cellHeight);
    frame->SetClientSize(frame->View()->PageSizeAt(c.cellHeight));
    ASSERT_TRUE(
        PumpUntil([&] { return frame->View()->GetClientSize() == frame->View()->PageSizeAt(c.cellHeight); }));
    const int width = 40 * cw();
    const int height = 25 * ch();
    const std::string png = folder.Path("page.png");
    const std::string gif = folder.Path("page.gif");
    ASSERT_EQ(Tool({"render", page, png, "--scale", c.scale, "--reveal"}).status, 0);
    ASSERT_EQ(Tool({"render", page, gif, "--scale", c.scale, "--reveal"}).status, 0);
    const ReadPng still = ReadPngFile(png);
    ASSERT_TRUE(still.ok);
    ASSERT_EQ(still.width, width);
    const GifFile animation = SlurpGif(gif);
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->ImageCount, 2);

    // The on phase, cursor and all but its cell.
    SetBlinkPhase(true);
    std::vector<unsigned> window = PagePicture(Paint(), width, height);
    std::vector<unsigned> tool(still.pixels.begin(), still.pixels.begin() + static_cast<long>(window.size()));
    Unmark(window, tool, width, cw(), ch());
    EXPECT_EQ(FirstDifference(window, tool, width), "");
    // The off phase, without the cursor: the animation's second frame.
    SetBlinkPhase(false);
    window = PagePicture(Paint(), width, height);
    const std::vector<std::uint32_t> off = GifPicture(*animation, 1);
    EXPECT_EQ(FirstDifference(window, std::vector<unsigned>(off.begin(), off.end()), width), "");
  }
}

TEST_F(ViewTest, ExportImageWritesThePictureChosen) {
  Open(kPage, "P123.tti");
  ScriptedPrompts prompts;
  const std::string out = folder.Path("exported");
  FileChoice choice;
  choice.chosen = true;
  choice.path = wxString::FromUTF8(out);
  struct Case {
    int filter;
    const char* file;
    int width;
    int frames;
  };
  for (const Case& c :
       {Case{0, "exported.png", 480, 1}, Case{1, "exported.png", 960, 1}, Case{2, "exported.gif", 480, 2}}) {
    choice.filterIndex = c.filter;
    prompts.fileAnswers.push_back(choice);
    Command(Ids().exportImage);
    const std::string written = folder.Path(c.file);
    if (c.frames == 1) {
      const ReadPng read = ReadPngFile(written);
      ASSERT_TRUE(read.ok) << c.filter;
      EXPECT_EQ(read.width, c.width);
    } else {
      const GifFile read = SlurpGif(written);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->SWidth, c.width);
      EXPECT_EQ(read->ImageCount, c.frames);
    }
    std::filesystem::remove(written);
  }
  ASSERT_EQ(prompts.files.size(), 3u);
  EXPECT_NE(prompts.files[0].wildcard.find("*.gif"), std::string::npos) << "the page flashes";
  EXPECT_TRUE(prompts.messages.empty());

  // A steady page offers no animation; a file that cannot be written is told.
  SetRow(1, "\x01steady now");
  choice.filterIndex = 0;
  choice.path = wxString::FromUTF8(folder.Path("no such folder/page.png"));
  prompts.fileAnswers.push_back(choice);
  prompts.messageAnswers.push_back(wxOK);
  Command(Ids().exportImage);
  ASSERT_EQ(prompts.files.size(), 4u);
  EXPECT_EQ(prompts.files[3].wildcard.find("*.gif"), std::string::npos);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].message.find("Image NOT written"), std::string::npos);
  EXPECT_NE(prompts.messages[0].message.find("No such file or directory"), std::string::npos);
}

// A subpage with concealed text: Export image asks whether the picture shows
// it, offering what the window shows, and writes the pixels of wxmiv-tool
// render with --reveal for Yes and without for No.
TEST_F(ViewTest, ExportImageAsksWhetherConcealedTextShows) {
  const char concealed[] =
      "PN,12300\n"
      "OL,0,XXXXXXXX header without a clock\n"
      "OL,1,\x1b"
      "Xsecret words\n"
      "OL,2,plain words\n";
  Open(concealed, "P123.tti");
  const std::string page = folder.Path("P123.tti");
  const std::string shown = folder.Path("shown.png");
  const std::string hidden = folder.Path("hidden.png");
  ASSERT_EQ(Tool({"render", page, shown, "--reveal"}).status, 0);
  ASSERT_EQ(Tool({"render", page, hidden}).status, 0);
  ASSERT_NE(ReadPngFile(shown).pixels, ReadPngFile(hidden).pixels);

  ScriptedPrompts prompts;
  struct Case {
    bool windowReveals;
    int answer;
    const std::string* like;  // the tool's picture, or null when nothing is written
  };
  for (const Case& c : {Case{true, wxYES, &shown}, Case{true, wxNO, &hidden}, Case{false, wxYES, &shown},
                        Case{false, wxCANCEL, nullptr}}) {
    SCOPED_TRACE(c.answer);
    if (frame->Session().Reveal() != c.windowReveals) Key(WXK_F11);
    const std::string out = folder.Path("exported.png");
    prompts.AnswerFile(out);
    prompts.messageAnswers.push_back(c.answer);
    prompts.messages.clear();
    prompts.files.clear();
    Command(Ids().exportImage);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Export image");
    EXPECT_NE(prompts.messages[0].message.find("concealed text"), std::string::npos);
    // The answer offered is what the window shows.
    EXPECT_EQ((prompts.messages[0].style & wxNO_DEFAULT) != 0, !c.windowReveals);
    if (c.like == nullptr) {
      EXPECT_TRUE(prompts.files.empty());
      EXPECT_FALSE(std::filesystem::exists(out));
      prompts.fileAnswers.clear();
      continue;
    }
    const ReadPng written = ReadPngFile(out);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.pixels, ReadPngFile(*c.like).pixels);
    std::filesystem::remove(out);
  }
  // The window shows what it showed before.
  EXPECT_FALSE(frame->Session().Reveal());
}

// The extension typed says the picture's type, as in Save as; a name
// without one takes the dialog's choice, and replacing a file of that name
// is asked first.
TEST_F(ViewTest, ExportImageWritesTheTypeThatTheNameSays) {
  Open(kPage, "P123.tti");
  ScriptedPrompts prompts;
  struct Case {
    int filter;
    const char* typed;
    int width;
    int frames;  // 0 for a PNG
  };
  for (const Case& c : {Case{0, "typed.gif", 480, 2}, Case{2, "typed.png", 480, 0},
                        Case{1, "typed.png", 960, 0}, Case{1, "typed.GIF", 480, 2}}) {
    prompts.AnswerFile(folder.Path(c.typed));
    prompts.fileAnswers.back().filterIndex = c.filter;
    Command(Ids().exportImage);
    const std::string written = folder.Path(c.typed);
    if (c.frames == 0) {
      const ReadPng read = ReadPngFile(written);
      ASSERT_TRUE(read.ok) << c.typed << " from filter " << c.filter;
      EXPECT_EQ(read.width, c.width);
    } else {
      const GifFile read = SlurpGif(written);
      ASSERT_TRUE(read) << c.typed << " from filter " << c.filter;
      EXPECT_EQ(read->SWidth, c.width);
      EXPECT_EQ(read->ImageCount, c.frames);
    }
    std::filesystem::remove(written);
  }
  EXPECT_TRUE(prompts.messages.empty());

  // "old" becomes old.png, which is there already: No keeps it.
  const std::string old = folder.Path("old.png");
  {
    std::FILE* file = std::fopen(old.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("keep me", file);
    std::fclose(file);
  }
  prompts.AnswerFile(folder.Path("old"));
  prompts.messageAnswers.push_back(wxNO);
  Command(Ids().exportImage);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].message.find("old.png already exists"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(old), 7u);
  prompts.AnswerFile(folder.Path("old"));
  prompts.messageAnswers.push_back(wxYES);
  Command(Ids().exportImage);
  EXPECT_TRUE(ReadPngFile(old).ok);
}

}  // namespace
