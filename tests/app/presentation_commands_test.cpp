// SPDX-License-Identifier: GPL-3.0-or-later
// The Presentation and Help menus through the window: the page properties
// dialog in its real modal loop, the Language and Region submenus and what
// the page then shows, and the special keys window.
#include <wx/html/htmlwin.h>
#include <wx/radiobox.h>
#include <wx/uiaction.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command_ids.h"
#include "display/packet_fixtures.h"
#include "help_frame.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "page_settings_dialog.h"
#include "page_view.h"
#include "scripted_prompts.h"
#include "stderr_capture.h"
#include "window_fixture.h"

namespace {

// Two subpages; national option 2 (bits 0x0100) and C4, C5, C7 and Transmit set.
const char* const kCarousel =
    "DE,weather pages\nPN,10012\nSC,1\nPS,c105\nCT,12,C\nOL,1,first\nFL,101,102,103,104,8ff,1a0\n"
    "PN,10010\nSC,2\nPS,8000\nCT,20,T\nOL,1,second\nFL,201,202,203,204,8ff,2a0\n";

// Drives the Properties, Language, Region, Level and special keys commands of a real window and
// compares the page, the menus and the drawn pixels with what each step should leave. Answers for
// dialogs, files and messages are queued in `prompts` before the command that needs them, because
// the command asks while it runs. Tests then read the result from `frame->Session()` or from the
// menu items through the helpers below, and often save and reopen the file to see that the result
// survives.
class PresentationTest : public WindowTest {
 protected:
  // Runs the Properties command; `steps` run inside the dialog's own modal
  // loop, once it is on the screen. A dialog still open after five seconds
  // is cancelled, so that a broken step fails instead of waiting.
  void Properties(std::function<void(PageSettingsDialog&)> steps) {
    // `steps` is copied into the answer, and both timers are locals of it. `ShowModal` keeps them
    // alive until the dialog ends, and their destruction on return stops them, so neither can fire
    // into a later dialog of the same test.
    prompts.dialogAnswers.push_back([steps](wxDialog& dialog) {
      // The cast is to a reference, so a command that shows some other dialog throws
      // `std::bad_cast` here instead of running the steps on the wrong controls.
      auto& settings = dynamic_cast<PageSettingsDialog&>(dialog);
      wxTimer start;
      start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { steps(settings); });
      // A timer event needs a running event loop, and the one that delivers this is the loop
      // inside `ShowModal`. The steps therefore find `IsModal()` true, which the tests of refused
      // input rely on.
      start.StartOnce(150);
      wxTimer guard;
      guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // `EndModal` is valid only for a dialog that is still modal, so a guard that fires after
        // the steps have ended it must do nothing.
        if (!dialog.IsModal()) return;
        ADD_FAILURE() << "the properties dialog was still open";
        dialog.EndModal(wxID_CANCEL);
      });
      // The five seconds run from just before `ShowModal`, so they include the 150 ms before the
      // steps start. Steps that take longer than that in all would be reported as a dialog left
      // open.
      guard.StartOnce(5000);
      return dialog.ShowModal();
    });
    // The answer has to be queued before the command, which opens the dialog while it runs. The
    // callers check the carousel as soon as this returns, so they depend on the dialog having
    // closed by then.
    Command(Ids().properties);
  }
  // Presses a button of the dialog the way a click does.
  static void Press(wxDialog& dialog, int id) {
    // The event starts at the button and travels up to the dialog, as button events do in
    // wxWidgets. `ProcessEvent` handles it before returning, so a step can test `IsModal()` on its
    // next line. The dialog must hold a window with this id, since the lookup result is used
    // without a null check.
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(event);
  }
  // Types `text` over what `field` holds, through the X server: keys go to
  // the focused field of the window under the pointer.
  static void TypeOver(wxUIActionSimulator& sim, wxTextCtrl* field, const char* text) {
    // The offset of 10 by 8 pixels puts the pointer inside the field, not on its border. The order
    // matters: the field must have the focus before the text is sent, and selecting its content
    // makes the first key replace the old value instead of adding to it.
    sim.MouseMove(field->GetScreenPosition() + wxPoint(10, 8));
    field->SetFocus();
    field->SelectAll();
    sim.Text(text);
  }
  // Chooses a submenu item: the toolkit moves the radio mark, then the command runs.
  void Choose(int id) {
    // `Check` moves the mark within the radio group but sends no menu event, so the command has to
    // be sent separately. Without this line the tests of the checked item would not start from the
    // state that a user's click leaves. The id must belong to an item of the menu bar.
    frame->GetMenuBar()->FindItem(id)->Check(true);
    Command(id);
  }
  // The labels come back without mnemonics and accelerators, as `GetItemLabelText` strips them, so
  // they compare directly with the plain lists such as `kRegion0Labels`.
  std::vector<std::string> LanguageLabels() const {
    std::vector<std::string> labels;
    for (wxMenuItem* item : frame->LanguageItems()) labels.push_back(item->GetItemLabelText().utf8_string());
    return labels;
  }
  std::vector<bool> LanguageEnabled() const {
    std::vector<bool> enabled;
    for (wxMenuItem* item : frame->LanguageItems()) enabled.push_back(item->IsEnabled());
    return enabled;
  }
  // Gives the position of the first checked item, or -1 if none is checked. It reads eight items
  // without a bounds check, so the window must have at least that many Language items. The
  // position equals the language number stored in the page.
  int CheckedLanguage() const {
    for (int i = 0; i < 8; ++i) {
      if (frame->LanguageItems()[static_cast<std::size_t>(i)]->IsChecked()) return i;
    }
    return -1;
  }
  // Positions count from 0 at Level 1, so 1 is Level 1.5, 2 is Level 2.5 and 3 is Level 3.5; -1
  // means that no item is checked.
  int CheckedLevel() const {
    for (int i = 0; i < kLevelCount; ++i) {
      if (frame->LevelItems()[static_cast<std::size_t>(i)]->IsChecked()) return i;
    }
    return -1;
  }
  // Returns the item's position in the menu, which is not the region number stored in the page:
  // position 5 is region 6 and position 7 is region 10, while 0 and 4 happen to be equal in both.
  int CheckedRegion() const {
    for (int i = 0; i < 8; ++i) {
      if (frame->RegionItems()[static_cast<std::size_t>(i)]->IsChecked()) return i;
    }
    return -1;
  }

  // Holds the queued answers and the record of what was asked. GoogleTest makes a new fixture for
  // each test, so the record starts empty there, but within a test `messages` and `dialogsShown`
  // add up until a test clears them.
  ScriptedPrompts prompts;
};

// ---------------------------------------------------------------- properties

TEST_F(PresentationTest, DialogControlsStandAtTheirPlacesWithTheirNames) {
  // The window's own dialog is examined before a Properties command has run, which shows that it
  // exists, hidden and owned by the frame, from the start. The controls are then read from a
  // second dialog that still holds its initial values.
  OpenBlank();
  PageSettingsDialog* dialog = frame->PageSettings();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetParent(), frame);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->GetTitle(), "");
  EXPECT_EQ(dialog->GetName(), "wxID_ANY");
  EXPECT_EQ(dialog->GetClientSize(), wxSize(397, 278));
  // Masking first makes this a test that the whole set of default dialog flags is present, while
  // extra style flags are allowed.
  EXPECT_EQ(dialog->GetWindowStyle() & wxDEFAULT_DIALOG_STYLE, wxDEFAULT_DIALOG_STYLE);

  struct Control {
    const char* name;
    const char* label;  // label, or initial value of a text field
    int x, y;
    int width;  // 0: the toolkit's own
  };
  const Control controls[] = {
      {"ID_STATICTEXT4", "Page number", 8, 16, 72},
      {"ID_TEXTCTRLPAGENUMBER", "10000", 88, 16, 56},
      {"ID_STATICTEXT3", "Description", 8, 48, 72},
      {"ID_TEXTCTRLDESCRIPTION", "Text", 88, 48, 304},
      {"ID_STATICTEXT1", "Cycle time", 8, 88, 72},
      {"ID_TEXTCTRLCYCLETIME", "8", 88, 88, 72},
      {"ID_RADIOBOXCYCLE", "Mode", 0, 120, 88},
      {"ID_CHECKBOXC4ERASEPAGE", "C4 Erase Page", 192, 88, 150},
      {"ID_CHECKBOXC5Newsflash", "C5 Newsflash", 192, 112, 150},
      {"ID_CHECKBOXC6Subtitle", "C6 Subtitle", 192, 136, 150},
      {"ID_CHECKBOXC7SuppressHeader", "C7 Suppress Header", 192, 160, 150},
      {"ID_CHECKBOXC8UPDATE", "C8 Update", 192, 184, 150},
      {"ID_CHECKBOXTransmitPage", "Transmit Page", 192, 208, 104},
      {"ID_STATICTEXT5", "Links:", 8, 184, 32},
      {"ID_TEXTCTRLFASTEXTLINK1", "100", 8, 208, 0},
      {"ID_TEXTCTRLFASTEXTLINK2", "100", 48, 208, 0},
      {"ID_TEXTCTRLFASTEXTLINK3", "100", 88, 208, 0},
      {"ID_TEXTCTRLFASTEXTLINK4", "100", 128, 208, 0},
      {"ID_STATICTEXT2", "Index", 8, 240, 32},
      {"ID_TEXTCTRLFASTEXTINDEX", "100", 48, 240, 0},
      {"wxID_OK", "OK", 184, 240, 0},
      {"wxID_CANCEL", "Cancel", 272, 240, 0},
  };
  // Made fresh, as the window made it: the Properties command refills the fields.
  PageSettingsDialog fresh(frame, 1000, wxDefaultPosition, wxDefaultSize);
  // Passing `&fresh` limits the search by name to that dialog. The frame's own dialog has controls
  // of the same names, and a search without a parent could return one of those.
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    wxWindow* control = wxWindow::FindWindowByName(c.name, &fresh);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetPosition(), wxPoint(c.x, c.y));
    // A width of 0 in the table marks controls whose width the toolkit chooses from font and
    // theme. Their position is still checked, but a fixed width would fail on another theme.
    if (c.width != 0) {
      EXPECT_EQ(control->GetSize().x, c.width);
    }
    // The table's `label` column has two uses: a text field is compared by its value, because it
    // has no visible label, and the other controls by their label. A new row must follow the same
    // convention.
    if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
      EXPECT_EQ(text->GetValue(), c.label);
    } else {
      EXPECT_EQ(control->GetLabel(), c.label);
    }
  }
  // The link fields carry the fastext colours; the index field does not.
  EXPECT_EQ(fresh.TextCtrlFastextLink1->GetBackgroundColour(), wxColour(255, 174, 174));
  EXPECT_EQ(fresh.TextCtrlFastextLink2->GetBackgroundColour(), wxColour(184, 249, 181));
  EXPECT_EQ(fresh.TextCtrlFastextLink3->GetBackgroundColour(), wxColour(249, 253, 176));
  EXPECT_EQ(fresh.TextCtrlFastextLink4->GetBackgroundColour(), wxColour(177, 249, 252));
  EXPECT_NE(fresh.TextCtrlFastextIndex->GetBackgroundColour(), wxColour(177, 249, 252));
  EXPECT_EQ(fresh.RadioBoxCycle->GetCount(), 2u);
  EXPECT_EQ(fresh.RadioBoxCycle->GetString(0), "Cycled");
  EXPECT_EQ(fresh.RadioBoxCycle->GetString(1), "Timed");
  EXPECT_EQ(fresh.RadioBoxCycle->GetSelection(), 1);
  EXPECT_EQ(fresh.FindWindow(wxID_OK)->GetToolTipText(), "Keep the current settings");
  // Finding the button both by id and by name must give the same window, since `Press` looks
  // controls up by id and the table above by name.
  EXPECT_EQ(fresh.FindWindow(wxID_OK), wxWindow::FindWindowByName("wxID_OK", &fresh));
}

// Once the dialog is on the screen every control has at least the size that
// GTK needs for it in the dialog's font, at its place in the layout, and
// GTK had nothing to warn about when the dialog opened the first time.
TEST_F(PresentationTest, EveryControlHasTheSizeGtkNeedsAndGtkDoesNotWarn) {
  OpenBlank();
  // Positions are taken from a dialog that is not shown, and the block destroys it before the
  // measuring starts. Comparing them later with the positions on the screen shows whether opening
  // the dialog moved a control.
  std::map<std::string, wxPoint> places;
  {
    PageSettingsDialog fresh(frame, 1000, wxDefaultPosition, wxDefaultSize);
    for (const wxWindow* control : fresh.GetChildren()) {
      places[control->GetName().utf8_string()] = control->GetPosition();
    }
  }
  struct Measured {
    std::string name;
    wxRect rect;
    wxSize best;
    bool field;
  };
  std::vector<Measured> controls;
  int fieldHeight = 0;
  wxSize client;
  // The capture has to exist before the dialog is shown, since GTK writes its complaints about
  // sizes while it lays out and draws the widgets for the first time.
  StderrCapture errors;
  Properties([&](PageSettingsDialog& d) {
    for (wxWindow* control : d.GetChildren()) {
      // wxWidgets caches a control's best size. Dropping the cache makes the next `GetBestSize`
      // compute it again with the font and style that the control has now that it is on the
      // screen.
      control->InvalidateBestSize();
      controls.push_back({control->GetName().utf8_string(), control->GetRect(), control->GetBestSize(),
                          dynamic_cast<wxTextCtrl*>(control) != nullptr});
    }
    // A text field's best size grows with its own size on GTK: the measure
    // of a field is the height that GTK gives one of its own accord.
    auto* probe = new wxTextCtrl(&d, wxID_ANY, "100");
    // The probe is added after the loop over the children, so it is not measured as one of the
    // controls, and it is destroyed at once so that the dialog is left as it was.
    fieldHeight = probe->GetSize().y;
    probe->Destroy();
    client = d.GetClientSize();
    d.EndModal(wxID_CANCEL);
  });
  const std::string reported = errors.Text();
  EXPECT_EQ(reported.find("Gtk-WARNING"), std::string::npos) << reported;
  EXPECT_EQ(reported.find("Gtk-CRITICAL"), std::string::npos) << reported;

  // Names are the keys of `places`, so two controls sharing a name would make the map smaller and
  // fail here. The check also matters for the lookup below, where `operator[]` would quietly give
  // the point (0, 0) for a name that is not in the map.
  ASSERT_EQ(controls.size(), places.size());
  EXPECT_GT(fieldHeight, 0);
  for (const Measured& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rect.GetPosition(), places[c.name]);
    if (c.field) {
      EXPECT_GE(c.rect.height, fieldHeight);
    } else {
      EXPECT_GE(c.rect.width, c.best.x);
      EXPECT_GE(c.rect.height, c.best.y);
    }
    // A control that has the size it needs can still be cut off by the edge of the window or lie
    // over its neighbour, so both are tested as well. Each pair is compared twice, once from
    // either side.
    EXPECT_TRUE(wxRect(client).Contains(c.rect));
    for (const Measured& other : controls) {
      // Compares addresses, not names, to skip the control itself: a rectangle intersects itself
      // and would fail the next check.
      if (&other == &c) continue;
      EXPECT_FALSE(c.rect.Intersects(other.rect)) << other.name;
    }
  }
}

// The two subpages are given different values on purpose, so that the test can tell which subpage
// a field comes from and goes to. Mode and control bits belong to the first, the cycle time to the
// subpage shown, and the links are filled from the first and written to both.
TEST_F(PresentationTest, PropertiesFillFromTheCarouselAndOkWritesEveryFieldBack) {
  Open(kCarousel);
  Key(WXK_PAGEUP);  // the cycle time is the shown subpage's own
  Properties([](PageSettingsDialog& d) {
    EXPECT_EQ(d.TextCtrlPageNumber->GetValue(), "1000c");  // subpage 12, shown in hexadecimal
    EXPECT_EQ(d.TextCtrlDescription->GetValue(), "weather pages");
    EXPECT_EQ(d.TextCtrlCycleTime->GetValue(), "20");
    // Cycled is the mode of the first subpage. The one shown has T in its CT line, so a dialog
    // filled from the shown subpage would select 1 here.
    EXPECT_EQ(d.RadioBoxCycle->GetSelection(), 0);
    // The boxes follow the first subpage's status c105, which is 8000 for Transmit, 4000 for C4,
    // 0100 for the national option, and 0004 and 0001 for C7 and C5. The shown subpage has just
    // 8000, so reading from it would leave C4, C5 and C7 clear.
    EXPECT_TRUE(d.CheckBoxC4ErasePage->GetValue());
    EXPECT_TRUE(d.CheckBoxC5Newsflash->GetValue());
    EXPECT_FALSE(d.CheckBoxC6Subtitle->GetValue());
    EXPECT_TRUE(d.CheckBoxC7SuppressHeader->GetValue());
    EXPECT_FALSE(d.CheckBoxC8Update->GetValue());
    EXPECT_TRUE(d.CheckBoxTransmitPage->GetValue());
    EXPECT_EQ(d.TextCtrlFastextLink1->GetValue(), "101");
    EXPECT_EQ(d.TextCtrlFastextLink4->GetValue(), "104");
    EXPECT_EQ(d.TextCtrlFastextIndex->GetValue(), "1a0");

    d.TextCtrlPageNumber->SetValue("2a345");
    d.TextCtrlDescription->SetValue("news pages");
    d.TextCtrlCycleTime->SetValue("5");
    d.RadioBoxCycle->SetSelection(1);
    d.CheckBoxC4ErasePage->SetValue(false);
    d.CheckBoxC5Newsflash->SetValue(false);
    d.CheckBoxC6Subtitle->SetValue(true);
    d.CheckBoxC7SuppressHeader->SetValue(false);
    d.CheckBoxC8Update->SetValue(true);
    d.CheckBoxTransmitPage->SetValue(false);
    d.TextCtrlFastextLink1->SetValue("8A5");
    d.TextCtrlFastextLink2->SetValue("8FF");
    // The field is emptied to show that an empty link is accepted and stored as 8FF, the value for
    // no link.
    d.TextCtrlFastextLink3->SetValue("");
    d.TextCtrlFastextLink4->SetValue("123");
    d.TextCtrlFastextIndex->SetValue("777");
    Press(d, wxID_OK);
  });
  EXPECT_EQ(prompts.dialogsShown, 1);
  EXPECT_FALSE(frame->PageSettings()->IsShown());
  TTXCarousel& carousel = frame->Session().Carousel();
  ASSERT_EQ(carousel.Count(), 2);
  TTXPage* root = &carousel.First();
  TTXPage* second = &carousel.SubPage(1);
  EXPECT_EQ(carousel.GetPageNumber(), 0x2A345);
  EXPECT_EQ(carousel.GetDescription(), "news pages");
  // C6 and C8 set, the others cleared, the national option kept.
  EXPECT_EQ(root->GetPageStatus(), 0x0002u | 0x0008u | 0x0100u);
  // The language sits in the three status bits from bit 7 up: 0x0100 shifted right by 7 is 2. OK
  // must change the control bits around it without touching these, as the dialog has no field for
  // the language.
  EXPECT_EQ(root->GetLanguage(), 2);
  EXPECT_EQ(root->GetTimedMode(), 'T');
  // The new time goes to the shown subpage alone; the first keeps its 12, as the next line checks.
  EXPECT_EQ(second->GetCycleTime(), 5);
  EXPECT_EQ(root->GetCycleTime(), 12);
  // Link indexes 0 to 3 are the four coloured keys, 4 is the fifth link and 5 is the index. The
  // fifth was left alone in the dialog and keeps its 8FF, while the second subpage's own 201 to
  // 204 are replaced.
  for (TTXPage* page : {root, second}) {
    EXPECT_EQ(page->GetFastextLink(0), 0x8A5);
    EXPECT_EQ(page->GetFastextLink(1), 0x8FF);
    EXPECT_EQ(page->GetFastextLink(2), 0x8FF);  // an empty field: no link
    EXPECT_EQ(page->GetFastextLink(3), 0x123);
    EXPECT_EQ(page->GetFastextLink(4), 0x8FF);
    EXPECT_EQ(page->GetFastextLink(5), 0x777);
  }
  EXPECT_TRUE(carousel.IsModified());

  // Saved and opened again, the carousel keeps what the dialog set.
  prompts.AnswerFile(folder.Path("news.tti"));
  Command(Ids().fileSaveAs);
  prompts.AnswerFile(folder.Path("news.tti"));
  // Saving cleared the modified flag, so opening the file asks nothing and no message answer has
  // to be queued here.
  Command(Ids().fileOpen);
  Properties([](PageSettingsDialog& d) {
    EXPECT_EQ(d.TextCtrlPageNumber->GetValue(), "2a301");  // renumbered as subpage 1
    EXPECT_EQ(d.TextCtrlDescription->GetValue(), "news pages");
    // After opening, the first subpage is shown, so the field holds that subpage's 12 and not the
    // 5 written to the second.
    EXPECT_EQ(d.TextCtrlCycleTime->GetValue(), "12");
    EXPECT_EQ(d.RadioBoxCycle->GetSelection(), 1);
    EXPECT_TRUE(d.CheckBoxC6Subtitle->GetValue());
    EXPECT_FALSE(d.CheckBoxTransmitPage->GetValue());
    EXPECT_EQ(d.TextCtrlFastextLink1->GetValue(), "8a5");
    EXPECT_EQ(d.TextCtrlFastextIndex->GetValue(), "777");
    Press(d, wxID_CANCEL);
  });
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
}

TEST_F(PresentationTest, CancelAndUnchangedOkLeaveThePageAndItsFlag) {
  Open("PN,10000\nDE,one page\nOL,1,only\nFL,101,102,103,104,8ff,100\n");
  // Gives each field a value different from the one loaded, inverting the check boxes instead of
  // setting them. A field that leaked into the page after a cancel would therefore be noticed.
  auto changeEverything = [](PageSettingsDialog& d) {
    d.TextCtrlPageNumber->SetValue("20000");
    d.TextCtrlDescription->SetValue("other");
    d.TextCtrlCycleTime->SetValue("99");
    d.RadioBoxCycle->SetSelection(0);
    for (wxCheckBox* box : {d.CheckBoxC4ErasePage, d.CheckBoxC5Newsflash, d.CheckBoxC6Subtitle,
                            d.CheckBoxC7SuppressHeader, d.CheckBoxC8Update, d.CheckBoxTransmitPage}) {
      box->SetValue(!box->GetValue());
    }
    for (wxTextCtrl* link : {d.TextCtrlFastextLink1, d.TextCtrlFastextLink2, d.TextCtrlFastextLink3,
                             d.TextCtrlFastextLink4, d.TextCtrlFastextIndex}) {
      link->SetValue("333");
    }
  };
  // Cancel, and the close box, write nothing.
  Properties([&](PageSettingsDialog& d) {
    changeEverything(d);
    Press(d, wxID_CANCEL);
  });
  Properties([&](PageSettingsDialog& d) {
    changeEverything(d);
    // wxWidgets treats closing a modal dialog as pressing its Cancel button, so this takes another
    // way in but must end with the same result.
    d.Close();
  });
  EXPECT_EQ(prompts.dialogsShown, 2);
  TTXCarousel& carousel = frame->Session().Carousel();
  TTXPage* root = &carousel.First();
  EXPECT_EQ(carousel.GetPageNumber(), 0x10000);
  EXPECT_EQ(carousel.GetDescription(), "one page");
  // The file has no CT or PS line, so the values compared here, 8 seconds, timed and status 8000,
  // are the defaults of a loaded page, untouched by the two cancelled dialogs.
  EXPECT_EQ(root->GetCycleTime(), 8);
  EXPECT_EQ(root->GetTimedMode(), 'T');
  EXPECT_EQ(root->GetPageStatus(), 0x8000u);
  EXPECT_EQ(root->GetFastextLink(0), 0x101);
  EXPECT_FALSE(carousel.IsModified());

  // OK without a change is no change.
  Properties([](PageSettingsDialog& d) { Press(d, wxID_OK); });
  // OK goes through the same acceptance as a real edit, so this shows that the flag depends on a
  // value being different and not on OK being pressed. Otherwise just looking at the properties
  // would lead to a question about saving.
  EXPECT_FALSE(carousel.IsModified());
}

// Three digits are a page and get subpage 00, so 101 becomes 0x10100 and 2A3 becomes 0x2A300. Five
// digits give the subpage as well. Four digits, or text that is not hexadecimal, are refused
// without closing the dialog.
TEST_F(PresentationTest, APageNumberIsThreeOrFiveDigitsAndAnythingElseIsRefused) {
  Open("PN,10000\nDE,one page\nOL,1,only\n");
  Properties([](PageSettingsDialog& d) {
    d.TextCtrlPageNumber->SetValue("101");
    Press(d, wxID_OK);
  });
  EXPECT_EQ(frame->Session().Carousel().GetPageNumber(), 0x10100);
  EXPECT_TRUE(prompts.messages.empty());

  // Refused: the dialog says why and stays open until a number can be one.
  prompts.messageAnswers = {wxOK};
  // Inside one dialog the first OK is refused and the second accepted. The description was typed
  // before the refusal, so it also shows that a refusal neither writes the other fields early nor
  // loses what they hold.
  Properties([&](PageSettingsDialog& d) {
    d.TextCtrlPageNumber->SetValue("1000");
    d.TextCtrlDescription->SetValue("changed");
    Press(d, wxID_OK);
    // The refused OK has already been handled when `Press` returns, with its message answered from
    // the queue, so the dialog's state can be read at once.
    EXPECT_TRUE(d.IsModal());
    EXPECT_EQ(d.TextCtrlPageNumber->GetValue(), "1000");
    d.TextCtrlPageNumber->SetValue("2A3");
    Press(d, wxID_OK);
  });
  // Two OKs but one message: the second number was accepted silently. Checking the count first
  // also protects the index into `messages` below.
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message,
            "\"1000\" is not a page number.\nType three hexadecimal digits for a page (100 to 8FF), or "
            "five for a page and its subpage (10000 to 8FF99).");
  EXPECT_EQ(prompts.messages[0].caption, "Error");
  EXPECT_EQ(frame->Session().Carousel().GetPageNumber(), 0x2A300);
  EXPECT_EQ(frame->Session().Carousel().GetDescription(), "changed");

  // Refused and then cancelled: nothing is written.
  prompts.messageAnswers = {wxOK};
  Properties([](PageSettingsDialog& d) {
    d.TextCtrlPageNumber->SetValue("page one");
    d.TextCtrlDescription->SetValue("dropped");
    Press(d, wxID_OK);
    Press(d, wxID_CANCEL);
  });
  // The record was not cleared after the first refusal, so 2 means that this dialog added exactly
  // one message.
  EXPECT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(frame->Session().Carousel().GetPageNumber(), 0x2A300);
  EXPECT_EQ(frame->Session().Carousel().GetDescription(), "changed");
}

TEST_F(PresentationTest, ACycleTimeOrLinkThatCannotBeOneIsRefusedAndAFilesOwnValueIsKept) {
  // Links below page 100 and a cycle time of 0, as some page files hold them.
  Open("PN,10000\nCT,0,T\nOL,1,only\nFL,0,0,1ff,0,8ff,0\n");
  // A pointer to member names the field to fill, so one loop body can test different fields of
  // whichever dialog the command opens. The rows cover a time that is no number, a link with too
  // few digits, one above 8FF and one with a letter that is not hexadecimal.
  const struct {
    wxTextCtrl* PageSettingsDialog::*field;
    const char* text;
    const char* message;
  } refusals[] = {
      {&PageSettingsDialog::TextCtrlCycleTime, "ten",
       "\"ten\" is not a cycle time.\nType a whole number of seconds (Timed) or of cycles (Cycled), 1 or "
       "more."},
      {&PageSettingsDialog::TextCtrlFastextLink1, "99",
       "The red link \"99\" is not a page.\nType three hexadecimal digits for a page (100 to 8FF), or 8FF or "
       "nothing for no link."},
      {&PageSettingsDialog::TextCtrlFastextLink4, "900", "The cyan link \"900\" is not a page."},
      {&PageSettingsDialog::TextCtrlFastextIndex, "1g0", "The index link \"1g0\" is not a page."},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.text);
    // Clearing the record lets each round expect exactly one message, and the single queued answer
    // belongs to that message.
    prompts.messages.clear();
    prompts.messageAnswers = {wxOK};
    Properties([&](PageSettingsDialog& d) {
      (d.*r.field)->SetValue(r.text);
      d.TextCtrlDescription->SetValue("dropped");
      Press(d, wxID_OK);
      // Still open, the field focused and holding what was typed.
      EXPECT_TRUE(d.IsModal());
      // With several link fields in a row, the focus shows the user which one was refused, so it
      // must be on that field and not merely somewhere in the dialog.
      EXPECT_EQ(wxWindow::FindFocus(), d.*r.field);
      EXPECT_EQ((d.*r.field)->GetValue(), r.text);
      Press(d, wxID_CANCEL);
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    // `rfind` with position 0 can match at the start of the text only, so this asks whether the
    // message begins with the expected words. That is why some rows of the table can give just the
    // first sentence.
    EXPECT_EQ(prompts.messages[0].message.rfind(r.message, 0), 0u) << prompts.messages[0].message;
    EXPECT_EQ(prompts.messages[0].caption, "Error");
  }
  // The file has no DE line, so this is the default description. It shows that the text typed
  // beside the refused field was dropped with Cancel.
  EXPECT_EQ(frame->Session().Carousel().GetDescription(), "Description goes here");
  EXPECT_FALSE(frame->Session().Carousel().IsModified());

  // Left as the file had them, they pass OK unchanged, and a corrected
  // field after a refusal closes the dialog.
  prompts.messages.clear();
  prompts.messageAnswers = {wxOK};
  // The rule depends on whether a field was touched: the loaded "0" passes as it stands, while a
  // typed "12", also below page 100, is refused. Without that difference a file with such links
  // could not have its description edited until its links had been changed.
  Properties([](PageSettingsDialog& d) {
    EXPECT_EQ(d.TextCtrlCycleTime->GetValue(), "0");
    EXPECT_EQ(d.TextCtrlFastextLink1->GetValue(), "0");
    d.TextCtrlFastextLink2->SetValue("12");
    Press(d, wxID_OK);
    EXPECT_TRUE(d.IsModal());
    d.TextCtrlFastextLink2->SetValue("");
    d.TextCtrlDescription->SetValue("kept");
    Press(d, wxID_OK);
  });
  // One message for two OKs, and it was for the typed "12"; the cycle time of 0 and the loaded
  // links caused none.
  EXPECT_EQ(prompts.messages.size(), 1u);
  const TTXPage& root = frame->Session().Carousel().First();
  EXPECT_EQ(frame->Session().Carousel().GetDescription(), "kept");
  EXPECT_EQ(root.GetCycleTime(), 0);
  EXPECT_EQ(root.GetFastextLink(0), 0);
  EXPECT_EQ(root.GetFastextLink(1), 0x8FF);
  // 1FF came from the file and stays as it was, although typing it into a link field is refused.
  // Just the second link changed, from 0 to 8FF, because its field was emptied.
  EXPECT_EQ(root.GetFastextLink(2), 0x1FF);
  EXPECT_EQ(root.GetFastextLink(3), 0);
  EXPECT_EQ(root.GetFastextLink(5), 0);
}

// The control bits C9 to C11 and the fifth link, beside the others: each
// control says what it stands for, is filled from the page, and OK writes
// it back to the first subpage (the links to every subpage) and into the file.
TEST_F(PresentationTest, ControlBitsC9ToC11AndTheFifthLinkGoBothWays) {
  // C9 and C11 set, with national option 2; the fifth links 105 and 205.
  Open(
      "PN,10012\nSC,1\nPS,8150\nOL,1,first\nFL,101,102,103,104,105,1a0\n"
      "PN,10010\nSC,2\nPS,8000\nOL,1,second\nFL,201,202,203,204,205,2a0\n");
  // These are the initial values of a newly made dialog, so the fifth link reads 8ff here although
  // the open page has 105.
  const struct {
    const char* name;
    const char* label;
    int x, y;
  } added[] = {
      {"ID_CHECKBOXC9InterruptedSequence", "C9 Interrupted Sequence", 352, 88},
      {"ID_CHECKBOXC10InhibitDisplay", "C10 Inhibit Display", 352, 112},
      {"ID_CHECKBOXC11MagazineSerial", "C11 Magazine Serial", 352, 136},
      {"ID_STATICTEXT6", "Fifth", 92, 240},
      {"ID_TEXTCTRLFASTEXTLINK5", "8ff", 128, 240},
  };
  PageSettingsDialog fresh(frame, 1000, wxDefaultPosition, wxDefaultSize);
  for (const auto& c : added) {
    SCOPED_TRACE(c.name);
    wxWindow* control = wxWindow::FindWindowByName(c.name, &fresh);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetPosition(), wxPoint(c.x, c.y));
    if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
      EXPECT_EQ(text->GetValue(), c.label);
    } else {
      EXPECT_EQ(control->GetLabel(), c.label);
    }
  }
  // The table stores pointers to the controls of `fresh`, so it must stand after that dialog is
  // made and be used while it lives.
  const struct {
    wxWindow* control;
    const char* meaning;
  } meanings[] = {
      {fresh.TextCtrlFastextLink1, "The page that the red key shows"},
      {fresh.TextCtrlFastextLink2, "The page that the green key shows"},
      {fresh.TextCtrlFastextLink3, "The page that the yellow key shows"},
      {fresh.TextCtrlFastextLink4, "The page that the cyan key shows"},
      {fresh.TextCtrlFastextIndex, "The page that the index key shows"},
      {fresh.TextCtrlFastextLink5, "The fifth link, which no key shows"},
      {fresh.CheckBoxC9InterruptedSequence, "out of the order of the page numbers"},
      {fresh.CheckBoxC10InhibitDisplay, "Rows 1 to 24 are not shown"},
      {fresh.CheckBoxC11MagazineSerial, "one after another (serial)"},
  };
  // Looks for the words anywhere in the tooltip, so the wording around them may change without
  // breaking the test.
  for (const auto& m : meanings) {
    EXPECT_NE(m.control->GetToolTipText().utf8_string().find(m.meaning), std::string::npos) << m.meaning;
  }

  Key(WXK_PAGEUP);  // the second subpage shown: the bits are the first's
  Properties([](PageSettingsDialog& d) {
    EXPECT_TRUE(d.CheckBoxC9InterruptedSequence->GetValue());
    EXPECT_FALSE(d.CheckBoxC10InhibitDisplay->GetValue());
    EXPECT_TRUE(d.CheckBoxC11MagazineSerial->GetValue());
    EXPECT_EQ(d.TextCtrlFastextLink5->GetValue(), "105");
    // The subpage shown has 2a0 as its index link; 1a0 shows that links are filled from the first
    // subpage whichever is shown.
    EXPECT_EQ(d.TextCtrlFastextIndex->GetValue(), "1a0");
    d.CheckBoxC9InterruptedSequence->SetValue(false);
    d.CheckBoxC10InhibitDisplay->SetValue(true);
    d.TextCtrlFastextLink5->SetValue("3A4");
    Press(d, wxID_OK);
  });
  TTXCarousel& carousel = frame->Session().Carousel();
  // Status 8150 loses 0010 for C9 and gains 0020 for C10, which gives 8160. C11 (0040), the
  // national option (0100) and Transmit (8000) stay as they were.
  EXPECT_EQ(carousel.First().GetPageStatus(), 0x8000u | 0x0020u | 0x0040u | 0x0100u);
  EXPECT_EQ(carousel.SubPage(1).GetPageStatus(), 0x8000u);
  for (int n = 0; n < carousel.Count(); ++n) {
    EXPECT_EQ(carousel.SubPage(n).GetFastextLink(4), 0x3A4) << n;
    // The index field was not edited, yet the second subpage's 2A0 becomes 1A0: OK writes the
    // links shown in the dialog to both subpages, including those that the user left alone.
    EXPECT_EQ(carousel.SubPage(n).GetFastextLink(5), 0x1A0) << n;
  }
  EXPECT_TRUE(carousel.IsModified());

  // Saved and opened again, as set.
  Command(Ids().fileSave);
  prompts.AnswerFile(folder.Path("page.tti"));
  Command(Ids().fileOpen);
  Properties([](PageSettingsDialog& d) {
    EXPECT_FALSE(d.CheckBoxC9InterruptedSequence->GetValue());
    EXPECT_TRUE(d.CheckBoxC10InhibitDisplay->GetValue());
    EXPECT_TRUE(d.CheckBoxC11MagazineSerial->GetValue());
    EXPECT_EQ(d.TextCtrlFastextLink5->GetValue(), "3a4");
    Press(d, wxID_CANCEL);
  });
}

// Page FF is no page to a receiver: typed as the page number or as any link,
// OK refuses it and the message names the field; 8FF stays no link, and a
// new page's own number, page 1FF, passes unchanged.
TEST_F(PresentationTest, PageFFIsRefusedNamingTheField) {
  Open("PN,10000\nOL,1,only\n");
  // The rows cover both lengths of page number and both cases of the letters. The last one, "3f",
  // ends in F but has two digits, so it must get the message about not being a page and not the
  // one about page FF.
  const struct {
    wxTextCtrl* PageSettingsDialog::*field;
    const char* text;
    const char* message;
  } refusals[] = {
      {&PageSettingsDialog::TextCtrlPageNumber, "2ff",
       "The page number \"2ff\" is page FF, which no receiver shows.\nType another page (100 to 8FE), or "
       "five "
       "digits for a page and its subpage."},
      {&PageSettingsDialog::TextCtrlPageNumber, "1FF03", "The page number \"1FF03\" is page FF"},
      {&PageSettingsDialog::TextCtrlFastextLink1, "1ff",
       "The red link \"1ff\" is page FF, which no receiver shows.\nType three hexadecimal digits for another "
       "page, or 8FF or nothing for no link."},
      {&PageSettingsDialog::TextCtrlFastextLink3, "7FF", "The yellow link \"7FF\" is page FF"},
      {&PageSettingsDialog::TextCtrlFastextIndex, "4ff", "The index link \"4ff\" is page FF"},
      {&PageSettingsDialog::TextCtrlFastextLink5, "3ff", "The fifth link \"3ff\" is page FF"},
      {&PageSettingsDialog::TextCtrlFastextLink5, "3f", "The fifth link \"3f\" is not a page."},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.text);
    prompts.messages.clear();
    prompts.messageAnswers = {wxOK};
    Properties([&](PageSettingsDialog& d) {
      (d.*r.field)->SetValue(r.text);
      Press(d, wxID_OK);
      EXPECT_TRUE(d.IsModal());
      EXPECT_EQ(wxWindow::FindFocus(), d.*r.field);
      Press(d, wxID_CANCEL);
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message.rfind(r.message, 0), 0u) << prompts.messages[0].message;
    EXPECT_EQ(prompts.messages[0].caption, "Error");
  }
  EXPECT_FALSE(frame->Session().Carousel().IsModified());

  prompts.messages.clear();
  // These two values lie on either side of the rule: 8FF is the mark for no link, and 8FE is the
  // last page that can be typed.
  Properties([](PageSettingsDialog& d) {
    d.TextCtrlFastextLink2->SetValue("8FF");
    d.TextCtrlFastextLink5->SetValue("8fe");
    Press(d, wxID_OK);
  });
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(frame->Session().Carousel().First().GetFastextLink(1), 0x8FF);
  EXPECT_EQ(frame->Session().Carousel().First().GetFastextLink(4), 0x8FE);

  // Saving first clears the modified flag, so New has no change to ask about and no answer has to
  // be queued for it.
  Command(Ids().fileSave);
  Command(Ids().fileNew);
  // Typed by hand, 1ff would be refused as page FF. Left as the new page has it, the number must
  // pass, or no property of a new page could be set before it was numbered.
  Properties([](PageSettingsDialog& d) {
    EXPECT_EQ(d.TextCtrlPageNumber->GetValue(), "1ff00");
    d.TextCtrlDescription->SetValue("not numbered yet");
    Press(d, wxID_OK);
  });
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(frame->Session().Carousel().GetDescription(), "not numbered yet");
}

TEST_F(PresentationTest, ADescriptionTheLocaleCannotShowSurvivesOk) {
  // Bytes that are no text of the locale: the field cannot show them, and
  // OK without touching it must not wipe them out.
  Open("PN,10000\nDE,caf\xE9 \xA3\x31\nOL,1,x\n");
  // Copied as raw bytes before the dialog opens, so the comparison afterwards does not depend on
  // how the locale would convert them.
  const std::string description = frame->Session().Carousel().GetDescription();
  // The cycle time is changed so that OK has something to write. The 9 checked at the end shows
  // that OK did its work, and the description was spared by rule and not because OK wrote nothing.
  Properties([](PageSettingsDialog& d) {
    d.TextCtrlCycleTime->SetValue("9");
    Press(d, wxID_OK);
  });
  EXPECT_EQ(frame->Session().Carousel().GetDescription(), description);
  EXPECT_EQ(frame->Session().Carousel().First().GetCycleTime(), 9);
}

TEST_F(PresentationTest, RealKeysAndClicksInTheDialog) {
  Open(kCarousel);
  // The steps do not close the dialog themselves. If the click on OK misses, the guard in
  // `Properties` cancels the dialog after five seconds and the test fails instead of hanging.
  Properties([](PageSettingsDialog& d) {
    wxUIActionSimulator sim;
    TypeOver(sim, d.TextCtrlPageNumber, "15000");
    // A click on the check box and on OK, as a user makes them.
    sim.MouseMove(d.CheckBoxC6Subtitle->GetScreenPosition() + wxPoint(6, 6));
    sim.MouseClick();
    wxWindow* ok = d.FindWindow(wxID_OK);
    // Half the button's size added to its corner gives its centre, which holds for whatever size
    // the theme gives the button.
    sim.MouseMove(ok->GetScreenPosition() + ok->GetSize() / 2);
    sim.MouseClick();
  });
  EXPECT_EQ(frame->Session().Carousel().GetPageNumber(), 0x15000);
  EXPECT_EQ(frame->Session().Carousel().First().GetPageStatus() & 0x0002u, 0x0002u);
  EXPECT_TRUE(frame->Session().Carousel().IsModified());

  // Enter in a field accepts; Escape cancels.
  Properties([](PageSettingsDialog& d) {
    wxUIActionSimulator sim;
    TypeOver(sim, d.TextCtrlDescription, "typed");
    sim.Char(WXK_RETURN);
  });
  EXPECT_EQ(frame->Session().Carousel().GetDescription(), "typed");
  Properties([](PageSettingsDialog& d) {
    wxUIActionSimulator sim;
    TypeOver(sim, d.TextCtrlDescription, "dropped");
    sim.Char(WXK_ESCAPE);
  });
  EXPECT_EQ(frame->Session().Carousel().GetDescription(), "typed");
}

// ------------------------------------------------------- region and language

const std::vector<std::string> kRegion0Labels = {"English",      "French", "Swedish/Finnish/Hungarian",
                                                 "Czech/Slovak", "German", "Portuguese/Spanish",
                                                 "Italian",      "Unused"};
// Positions are the language numbers. In region 6 just 3 and 7 have a character set, so the other
// items are there to keep the numbering and read "Unused".
const std::vector<std::string> kRegion6Labels = {"Unused", "Unused", "Unused", "Turkish",
                                                 "Unused", "Unused", "Unused", "Greek"};

TEST_F(PresentationTest, TurkishGreekRegionThenGreekLanguage) {
  OpenBlank();
  // Column 0 of row 2 holds "a" and column 4 holds "A". The pixel checks below compare these two
  // cells to tell whether different letters look different.
  SetRow(2, "abc ABC");
  EXPECT_EQ(LanguageLabels(), kRegion0Labels);
  EXPECT_EQ(CheckedRegion(), 0);
  const wxImage before = Paint();

  // The capture must exist before the region is chosen, since the message is written while the
  // command runs.
  DiagCapture diag;
  Choose(Ids().region[5]);  // "6: Tur/Gre"
  EXPECT_TRUE(diag.Contains("Region changed to 6\n"));
  EXPECT_EQ(LanguageLabels(), kRegion6Labels);
  EXPECT_EQ(LanguageEnabled(), (std::vector<bool>{false, false, false, true, false, false, false, true}));
  EXPECT_EQ(frame->Session().Current().GetRegion(), 6);
  // The page keeps language 0, unused here: its disabled item is checked and
  // every letter shows as "?".
  EXPECT_EQ(frame->Session().Current().GetLanguage(), 0);
  EXPECT_EQ(CheckedLanguage(), 0);
  EXPECT_EQ(CheckedRegion(), 5);
  EXPECT_EQ(DisplayCharacter('a'), "?");
  const wxImage unused = Paint();
  // "a" and "A" both show as "?", so their cells are equal pixel for pixel. The next check,
  // against the picture taken before, rules out that the page was just not drawn again.
  EXPECT_EQ(CellPixels(unused, 0, 2), CellPixels(unused, 4, 2));
  EXPECT_NE(CellPixels(unused, 0, 2), CellPixels(before, 0, 2));

  Choose(Ids().language[7]);  // "Greek"
  // Language 7 fills the three status bits from bit 7 up, which is 0x0380 in the page status.
  EXPECT_EQ((frame->Session().Current().GetPageStatus() >> 7) & 7u, 7u);
  // Latin "a" and "A" show as the Greek small and capital alpha. The page still stores the Latin
  // codes; the region and language decide which letters they select.
  EXPECT_EQ(DisplayCharacter('a'), wxString(wxUniChar(0x03B1)));
  EXPECT_EQ(DisplayCharacter('A'), wxString(wxUniChar(0x0391)));
  const wxImage greek = Paint();
  EXPECT_NE(CellPixels(greek, 0, 2), CellPixels(unused, 0, 2));
  EXPECT_NE(CellPixels(greek, 0, 2), CellPixels(greek, 4, 2));
  EXPECT_EQ(CheckedLanguage(), 7);
}

TEST_F(PresentationTest, CyrillicIsSavedAndOpensAsSaved) {
  OpenBlank();
  SetRow(2, "Pravda");
  // The region is chosen first because it decides what the language items mean: item 1 is French
  // in region 0 and Russian/Bulgarian in region 4.
  Choose(Ids().region[4]);    // "4: Ser-Cro/Ger/Est/Lit/Rus-Bul/Ukr/Cze-Slo"
  Choose(Ids().language[1]);  // "Russian/Bulgarian"
  EXPECT_EQ(LanguageLabels()[1], "Russian/Bulgarian");
  const wxString shown = DisplayCharacter('P');
  // U+0400 to U+04FF is the Unicode block for Cyrillic. Testing the range shows that the letter
  // comes from the right alphabet without fixing which letter "P" selects.
  EXPECT_GE(static_cast<unsigned>(shown[0].GetValue()), 0x0400u);
  EXPECT_LE(static_cast<unsigned>(shown[0].GetValue()), 0x04FFu);
  // The choice belongs to the page: it counts as a change until saved.
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
  const wxImage cyrillic = Paint();

  const std::string path = folder.Path("pravda.tti");
  prompts.AnswerFile(path);
  Command(Ids().fileSaveAs);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  // Another region in between, then the file again: menus and page as saved.
  prompts.messageAnswers = {wxYES};
  // Changing the region marks the page as modified again, so opening a file brings up a question,
  // for which the Yes queued above is meant. The different region also makes sure that the checks
  // below see values from the file and not ones left over.
  Choose(Ids().region[0]);
  prompts.AnswerFile(path);
  Command(Ids().fileOpen);
  EXPECT_EQ(frame->Session().Current().GetRegion(), 4);
  EXPECT_EQ(frame->Session().Current().GetLanguage(), 1);
  EXPECT_EQ(CheckedRegion(), 4);
  EXPECT_EQ(CheckedLanguage(), 1);
  EXPECT_EQ(LanguageLabels()[1], "Russian/Bulgarian");
  EXPECT_EQ(DisplayCharacter('P'), shown);
  EXPECT_EQ(CellPixels(Paint(), 0, 2), CellPixels(cyrillic, 0, 2));
}

TEST_F(PresentationTest, ChoosingWhatThePageAlreadyHasIsNoChange) {
  OpenBlank();
  Choose(Ids().region[0]);
  Choose(Ids().language[0]);
  // Both commands ran, but region 0 and language 0 were already set. The flag must depend on a
  // difference, as it does for OK in the properties dialog.
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  // English, then Hebrew/Arabic: language 0 stays, the plain table there.
  Choose(Ids().region[7]);
  // The eighth item stands for region 10: positions in this menu and region numbers part company
  // after item 4.
  EXPECT_EQ(frame->Session().Current().GetRegion(), 10);
  EXPECT_EQ(frame->Session().Current().GetLanguage(), 0);
  EXPECT_EQ(DisplayCharacter('a'), "a");
}

TEST_F(PresentationTest, ARegionWithoutCharacterSetBecomesZeroAndKeepsTheLabels) {
  OpenBlank();
  // Region 6 is chosen first to make the labels differ from those of region 0. Otherwise the check
  // of the labels below could not tell kept labels from labels newly set for region 0.
  Choose(Ids().region[5]);
  prompts.messageAnswers = {wxYES};
  prompts.AnswerFile(folder.Write("odd.tti", "PN,10000\nRE,5\nOL,1,odd region\n"));
  Command(Ids().fileOpen);
  EXPECT_EQ(frame->Session().Current().GetRegion(), 0);
  EXPECT_EQ(CheckedRegion(), 0);
  // The page falls back to region 0, but the labels stay those of the region shown before, and all
  // eight items are enabled. The replaced region does not count as a change to the page.
  EXPECT_EQ(LanguageLabels(), kRegion6Labels);
  EXPECT_EQ(LanguageEnabled(), std::vector<bool>(8, true));
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
}

TEST_F(PresentationTest, AWindowStartsWithTheMenusOfItsPage) {
  // In PS 8380 the bits 0380 shifted right by 7 give language 7, and RE,6 is the item at position
  // 5. The menus must show this as soon as the page is open, without a menu command.
  Open("PN,10000\nPS,8380\nRE,6\nOL,1,yunanca\n");
  EXPECT_EQ(LanguageLabels(), kRegion6Labels);
  EXPECT_EQ(CheckedRegion(), 5);
  EXPECT_EQ(CheckedLanguage(), 7);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  // New brings them back to region 0 and English.
  Command(Ids().fileNew);
  EXPECT_EQ(LanguageLabels(), kRegion0Labels);
  EXPECT_EQ(CheckedRegion(), 0);
  EXPECT_EQ(CheckedLanguage(), 0);
}

// X/28/4 redefines CLUT 0, a Level 3.5 feature: the page opens at 3.5, the
// fourth item of the Level menu, and shows its red there only.
TEST_F(PresentationTest, Level35IsTheLastItemOfTheLevelMenu) {
  // In the page below, the escape and the letter A are written as two hexadecimal escapes, because
  // C++ would read an A straight after `\x1b` as one more digit of the same escape.
  TestSettings settings;
  settings.colours = {0x000, 0x0F8};  // CLUT 0 entries 0 and 1
  Open("PN,10000\nOL,28," + SettingsCells(4, settings) + "\nOL,1,\x1b\x41red\n");
  // Checked with ASSERT because the next line reads item 3 and must not run if there are fewer
  // levels.
  ASSERT_EQ(kLevelCount, 4);
  EXPECT_EQ(frame->LevelItems()[3]->GetItemLabelText(), "3.5");
  EXPECT_EQ(frame->Session().Level(), PresentationLevel::Level35);
  EXPECT_EQ(CheckedLevel(), 3);
  // The new entry 1 is 0F8, four bits for each of red, green and blue. Doubling each digit gives
  // the pixel 00FF88. At Level 2.5 the redefinition is ignored and the same cell is pure red,
  // FF0000.
  EXPECT_TRUE(CellHas(Paint(), 1, 1, 0x00FF88));
  Choose(Ids().level[2]);
  EXPECT_EQ(frame->Session().Level(), PresentationLevel::Level25);
  EXPECT_TRUE(CellHas(Paint(), 1, 1, 0xFF0000));
  Choose(Ids().level[3]);
  EXPECT_EQ(CheckedLevel(), 3);
}

TEST_F(PresentationTest, APageOpensAtTheHighestLevelItsPacketsUseAndTheLevelMenuChangesIt) {
  // An accented letter is Level 1.5; a colour in the second subpage, 2.5.
  const std::string level15 =
      "OL,26," + PacketCells(0, {{RowAddress(1), kSetActivePosition, 0}, {1, G0WithDiacritic(2), 0x65}});
  // This packet is later added to the second subpage of a carousel whose first has none, so the
  // level has to come from looking at both subpages and not just the one shown.
  const std::string level25 =
      "OL,26," + PacketCells(0, {{RowAddress(1), kSetActivePosition, 0}, {1, kForegroundColour, 17}});
  Open("PN,10000\nOL,1,Cafe\n" + level15 + "\n");
  EXPECT_EQ(frame->Session().Level(), PresentationLevel::Level15);
  EXPECT_EQ(CheckedLevel(), 1);
  const wxImage accented = Paint();
  Choose(Ids().level[0]);
  EXPECT_EQ(frame->Session().Level(), PresentationLevel::Level1);
  const wxImage plain = Paint();
  // The packet puts an accented "e" (0x65) at column 1, over the "a" of "Cafe". At Level 1 the "a"
  // shows there, while column 2 looks the same at both levels.
  EXPECT_NE(CellPixels(plain, 1, 1), CellPixels(accented, 1, 1));
  EXPECT_EQ(CellPixels(plain, 2, 1), CellPixels(accented, 2, 1));
  EXPECT_FALSE(frame->Session().Carousel().IsModified()) << "the level is the display's, not the page's";

  prompts.AnswerFile(
      folder.Write("carousel.tti", "PN,10001\nOL,1,one\nPN,10002\nOL,1,two\n" + level25 + "\n"));
  Command(Ids().fileOpen);
  EXPECT_EQ(frame->Session().Level(), PresentationLevel::Level25);
  EXPECT_EQ(CheckedLevel(), 2);

  prompts.AnswerFile(folder.Write("plain.tti", "PN,10000\nOL,1,no packets\n"));
  Command(Ids().fileOpen);
  EXPECT_EQ(frame->Session().Level(), PresentationLevel::Level1);
  EXPECT_EQ(CheckedLevel(), 0);
  // A level above the page's own is chosen before New, so the check after it can tell a level
  // worked out for the new page from one that was simply never changed.
  Choose(Ids().level[2]);
  Command(Ids().fileNew);
  EXPECT_EQ(CheckedLevel(), 0);
}

TEST_F(PresentationTest, TheMenusFollowTheShownSubpage) {
  // English in region 0, Russian in region 4, Greek in region 6.
  Open(
      "PN,10001\nSC,1\nPS,8000\nRE,0\nOL,1,one\nPN,10002\nSC,2\nPS,8080\nRE,4\nOL,1,two\n"
      "PN,10003\nSC,3\nPS,8380\nRE,6\nOL,1,three\n");
  // `region` and `language` are positions in the menus, as the `Checked` helpers return them, so
  // Greek is 5 here although its file says RE,6.
  struct Shown {
    int region;    // checked Region item
    int language;  // checked Language item
    const char* label1;
  };
  // The label of item 1 is compared too, because the right item could be checked while the labels
  // still belong to the previous subpage's region.
  auto expectMenus = [&](const Shown& shown) {
    EXPECT_EQ(CheckedRegion(), shown.region);
    EXPECT_EQ(CheckedLanguage(), shown.language);
    EXPECT_EQ(LanguageLabels()[1], shown.label1);
  };
  // The languages come from the PS lines: 8000 gives 0, 8080 gives 1 and 8380 gives 7.
  const Shown english{0, 0, "French"}, russian{4, 1, "Russian/Bulgarian"}, greek{5, 7, "Unused"};
  expectMenus(english);
  Key(WXK_PAGEUP);
  expectMenus(russian);
  Key(WXK_PAGEUP);
  expectMenus(greek);
  EXPECT_EQ(LanguageLabels(), kRegion6Labels);
  // A negative wheel step goes to the previous subpage, like Page Down. It is tested as well
  // because the menus must follow whichever way the subpage changes.
  Wheel(-120);
  expectMenus(russian);
  Key(WXK_PAGEDOWN);
  expectMenus(english);

  // Deleting the Greek subpage shows the Russian one; inserting behind it a
  // new subpage in English.
  Key(WXK_PAGEUP);
  Key(WXK_PAGEUP);
  // Deleting a subpage asks first, so the Yes has to be waiting before the command runs.
  prompts.messageAnswers = {wxYES};
  Command(Ids().deleteSubpage);
  ASSERT_EQ(frame->Session().SubPageCount(), 2);
  expectMenus(russian);
  // The new subpage is shown at once and starts in region 0 with language 0; it does not take over
  // the Russian of the subpage it is put behind.
  Command(Ids().insertSubpage);
  expectMenus(english);
  Key(WXK_PAGEDOWN);
  expectMenus(russian);
  // None of this changed a page.
  EXPECT_EQ(frame->Session().Current().GetRegion(), 4);
  EXPECT_EQ(frame->Session().Current().GetLanguage(), 1);
}

// ---------------------------------------------------------------- help window

TEST_F(PresentationTest, SpecialKeysShowsTheHelpWindowAndItsCloseBoxOnlyHidesIt) {
  OpenBlank();
  HelpFrame* help = frame->Help();
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->IsShown());
  EXPECT_EQ(help->GetTitle(), "Special Keys");
  ASSERT_EQ(help->GetChildren().size(), 1u);
  auto* html = dynamic_cast<wxHtmlWindow*>(wxWindow::FindWindowByName("ID_HTMLWINDOW1", help));
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(html, help->HtmlView());
  EXPECT_NE(html->GetWindowStyle() & wxHW_SCROLLBAR_AUTO, 0);

  // Every key of the table, with its effect.
  const std::string text = html->ToText().utf8_string();
  // Each entry is looked for anywhere in the plain text of the page, so their order here does not
  // matter. A line of the help that is reworded has to be changed here too.
  for (const char* line : {"Page Up - Show next page of carousel",
                           "Page Down - Show previous page of carousel",
                           "F11 - Hide/Reveal",
                           "CTRL-Z - Undo",
                           "CTRL-SHIFT-Z - Redo",
                           "Alt-Gr - Show control codes",
                           "Alt with an underlined letter - Open that menu",
                           "F10 - Open the menu bar",
                           "CTRL-SHIFT-S - Save as",
                           "F5 - Reload the page from its file",
                           "Escape - Close this window",
                           "Shift-F1 - Red text",
                           "Shift-F2 - Green text",
                           "Shift-F3 - Yellow text",
                           "Shift-F4 - Blue text",
                           "Shift-F5 - Magenta text",
                           "Shift-F6 - Cyan text",
                           "Shift-F7 - White text",
                           "Shift-F8 - Black text (Level 2.5)",
                           "Ctrl-F1 - Graphics red",
                           "Ctrl-F2 - Graphics green",
                           "Ctrl-F3 - Graphics yellow",
                           "Ctrl-F4 - Graphics blue",
                           "Ctrl-F5 - Graphics magenta",
                           "Ctrl-F6 - Graphics cyan",
                           "Ctrl-F7 - Graphics white",
                           "Ctrl-F8 - Graphics black (Level 2.5)",
                           "CTRL-H - Flash",
                           "CTRL-I - Steady",
                           "CTRL-J - End Box",
                           "CTRL-K - Start Box",
                           "CTRL-L - Normal height",
                           "CTRL-M (enter) - Double height",
                           "CTRL-R - Conceal display",
                           "CTRL-D - Contiguous graphics",
                           "CTRL-T - Separated graphics",
                           "CTRL-U - Black background",
                           "CTRL-B - New background",
                           "CTRL-W - Hold graphics",
                           "CTRL-SHIFT-X - Release graphics",
                           "CTRL-SHIFT-N - Double width",
                           "CTRL-SHIFT-O - Double size",
                           "CTRL-SHIFT-G - ESC, switch to the second G0 set",
                           "CTRL-X - Cut",
                           "CTRL-SHIFT-I - Insert mode",
                           "Edit, Insert attribute - Every spacing attribute by its name",
                           "dead keys and Compose work too",
                           "CTRL-BACKSPACE - Delete Row",
                           "INSERT - Insert a space",
                           "CTRL-SHIFT-F - Delete the character",
                           "CTRL-INSERT - Insert a blank row",
                           "CTRL-SHIFT-E - Delete the row",
                           "CTRL-SHIFT-C - Duplicate the row",
                           "CTRL-SHIFT-P - Clear the page",
                           "Mosaics of the selection, or of the cursor's cell",
                           "CTRL-SHIFT-UP - Shift the pixels up",
                           "CTRL-SHIFT-DOWN - Shift the pixels down",
                           "CTRL-SHIFT-LEFT - Shift the pixels left",
                           "CTRL-SHIFT-RIGHT - Shift the pixels right",
                           "CTRL-SHIFT-L - Fill",
                           "CTRL-SHIFT-K - Clear",
                           "CTRL-SHIFT-R - Invert",
                           "F9 - Next subpage",
                           "Shift-F9 - Previous subpage",
                           "CTRL-+ - Zoom in",
                           "CTRL-- - Zoom out",
                           "CTRL-0 - Zoom to fit",
                           "CTRL-G - Grid",
                           "On mosaics a click or a drag of the mouse lights pixels",
                           "Special keys",
                           "Text colours",
                           "Graphic colours",
                           "Effects",
                           "the keys q,w,a,s,z,x toggle individual bits within a mosaic character"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }

  Command(Ids().specialKeys);
  ASSERT_TRUE(PumpUntil([&] { return help->IsShown(); }));
  // The window is moved to a place of its own so that the second command can be seen to leave it
  // there. A command that made or placed the window anew would put it elsewhere.
  help->Move(300, 200);
  Pump(50);
  const wxPoint placed = help->GetPosition();
  Command(Ids().specialKeys);
  Pump(50);
  EXPECT_TRUE(help->IsShown());
  EXPECT_EQ(help->GetPosition(), placed);

  // Smaller than its text: the view still fills the window, and scrolls.
  help->SetClientSize(220, 160);
  // GTK applies the new size through events, so the layout is awaited instead of being read
  // directly after the call.
  EXPECT_TRUE(PumpUntil([&] { return html->GetSize() == help->GetClientSize(); }));
  EXPECT_GT(html->GetVirtualSize().y, html->GetClientSize().y);

  // The close box hides the window, which the next command shows again.
  bool destroyed = false;
  // Destroy events travel up from child windows, so one from the HTML view would arrive here as
  // well; the comparison keeps just the frame's own. `Skip` lets the other handlers of the event
  // run. The flag is captured by reference and has to outlive the window.
  help->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == help) destroyed = true;
    event.Skip();
  });
  help->Close();
  Pump(20);
  EXPECT_FALSE(help->IsShown());
  EXPECT_FALSE(destroyed);
  // The same pointer shows that the window was hidden and not replaced, so its place and scroll
  // position can survive a close.
  EXPECT_EQ(frame->Help(), help);
  Command(Ids().specialKeys);
  EXPECT_TRUE(PumpUntil([&] { return help->IsShown(); }));

  // It goes with its main window.
  Close();
  // The window is deleted while events are pumped, so the flag is awaited. From here on `help` may
  // point to a deleted window and must not be used.
  EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
}

// Escape closes the special keys window as the close box does; other keys leave it open.
TEST_F(PresentationTest, EscapeClosesTheSpecialKeysWindow) {
  OpenBlank();
  HelpFrame* help = frame->Help();
  wxUIActionSimulator sim;
  // The second round shows that a window closed with Escape can be opened again and that Escape
  // still works in it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Command(Ids().specialKeys);
    ASSERT_TRUE(PumpUntil([&] { return help->IsShown(); }));
    // Without a window manager the keys go to the window under the pointer.
    sim.MouseMove(help->GetScreenPosition() + wxPoint(40, 40));
    Pump(50);
    sim.Char(WXK_DOWN);
    sim.Char('q');
    Pump(100);
    // Checked before Escape is sent; otherwise a window that closes on an arrow key or a letter
    // would pass the test below as well.
    EXPECT_TRUE(help->IsShown());
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !help->IsShown(); }));
  }
  EXPECT_EQ(frame->Help(), help);
}

}  // namespace
