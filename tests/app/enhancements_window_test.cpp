// SPDX-License-Identifier: GPL-3.0-or-later
// The enhancements through the window's menus and dialogs: the page
// enhancements dialog with its colour chooser, letters the English set
// lacks typed on the page at Level 2.5, colours by triplets and objects
// invoked at a cell clicked on the page; and a Level 2.5 page made from
// nothing that way, saved, read back by the editor and by libzvbi.
#include <wx/choicdlg.h>
#include <wx/colordlg.h>
#include <wx/listbox.h>

#include <functional>
#include <memory>
#include <string>

#include "command_ids.h"
#include "display/page_render_model.h"
#include "display/zvbi_reference.h"
#include "formats/page_readers.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page_enhancements_dialog.h"
#include "page_view.h"
#include "scripted_prompts.h"
#include "triplet_edit_dialog.h"
#include "window_fixture.h"

namespace {

constexpr int kRedefined = 18;  // CLUT 2, entry 2
constexpr int kScreen = 20;
constexpr int kRowColour = 17;

class EnhancementsWindowTest : public WindowTest {
 protected:
  // A character as the input method gives it: a char event without a key code of its own.
  void TypeUnicode(const std::u32string& text) {
    for (const char32_t c : text) {
      if (c < 0x80) {
        Key(static_cast<int>(c));
        continue;
      }
      wxKeyEvent event(wxEVT_CHAR);
      event.m_keyCode = WXK_NONE;
      event.m_uniChar = static_cast<wxChar>(c);
      event.SetEventObject(frame->View());
      frame->View()->GetEventHandler()->ProcessEvent(event);
      Idle();
    }
  }
  // A click on cell (column, row), and a drag from one cell to another.
  void Click(int column, int row) {
    const int x = column * cw() + cw() / 2;
    const int y = row * ch() + ch() / 2;
    Mouse(wxEVT_LEFT_DOWN, x, y, true);
    Mouse(wxEVT_LEFT_UP, x, y, false);
  }
  void Drag(int column0, int row0, int column1, int row1) {
    Mouse(wxEVT_LEFT_DOWN, column0 * cw() + 2, row0 * ch() + 2, true);
    Mouse(wxEVT_MOTION, column1 * cw() + cw() - 2, row1 * ch() + ch() - 2, true);
    Mouse(wxEVT_LEFT_UP, column1 * cw() + cw() - 2, row1 * ch() + ch() - 2, false);
  }
  // The next single choice dialog picks entry `index`.
  void AnswerChoice(int index) {
    prompts.dialogAnswers.push_back([index](wxDialog& dialog) {
      dynamic_cast<wxSingleChoiceDialog&>(dialog).SetSelection(index);
      return wxID_OK;
    });
  }
  // The next colour chooser picks `colour`.
  void AnswerColour(const wxColour& colour) {
    prompts.dialogAnswers.push_back([colour](wxDialog& dialog) {
      dynamic_cast<wxColourDialog&>(dialog).GetColourData().SetColour(colour);
      return wxID_OK;
    });
  }
  // The next triplet edit dialog takes `triplet` in its raw fields.
  void AnswerTriplet(const Triplet& triplet) {
    prompts.dialogAnswers.push_back([triplet](wxDialog& dialog) {
      auto& edit = dynamic_cast<TripletEditDialog&>(dialog);
      edit.AddressSpin()->SetValue(triplet.address);
      edit.ModeSpin()->SetValue(triplet.mode);
      edit.DataSpin()->SetValue(triplet.data);
      return wxID_OK;
    });
  }
  // Page enhancements, with `steps` on the dialog before OK.
  void PageEnhancements(std::function<void(PageEnhancementsDialog&)> steps) {
    prompts.dialogAnswers.push_back([steps](wxDialog& dialog) {
      steps(dynamic_cast<PageEnhancementsDialog&>(dialog));
      return wxID_OK;
    });
    Command(Ids().pageEnhancements);
  }
  static void Press(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
  }
  std::unique_ptr<DecidedPage> Decide(const TTXCarousel& carousel) const {
    RenderView view;
    view.level = PresentationLevel::Level25;
    view.pageNumber = carousel.GetPageNumber();
    view.magazinePackets = &carousel.GetHeadPackets();
    auto decided = std::make_unique<DecidedPage>();
    DecidePage(carousel.First(), view, *decided);
    return decided;
  }

  ScriptedPrompts prompts;
};

TEST_F(EnhancementsWindowTest, TheDialogWritesThePageAndMagazineSettingsAsOneStep) {
  OpenBlank();
  PageEnhancements([this](PageEnhancementsDialog& dialog) {
    SettingsControls& page = dialog.PageControls();
    EXPECT_FALSE(page.present->GetValue()) << "the page has no X/28/0";
    EXPECT_EQ(page.rgb[0], 0xF05) << "the default of CLUT 2";
    page.screenColour->SetSelection(kScreen);
    page.rowColour->SetSelection(kRowColour);
    page.blackSubstitution->SetValue(true);
    page.remapping->SetSelection(3);
    page.leftPanel->SetValue(true);
    page.leftColumns->SetValue(6);
    // Through the colour chooser, which rounds to 4 bits a channel.
    AnswerColour(wxColour(0x47, 0xAB, 0x80));
    Press(page.colours[kRedefined - 16]);
    EXPECT_TRUE(page.present->GetValue()) << "a chosen colour makes the packet";
    EXPECT_EQ(page.colours[kRedefined - 16]->GetLabel(), "#4A8");
    SettingsControls& magazine = dialog.MagazineControls();
    magazine.present->SetValue(true);
    magazine.secondG0->SetValue(0x10);
  });
  EditorSession& session = frame->Session();
  ASSERT_TRUE(session.HasPageSettings());
  const EnhancementSettings page = session.PageSettings();
  EXPECT_EQ(page.screenColour, kScreen);
  EXPECT_EQ(page.rowColour, kRowColour);
  EXPECT_TRUE(page.blackBackgroundSubstitution);
  EXPECT_EQ(page.remapping, 3);
  EXPECT_TRUE(page.leftPanel);
  EXPECT_EQ(page.leftPanelColumns, 6);
  EXPECT_EQ(page.colours[kRedefined - 16], 0x4A8);
  EXPECT_EQ(page.colours[0], 0xF05);
  ASSERT_TRUE(session.HasMagazineSettings());
  EXPECT_EQ(session.MagazineSettings().secondG0, 0x10);
  // The window shows the screen colour around the page.
  Command(Ids().level[2]);
  const wxImage image = Paint();
  const DecidedPage& shown = *Decide(session.Carousel());
  EXPECT_EQ(shown.screenColour, kScreen);
  const ColourRGB screen = shown.palette[kScreen];
  EXPECT_EQ(Pixel(image, 1, 1), static_cast<unsigned>(screen.red << 16 | screen.green << 8 | screen.blue));

  Command(Ids().undo);
  EXPECT_FALSE(session.HasPageSettings());
  EXPECT_FALSE(session.HasMagazineSettings());
  EXPECT_FALSE(session.CanUndo());

  // Cancelled, it changes nothing; the packets' checks off remove them.
  Command(Ids().redo);
  prompts.dialogAnswers.push_back([](wxDialog&) { return wxID_CANCEL; });
  Command(Ids().pageEnhancements);
  EXPECT_TRUE(session.HasPageSettings());
  PageEnhancements([](PageEnhancementsDialog& dialog) {
    EXPECT_TRUE(dialog.PageControls().present->GetValue());
    EXPECT_EQ(dialog.PageControls().screenColour->GetSelection(), kScreen);
    dialog.PageControls().present->SetValue(false);
    dialog.MagazineControls().present->SetValue(false);
  });
  EXPECT_FALSE(session.HasPageSettings());
  EXPECT_FALSE(session.HasMagazineSettings());
}

TEST_F(EnhancementsWindowTest, LettersTheEnglishSetLacksAreTypedOnThePageAtLevel25) {
  OpenBlank();
  EditorSession& session = frame->Session();
  Click(3, 2);
  // At Level 1 the set's lack is told and nothing is written.
  TypeUnicode(U"\u00E9");
  EXPECT_EQ(Row(2).substr(3, 1), " ");
  EXPECT_TRUE(session.Triplets().entries.empty());

  Command(Ids().level[2]);
  TypeUnicode(U"Caf\u00E9 \u0142\u00F3d\u017A");
  EXPECT_EQ(Row(2).substr(3, 9), "Cafe lodz");
  EXPECT_EQ(session.Cursor().x, 12);
  const std::unique_ptr<DecidedPage> shown = Decide(session.Carousel());
  const std::u32string expected = U"Caf\u00E9 \u0142\u00F3d\u017A";
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(shown->cells[2][3 + i].character, expected[i]) << i;
  // Each letter is a step: Undo takes the last one back with its triplet.
  const std::size_t triplets = session.Triplets().entries.size();
  Command(Ids().undo);
  EXPECT_EQ(Row(2).substr(11, 1), " ");
  EXPECT_EQ(session.Triplets().entries.size(), triplets - 1);
}

TEST_F(EnhancementsWindowTest, InvokingAnObjectTakesTheNextClickAndEscapeCancelsIt) {
  OpenBlank();
  Command(Ids().level[2]);
  EditorSession& session = frame->Session();
  Command(Ids().defineObject[2]);
  ASSERT_EQ(session.Triplets().objects.size(), 1u);
  AnswerChoice(0);
  AnswerTriplet({0, kG0WithoutDiacritic, 'X'});
  Command(Ids().addObjectTriplet);

  // Escape cancels: the click after it places the cursor as ever.
  AnswerChoice(0);
  Command(Ids().invokeObject);
  ASSERT_TRUE(frame->View()->Picking());
  EXPECT_TRUE(frame->GetStatusBar()->GetStatusText().Contains("Escape cancels"));
  KeyDown(WXK_ESCAPE);
  EXPECT_FALSE(frame->View()->Picking());
  Click(7, 5);
  EXPECT_TRUE(session.Triplets().objects[0].origins.empty());
  EXPECT_EQ(session.Cursor().x, 7);

  AnswerChoice(0);
  Command(Ids().invokeObject);
  Click(20, 9);
  EXPECT_FALSE(frame->View()->Picking());
  ASSERT_EQ(session.Triplets().objects[0].origins.size(), 1u);
  EXPECT_EQ(session.Triplets().objects[0].origins[0].x, 20);
  EXPECT_EQ(session.Triplets().objects[0].origins[0].y, 9);
  EXPECT_EQ(session.Cursor().x, 7) << "the click only picked the origin";
  EXPECT_EQ(Decide(session.Carousel())->cells[9][20].character, U'X');

  AnswerChoice(0);
  Command(Ids().deleteObject);
  EXPECT_TRUE(session.Triplets().objects.empty());
  EXPECT_TRUE(session.Triplets().entries.size() <= 1u);
}

// Edit > Enhancements on the selection and the cursor's row: each command a
// step, no spacing attribute written into the row.
TEST_F(EnhancementsWindowTest, TheSelectionAndTheRowTakeColoursOfTheWholePalette) {
  Open("PN,10000\nOL,3,\x02green words here\n");
  Command(Ids().level[2]);
  EditorSession& session = frame->Session();
  const std::string row = Row(3);
  const struct {
    int command;
    int colour;
    bool background;
  } cases[] = {
      {Ids().foregroundColour, 21, false},
      {Ids().backgroundColour, 26, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    Drag(1, 3, 5, 3);
    AnswerChoice(c.colour);
    Command(c.command);
    const std::unique_ptr<DecidedPage> shown = Decide(session.Carousel());
    for (int column = 1; column <= 5; ++column) {
      const DecidedCell& cell = shown->cells[3][column];
      EXPECT_EQ(c.background ? cell.background : cell.foreground, c.colour) << column;
    }
    const DecidedCell& after = shown->cells[3][6];
    EXPECT_EQ(c.background ? after.background : after.foreground, c.background ? kBlack : 2);
    EXPECT_EQ(Row(3), row);
  }
  // A cancelled choice changes nothing.
  const std::size_t triplets = session.Triplets().entries.size();
  prompts.dialogAnswers.push_back([](wxDialog&) { return wxID_CANCEL; });
  Command(Ids().foregroundColour);
  EXPECT_EQ(session.Triplets().entries.size(), triplets);

  // Row colours show on the black backgrounds where the page asks for it.
  EnhancementSettings settings = session.PageSettings();
  settings.blackBackgroundSubstitution = true;
  ASSERT_TRUE(session.SetPageSettings(settings));
  Click(10, 7);
  AnswerChoice(kRowColour);
  Command(Ids().rowColour);
  EXPECT_EQ(Decide(session.Carousel())->cells[7][30].background, kRowColour);
  Command(Ids().removeRowColour);
  EXPECT_EQ(Decide(session.Carousel())->cells[7][30].background, kBlack);
  EXPECT_EQ(session.Triplets().entries.size(), triplets);
  Command(Ids().undo);
  EXPECT_EQ(Decide(session.Carousel())->cells[7][30].background, kRowColour);
}

// The page of the test made in the window: a screen colour and a redefined
// colour in the dialog, a headline of letters the English set lacks typed
// and coloured in the redefined colour, a row colour, and a passive object
// invoked at a clicked cell.
TEST_F(EnhancementsWindowTest, ALevel25PageMadeInTheWindowIsSavedAndReadAsItWasShown) {
  OpenBlank();
  EditorSession& session = frame->Session();
  Command(Ids().level[2]);
  PageEnhancements([this](PageEnhancementsDialog& dialog) {
    SettingsControls& page = dialog.PageControls();
    page.screenColour->SetSelection(kScreen);
    page.blackSubstitution->SetValue(true);
    AnswerColour(wxColour(0x44, 0xAA, 0x88));
    Press(page.colours[kRedefined - 16]);
  });
  Click(2, 2);
  TypeUnicode(U"Caf\u00E9 \u00D1and\u00FA: \u0141\u00F3d\u017A stra\u00DFe, \u0151");
  Drag(2, 2, 13, 2);
  // The choice names the colours as the page has them.
  prompts.dialogAnswers.push_back([](wxDialog& dialog) {
    auto& choice = dynamic_cast<wxSingleChoiceDialog&>(dialog);
    wxListBox* list = nullptr;
    for (wxWindow* child : choice.GetChildren()) {
      if (list == nullptr) list = dynamic_cast<wxListBox*>(child);
    }
    EXPECT_TRUE(list != nullptr && list->GetString(kRedefined).Contains("(#4A8)"));
    choice.SetSelection(kRedefined);
    return wxID_OK;
  });
  Command(Ids().foregroundColour);

  Click(1, 4);
  TypeUnicode(U"an ordinary row");
  AnswerChoice(kRowColour);
  Command(Ids().rowColour);

  Command(Ids().defineObject[2]);
  for (const Triplet& t : {Triplet{0, kForegroundColour, 3}, Triplet{0, kBackgroundColour, 4},
                           Triplet{0, kG0WithoutDiacritic, 'O'}, Triplet{1, kG0WithoutDiacritic, 'K'},
                           Triplet{41, kSetActivePosition, 0}, Triplet{1, kG2Character, 0x23}}) {
    AnswerChoice(0);
    AnswerTriplet(t);
    Command(Ids().addObjectTriplet);
  }
  AnswerChoice(0);
  Command(Ids().invokeObject);
  Click(30, 10);

  const std::unique_ptr<DecidedPage> shown = Decide(session.Carousel());
  EXPECT_EQ(shown->screenColour, kScreen);
  EXPECT_EQ(shown->cells[2][5].character, U'\u00E9');
  EXPECT_EQ(shown->cells[2][5].foreground, kRedefined);
  EXPECT_EQ(shown->cells[2][14].foreground, kWhite) << "the colour ends with the selection";
  EXPECT_EQ(shown->cells[2][23].character, U'\u00DF');
  EXPECT_EQ(shown->cells[4][20].background, kRowColour);
  EXPECT_EQ(shown->cells[10][30].character, U'O');
  EXPECT_EQ(shown->cells[10][30].foreground, 3);
  EXPECT_EQ(shown->cells[11][31].character, U'\u00A3');
  // What the window paints is what was decided: the redefined colour on the headline.
  const wxImage image = Paint();
  EXPECT_TRUE(CellHas(image, 5, 2, 0x44AA88));

  const std::string path = folder.Path("made.tti");
  prompts.AnswerFile(path);
  Command(Ids().fileSaveAs);
  EXPECT_FALSE(session.IsModified());
  const std::unique_ptr<TTXCarousel> read = LoadPageFile(path, "made.tti");
  ASSERT_TRUE(read->IsLoaded());
  const TTXLine* headline = read->First().FindRow(2);
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(std::string(headline->Cells()).substr(2, 26), "Cafe Nandu: Lodz strase, o");
  const std::unique_ptr<DecidedPage> again = Decide(*read);
  EXPECT_EQ(again->screenColour, kScreen);
  const ReferencePage zvbi = FormatWithZvbi(read->First(), read->GetPageNumber(), &read->GetHeadPackets(), 2);
  ASSERT_TRUE(zvbi.formatted);
  EXPECT_EQ(zvbi.screenColour, kScreen);
  EXPECT_EQ(zvbi.colours[kRedefined], 0x44AA88U);
  for (int row = 1; row < kDisplayRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      const DecidedCell& ours = shown->cells[row][column];
      EXPECT_EQ(again->cells[row][column].character, ours.character);
      EXPECT_EQ(again->cells[row][column].foreground, ours.foreground);
      EXPECT_EQ(again->cells[row][column].background, ours.background);
      EXPECT_EQ(zvbi.cells[row][column].unicode, ours.character);
      EXPECT_EQ(zvbi.cells[row][column].foreground, ours.foreground);
      // libzvbi draws no full row colour of a triplet: the row coloured by one is left out.
      if (row != 4) {
        EXPECT_EQ(zvbi.cells[row][column].background, ours.background);
      }
    }
  }
}

}  // namespace
