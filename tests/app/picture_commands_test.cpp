// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures in the window: File > Import picture through its dialog and its
// preview, the paste of a picture from the real clipboard, and the tracing
// picture under the page, which never reaches the page file.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/radiobox.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "command_ids.h"
#include "page/teletext_codes.h"
#include "page_view.h"
#include "picture_import_dialog.h"
#include "raster/image_files.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

constexpr unsigned kGrey50 = 0x808080;  // white at 50 percent
constexpr unsigned kGrey25 = 0x404040;

class PictureCommandsTest : public WindowTest {
 protected:
  // A PNG file of width x height pixels, each the colour `colourAt` gives.
  std::string WritePicture(const std::string& name, int width, int height,
                           const std::function<::Pixel(int, int)>& colourAt) {
    std::vector<::Pixel> pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels.push_back(colourAt(x, y));
    }
    const std::string path = folder.Path(name);
    std::string why;
    EXPECT_TRUE(WritePngFile(path, pixels.data(), width, height, why)) << why;
    return path;
  }
  // Red on the left half, white on the right.
  std::string RedAndWhite() {
    return WritePicture("red-white.png", 78, 72, [](int x, int) { return x < 39 ? 0xFF0000u : 0xFFFFFFu; });
  }

  // Answers the import's dialog with `steps` on the dialog before it is shown.
  void AnswerImport(std::function<int(PictureImportDialog&)> steps) {
    prompts.dialogAnswers.push_back(
        [steps](wxDialog& dialog) { return steps(dynamic_cast<PictureImportDialog&>(dialog)); });
  }

  static PictureOptions Threshold() {
    PictureOptions options;
    options.dithering = PictureDithering::Threshold;
    return options;
  }

  ScriptedPrompts prompts;
};

TEST_F(PictureCommandsTest, ImportConvertsThePictureAfterItsPreviewAsOneUndoStep) {
  OpenBlank();
  const std::string header = Row(0);
  prompts.AnswerFile(RedAndWhite());
  std::string rowDuringDialog;
  wxImage preview;
  AnswerImport([&](PictureImportDialog& dialog) {
    // No selection: only the whole page is offered.
    EXPECT_FALSE(dialog.ToSelection());
    dialog.SetChoices(Threshold(), false);
    EXPECT_EQ(dialog.Problem(), "");
    preview = dialog.Preview();
    rowDuringDialog = Row(10);
    return static_cast<int>(wxID_OK);
  });
  Command(Ids().importPicture);
  ASSERT_EQ(prompts.dialogsShown, 1);
  // The preview showed the converted page before the page changed: red at the
  // left of row 10, white at the right, nothing in column 0.
  EXPECT_EQ(rowDuringDialog.find_first_not_of(' '), std::string::npos);
  ASSERT_EQ(preview.GetWidth(), 480);
  EXPECT_EQ(Pixel(preview, 10 * 12 + 6, 10 * 20 + 10), kRedPixel);
  EXPECT_EQ(Pixel(preview, 35 * 12 + 6, 10 * 20 + 10), kWhitePixel);
  EXPECT_EQ(Pixel(preview, 6, 10 * 20 + 10), kBlackPixel);

  // The page shows the same, its header row untouched.
  EXPECT_EQ(Row(0), header);
  const std::string row = Row(10);
  EXPECT_EQ(row[0], kMosaicRed);
  const wxImage image = Paint();
  EXPECT_EQ(CellPixel(image, 10, 10, cw() / 2, ch() / 2), kRedPixel);
  EXPECT_EQ(CellPixel(image, 35, 10, cw() / 2, ch() / 2), kWhitePixel);
  EXPECT_TRUE(frame->Session().IsModified());
  // One step of Undo takes all of it back.
  Command(Ids().undo);
  EXPECT_EQ(Row(10).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(Row(1).find_first_not_of(' '), std::string::npos);
  EXPECT_FALSE(frame->UndoItem()->IsEnabled());
}

TEST_F(PictureCommandsTest, CancelAndUnreadablePicturesLeaveThePageAsItWas) {
  OpenBlank();
  // Cancel in the dialog.
  prompts.AnswerFile(RedAndWhite());
  AnswerImport([](PictureImportDialog&) { return static_cast<int>(wxID_CANCEL); });
  Command(Ids().importPicture);
  EXPECT_EQ(prompts.dialogsShown, 1);
  // A file that is no picture: the user is told why, and no dialog comes.
  prompts.AnswerFile(folder.Write("notes.png", "just some text, no picture"));
  Command(Ids().importPicture);
  EXPECT_EQ(prompts.dialogsShown, 1);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].message.find("not a PNG, JPEG or GIF picture"), std::string::npos)
      << prompts.messages[0].message;
  EXPECT_FALSE(frame->Session().IsModified());
  for (int row = 1; row < 25; ++row) EXPECT_EQ(Row(row).find_first_not_of(' '), std::string::npos) << row;
}

// The selection is offered first when there is one; the rest of its rows
// shows as before, and a selection too narrow for the codes cannot be taken.
TEST_F(PictureCommandsTest, ImportIntoTheSelectionKeepsTheRestOfItsRows) {
  Open(
      "PN,10000\n"
      "OL,0,         wxMIV mpp DAY dd MTH \x1b"
      "C hh:nn.ss\n"
      "OL,5,\x1b"
      "D\x1b]\x1b"
      "C                  Text on blue\n");
  const wxImage before = Paint();
  const std::string row5 = Row(5);
  frame->Session().PressAt(2, 3);
  frame->Session().DragTo(11, 7);
  frame->Session().EndDrag();
  prompts.AnswerFile(RedAndWhite());
  AnswerImport([](PictureImportDialog& dialog) {
    EXPECT_TRUE(dialog.ToSelection());
    EXPECT_EQ(dialog.Problem(), "");
    dialog.SetChoices(Threshold(), true);
    return static_cast<int>(wxID_OK);
  });
  Command(Ids().importPicture);
  ASSERT_EQ(prompts.dialogsShown, 1);
  const wxImage after = Paint();
  // Only columns 2-11 of rows 3-7 changed; the text after them on row 5
  // shows as before (from column 13: the selection's frame runs along 12).
  EXPECT_EQ(Row(5).substr(12), row5.substr(12));
  EXPECT_EQ(Row(5).substr(0, 2), row5.substr(0, 2));
  for (int column = 13; column < 40; ++column) {
    EXPECT_EQ(CellPixels(after, column, 5), CellPixels(before, column, 5)) << "column " << column;
    EXPECT_EQ(CellPixels(after, column, 4), CellPixels(before, column, 4)) << "column " << column;
  }
  EXPECT_EQ(Row(2).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(Row(8).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(Row(4).substr(0, 2), "  ");
  EXPECT_TRUE(CellHas(after, 5, 4, kRedPixel));

  // A selection one column wide: the dialog says why and offers no OK
  // until the whole page is chosen.
  frame->Session().PressAt(20, 10);
  frame->Session().DragTo(20, 12);
  frame->Session().EndDrag();
  prompts.AnswerFile(RedAndWhite());
  AnswerImport([](PictureImportDialog& dialog) {
    EXPECT_TRUE(dialog.ToSelection());
    EXPECT_NE(dialog.Problem(), "");
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    dialog.SetChoices(Threshold(), false);
    EXPECT_EQ(dialog.Problem(), "");
    EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
    return static_cast<int>(wxID_CANCEL);
  });
  Command(Ids().importPicture);
  EXPECT_EQ(prompts.dialogsShown, 2);
}

// The dialog shown for real: its controls make the preview again.
TEST_F(PictureCommandsTest, TheDialogsControlsRemakeThePreview) {
  OpenBlank();
  prompts.AnswerFile(WritePicture("grey.png", 60, 60, [](int, int) { return 0x606060u; }));
  bool changed = false;
  prompts.dialogAnswers.push_back([&](wxDialog& shown) {
    auto& dialog = dynamic_cast<PictureImportDialog&>(shown);
    wxTimer start;
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      const wxImage diffused = dialog.Preview();
      // Threshold, chosen as a person chooses it.
      auto* colours = dynamic_cast<wxRadioBox*>(dialog.FindWindowByName("ID_RADIOBOXPICTUREDITHERING"));
      colours->SetSelection(1);
      wxCommandEvent event(wxEVT_RADIOBOX, colours->GetId());
      event.SetEventObject(colours);
      event.SetInt(1);
      colours->GetEventHandler()->ProcessEvent(event);
      EXPECT_EQ(dialog.Options().dithering, PictureDithering::Threshold);
      EXPECT_TRUE(dialog.FindWindowByName("ID_SLIDERPICTURETHRESHOLD")->IsEnabled());
      changed = dialog.Preview().GetData() != nullptr &&
                std::vector<unsigned char>(diffused.GetData(), diffused.GetData() + 480 * 500 * 3) !=
                    std::vector<unsigned char>(dialog.Preview().GetData(),
                                               dialog.Preview().GetData() + 480 * 500 * 3);
      dialog.EndModal(wxID_OK);
    });
    start.StartOnce(150);
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
    });
    guard.StartOnce(5000);
    return dialog.ShowModal();
  });
  Command(Ids().importPicture);
  EXPECT_TRUE(changed);
  // A grey darker than the threshold lights nothing: the rows hold codes and empty mosaics alone.
  for (char code : Row(10)) EXPECT_TRUE(IsSpacingAttribute(code) || code == kSpace) << int{code};
  EXPECT_TRUE(IsMosaicColour(Row(10)[0]));
}

TEST_F(PictureCommandsTest, PasteOfAPictureFromTheClipboardConvertsItTheSameWay) {
  OpenBlank();
  wxImage image(40, 40);
  image.SetRGB(wxRect(0, 0, 40, 40), 0, 0, 255);
  wxClipboard* clipboard = frame->Clipboard();
  ASSERT_TRUE(clipboard->Open());
  clipboard->Clear();
  clipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
  clipboard->Close();
  AnswerImport([](PictureImportDialog& dialog) {
    dialog.SetChoices(Threshold(), false);
    return static_cast<int>(wxID_OK);
  });
  Command(Ids().paste);
  ASSERT_EQ(prompts.dialogsShown, 1);
  EXPECT_EQ(Row(10)[0], kMosaicBlue);
  EXPECT_TRUE(CellHas(Paint(), 20, 10, kBluePixel));
  // Text on the clipboard still pastes as text.
  ASSERT_TRUE(frame->SetClipboardText("Hello"));
  Command(Ids().paste);
  EXPECT_EQ(prompts.dialogsShown, 1);
}

TEST_F(PictureCommandsTest, TheTracingPictureShowsUnderThePagesBlackAndIsNeverSaved) {
  Open(
      "PN,10000\n"
      "OL,0,         wxMIV mpp DAY dd MTH \x1b"
      "C hh:nn.ss\n"
      "OL,12,\x1b"
      "D\x1b]\x1bGOn blue\n");
  EXPECT_FALSE(frame->TracingClearItem()->IsEnabled());
  prompts.AnswerFile(WritePicture("white.png", 100, 100, [](int, int) { return 0xFFFFFFu; }));
  Command(Ids().tracingLoad);
  EXPECT_TRUE(frame->TracingClearItem()->IsEnabled());
  EXPECT_TRUE(frame->TracingOpacityItems()[1]->IsChecked());
  wxImage image = Paint();
  // At 50 percent under black cells; the blue background and column 0,
  // where the picture does not lie, stay as they are.
  EXPECT_EQ(CellPixel(image, 20, 10, cw() / 2, ch() / 2), kGrey50);
  EXPECT_EQ(CellPixel(image, 20, 12, 1, 1), kBluePixel);
  EXPECT_EQ(CellPixel(image, 0, 10, cw() / 2, ch() / 2), kBlackPixel);
  Command(Ids().tracingOpacity[0]);
  EXPECT_EQ(CellPixel(Paint(), 20, 10, cw() / 2, ch() / 2), kGrey25);
  // The page is no different for it: saved with it and without, the file is the same.
  EXPECT_FALSE(frame->Session().IsModified());
  Command(Ids().fileSave);
  const std::string withPicture = ReadWholeFile(folder.Path("page.tti"));
  Command(Ids().tracingClear);
  EXPECT_EQ(CellPixel(Paint(), 20, 10, cw() / 2, ch() / 2), kBlackPixel);
  EXPECT_FALSE(frame->TracingClearItem()->IsEnabled());
  Command(Ids().fileSave);
  EXPECT_EQ(ReadWholeFile(folder.Path("page.tti")), withPicture);
  EXPECT_NE(withPicture.find("On blue"), std::string::npos);
}

}  // namespace
