// SPDX-License-Identifier: GPL-3.0-or-later
// View > Enhancements panel through the window: the sample enhanced page's
// triplets listed in words under their row addresses, the list following
// undo and the subpage shown, the marker of the chosen entry on the page,
// and the panel's commands with the triplet edit dialog answered as a
// person would answer it.
#include <wx/uiaction.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "command_ids.h"
#include "display/packet_fixtures.h"
#include "display/page_render_model.h"
#include "enhancements_panel.h"
#include "page/teletext_codes.h"
#include "page_view.h"
#include "scripted_prompts.h"
#include "triplet_edit_dialog.h"
#include "window_fixture.h"

namespace {

constexpr unsigned kMarkerPixel = 0xFF00FF;

class EnhancementsPanelTest : public WindowTest {
 protected:
  EnhancementsPanel* ShowPanel() {
    Command(Ids().enhancementsPanel);
    EnhancementsPanel* panel = frame->EnhancementsPane();
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  // The next edit dialog is answered by `steps` on its controls, then OK.
  void AnswerEdit(std::function<void(TripletEditDialog&)> steps) {
    prompts.dialogAnswers.push_back([steps](wxDialog& dialog) {
      auto& edit = dynamic_cast<TripletEditDialog&>(dialog);
      steps(edit);
      return wxID_OK;
    });
  }
  // A control of the dialog changed as a person changes it: its value, then its event.
  static void SetSpin(wxSpinCtrl* spin, int value) {
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(value);
    spin->GetEventHandler()->ProcessEvent(event);
  }
  static void SetChoice(wxChoice* choice, int selection) {
    choice->SetSelection(selection);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(selection);
    choice->GetEventHandler()->ProcessEvent(event);
  }
  std::vector<std::string> ListedWords(EnhancementsPanel* panel) const {
    std::vector<std::string> words;
    for (int i = 0; i < panel->List()->GetItemCount(); ++i)
      words.push_back(panel->List()->GetItemText(i).Strip(wxString::both).utf8_string());
    return words;
  }
  std::string SessionWordsAt(int index) const {
    const TripletListing listing = frame->Session().Triplets();
    return index >= 0 && index < static_cast<int>(listing.entries.size())
               ? listing.entries[static_cast<std::size_t>(index)].words
               : std::string();
  }
  std::vector<std::string> SessionWords() const {
    std::vector<std::string> words;
    for (const TripletEntry& e : frame->Session().Triplets().entries) words.push_back(e.words);
    return words;
  }

  ScriptedPrompts prompts;
};

TEST_F(EnhancementsPanelTest, ThePanelListsTheSamplePageAndFollowsUndo) {
  std::ifstream in(std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti", std::ios::binary);
  Open(std::string(std::istreambuf_iterator<char>(in), {}), "LEVEL25.tti");
  const wxSize before = frame->GetClientSize();
  const wxSize pageBefore = frame->View()->GetClientSize();
  EnhancementsPanel* panel = ShowPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(frame->EnhancementsPaneItem()->IsChecked());
  EXPECT_TRUE(panel->IsShown());
  // The page keeps its room: the window grows by the panel, beside it.
  EXPECT_EQ(frame->View()->GetClientSize(), pageBefore);
  EXPECT_GT(frame->GetClientSize().x, before.x);
  EXPECT_GE(panel->GetPosition().x, frame->View()->GetRect().GetRight());

  const TripletListing listing = frame->Session().Triplets();
  ASSERT_GT(listing.entries.size(), 20u);
  EXPECT_EQ(ListedWords(panel), SessionWords());
  // Under their row addresses, with the raw triplet, and the marks in words.
  int grouped = 0;
  int marked = 0;
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    const TripletEntry& e = listing.entries[i];
    const wxString text = panel->List()->GetItemText(static_cast<long>(i));
    const bool indented = text.StartsWith("    ");
    EXPECT_EQ(indented, e.group >= 0 && static_cast<std::size_t>(e.group) != i) << e.words;
    grouped += indented ? 1 : 0;
    EXPECT_TRUE(
        panel->RowText(static_cast<int>(i))
            .Contains(wxString::Format("| %d %d %d |", e.triplet.address, e.triplet.mode, e.triplet.data)));
    const wxString row = panel->RowText(static_cast<int>(i));
    EXPECT_EQ(row.Contains("invalid"), e.invalid) << e.words;
    EXPECT_EQ(row.Contains("unused"), e.unused) << e.words;
    EXPECT_EQ(row.Contains(wxString::Format("object %d", e.object)), e.object > 0) << e.words;
    marked += e.invalid || e.unused ? 1 : 0;
  }
  EXPECT_GT(grouped, 0);

  // Deleting through the panel, undone and redone from the menu: the list follows.
  const std::vector<std::string> all = SessionWords();
  panel->Choose(1);
  panel->DeleteTriplet();
  EXPECT_EQ(ListedWords(panel).size(), all.size() - 1);
  EXPECT_EQ(ListedWords(panel), SessionWords());
  Command(Ids().undo);
  EXPECT_EQ(ListedWords(panel), all);
  Command(Ids().redo);
  EXPECT_EQ(ListedWords(panel).size(), all.size() - 1);
  Command(Ids().undo);

  // Hidden, the window gives the room back and the page has no marker.
  Command(Ids().enhancementsPanel);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(frame->EnhancementsPaneItem()->IsChecked());
  EXPECT_EQ(frame->GetClientSize(), before);
  EXPECT_EQ(frame->View()->Marker().scope, TripletPlace::Scope::None);
}

TEST_F(EnhancementsPanelTest, TheChosenEntryIsMarkedWhereItActs) {
  Open("PN,10000\nOL,26," +
       PacketCells(0, {{RowAddress(3), kSetActivePosition, 0},
                       {6, kForegroundColour, 1},
                       {RowAddress(7), kFullRowColour, 4}}) +
       "\nOL,3,some words here\n");
  EnhancementsPanel* panel = ShowPanel();
  ASSERT_EQ(panel->List()->GetItemCount(), 3);
  const struct {
    int entry;
    TripletPlace::Scope scope;
    int row;
    int column;
  } cases[] = {
      {1, TripletPlace::Scope::Cell, 3, 6},
      {2, TripletPlace::Scope::Row, 7, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    panel->Choose(c.entry);
    const TripletPlace& marker = frame->View()->Marker();
    EXPECT_EQ(marker.scope, c.scope);
    EXPECT_EQ(marker.row, c.row);
    if (c.column >= 0) {
      EXPECT_EQ(marker.column, c.column);
    }
  }
  // The cell's outline is drawn over the page's pixels.
  panel->Choose(1);
  const wxImage image = Paint();
  bool outlined = false;
  for (int y = 0; y < ch(); ++y) outlined = outlined || CellPixel(image, 6, 3, 0, y) == kMarkerPixel;
  EXPECT_TRUE(outlined);
  EXPECT_FALSE(CellHas(image, 20, 3, kMarkerPixel));
  EXPECT_NE(frame->Session().Current().GetPackets().size(), 0u) << "the paint changed nothing";
}

TEST_F(EnhancementsPanelTest, TripletsAreAddedEditedCopiedMovedAndDeletedThroughThePanel) {
  OpenBlank();
  frame->Session().SetLevel(PresentationLevel::Level25);
  EnhancementsPanel* panel = ShowPanel();
  ASSERT_EQ(panel->List()->GetItemCount(), 0);

  // An active position on row 4, column 2, by the kind's controls.
  AnswerEdit([](TripletEditDialog& d) {
    SetChoice(d.KindChoice(), 0);
    SetSpin(d.RowSpin(), 4);
    SetSpin(d.ColumnSpin(), 2);
    EXPECT_EQ(d.AddressSpin()->GetValue(), 44);
    EXPECT_EQ(d.ModeSpin()->GetValue(), kSetActivePosition);
    EXPECT_EQ(d.DataSpin()->GetValue(), 2);
  });
  panel->AddTriplet(true);
  // After it, a G2 letter typed into the letter field at column 5.
  AnswerEdit([](TripletEditDialog& d) {
    SetSpin(d.ColumnSpin(), 5);
    d.LetterText()->SetValue(wxString::FromUTF8("ß"));
    EXPECT_EQ(d.ModeSpin()->GetValue(), kG2Character);
    EXPECT_EQ(d.AddressSpin()->GetValue(), 5);
  });
  panel->AddTriplet(true);
  EXPECT_EQ(ListedWords(panel),
            (std::vector<std::string>{"row 4: active position column 2", "column 5: G2 character ß"}));
  EXPECT_EQ(frame->Session().View().level, PresentationLevel::Level25);

  // Edited by the raw fields: a foreground colour 20 at column 9.
  panel->Choose(1);
  AnswerEdit([](TripletEditDialog& d) {
    SetSpin(d.AddressSpin(), 9);
    SetSpin(d.ModeSpin(), kForegroundColour);
    SetSpin(d.DataSpin(), 20);
    EXPECT_EQ(d.KindChoice()->GetStringSelection(), "Foreground colour");
    EXPECT_EQ(d.ColourChoice()->GetSelection(), 20);
  });
  panel->EditTriplet();
  EXPECT_EQ(SessionWords()[1], "column 9: foreground colour 20");
  EXPECT_EQ(panel->Chosen(), 1);

  // A flash and display attributes by their controls, on column 9 too.
  const struct {
    std::function<void(TripletEditDialog&)> steps;
    const char* words;
  } kinds[] = {
      {[](TripletEditDialog& d) {
         SetChoice(d.KindChoice(), d.KindChoice()->FindString("Flash"));
         SetChoice(d.FlashModeChoice(), 2);
         SetChoice(d.FlashRateChoice(), 4);
       },
       "column 9: flash in the inverted phase, fast, phases rising"},
      {[](TripletEditDialog& d) {
         SetChoice(d.KindChoice(), d.KindChoice()->FindString("Display attributes"));
         for (const int i : {0, 3}) {
           d.AttributeChecks()[static_cast<std::size_t>(i)]->SetValue(true);
           wxCommandEvent event(wxEVT_CHECKBOX, d.AttributeChecks()[static_cast<std::size_t>(i)]->GetId());
           event.SetEventObject(d.AttributeChecks()[static_cast<std::size_t>(i)]);
           event.SetInt(1);
           d.AttributeChecks()[static_cast<std::size_t>(i)]->GetEventHandler()->ProcessEvent(event);
         }
         EXPECT_FALSE(d.ColourChoice()->IsEnabled());
       },
       "column 9: display attributes: double height, invert"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.words);
    AnswerEdit(kind.steps);
    panel->EditTriplet();
    EXPECT_EQ(SessionWords()[1], kind.words);
  }
  Command(Ids().undo);
  Command(Ids().undo);
  EXPECT_EQ(SessionWords()[1], "column 9: foreground colour 20");

  // Copied, moved up, and deleted; each one step.
  panel->CopyTriplet();
  EXPECT_EQ(SessionWords().size(), 3u);
  EXPECT_EQ(panel->Chosen(), 2);
  panel->Choose(1);
  panel->MoveTriplet(-1);
  EXPECT_EQ(panel->Chosen(), 0);
  EXPECT_EQ(SessionWords()[1], "row 4: active position column 2");
  panel->MoveTriplet(1);
  EXPECT_EQ(panel->Chosen(), 1);
  EXPECT_EQ(SessionWords()[0], "row 4: active position column 2");
  panel->Choose(0);
  panel->DeleteTriplet();
  EXPECT_EQ(SessionWords().size(), 2u);
  Command(Ids().undo);
  EXPECT_EQ(SessionWords().size(), 3u);
  EXPECT_EQ(ListedWords(panel), SessionWords());

  // Two entries chosen together are copied, moved and deleted together.
  const std::vector<std::string> three = SessionWords();
  ASSERT_EQ(three.size(), 3u);
  panel->Choose(0, 2);
  EXPECT_EQ(panel->ChosenCount(), 2);
  panel->CopyTriplet();
  EXPECT_EQ(SessionWords(), (std::vector<std::string>{three[0], three[1], three[0], three[1], three[2]}));
  EXPECT_EQ(panel->Chosen(), 2);
  EXPECT_EQ(panel->ChosenCount(), 2);
  panel->MoveTriplet(-1);
  EXPECT_EQ(SessionWords(), (std::vector<std::string>{three[0], three[0], three[1], three[1], three[2]}));
  EXPECT_EQ(panel->Chosen(), 1);
  EXPECT_EQ(panel->ChosenCount(), 2);
  panel->DeleteTriplet();
  EXPECT_EQ(SessionWords(), (std::vector<std::string>{three[0], three[1], three[2]}));
  for (int i = 0; i < 3; ++i) Command(Ids().undo);
  EXPECT_EQ(SessionWords(), three);
  EXPECT_EQ(ListedWords(panel), three);

  // A cancelled dialog changes nothing.
  for (int i = 0; i < 2; ++i) prompts.dialogAnswers.push_back([](wxDialog&) { return wxID_CANCEL; });
  const std::vector<std::string> words = SessionWords();
  panel->Choose(0);
  panel->EditTriplet();
  panel->AddTriplet(false);
  EXPECT_EQ(SessionWords(), words);
}

// An invocation's object is chosen by its number; its origin stays.
TEST_F(EnhancementsPanelTest, AnInvocationIsPointedAtAnotherObjectByItsNumber) {
  OpenBlank();
  EditorSession& session = frame->Session();
  session.SetLevel(PresentationLevel::Level25);
  ASSERT_EQ(session.DefineObject(ObjectKind::Passive), 1);
  ASSERT_TRUE(session.AddObjectTriplet(1, {0, kG0WithoutDiacritic, 'A'}));
  ASSERT_EQ(session.DefineObject(ObjectKind::Passive), 2);
  ASSERT_TRUE(session.AddObjectTriplet(2, {0, kG0WithoutDiacritic, 'B'}));
  ASSERT_TRUE(session.InvokeObject(1, {12, 6}));
  EnhancementsPanel* panel = ShowPanel();
  // An object defined from the menu is the entry chosen.
  Command(Ids().defineObject[0]);
  ASSERT_EQ(session.Triplets().objects.size(), 3u);
  EXPECT_EQ(panel->Chosen(), session.Triplets().objects[2].definition);
  EXPECT_EQ(SessionWordsAt(panel->Chosen()), "define active object 3");
  Command(Ids().undo);
  int invocation = -1;
  const TripletListing listing = session.Triplets();
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    if (listing.entries[i].kind == TripletKind::ObjectInvocation) invocation = static_cast<int>(i);
  }
  ASSERT_GE(invocation, 0);
  panel->Choose(invocation);
  AnswerEdit([](TripletEditDialog& d) {
    EXPECT_EQ(d.KindChoice()->GetStringSelection(), "Invoke passive object");
    EXPECT_EQ(d.ObjectChoiceControl()->GetSelection(), 0);
    EXPECT_FALSE(d.RowSpin()->IsEnabled()) << "the address holds the object's place";
    SetChoice(d.ObjectChoiceControl(), 1);
  });
  panel->EditTriplet();
  const TripletListing after = session.Triplets();
  ASSERT_EQ(after.objects.size(), 2u);
  EXPECT_TRUE(after.objects[0].origins.empty());
  ASSERT_EQ(after.objects[1].origins.size(), 1u);
  EXPECT_EQ(after.objects[1].origins[0].x, 12);
  EXPECT_EQ(after.objects[1].origins[0].y, 6);
  RenderView view = session.View();
  auto shown = std::make_unique<DecidedPage>();
  DecidePage(session.Current(), view, *shown);
  EXPECT_EQ(shown->cells[6][12].character, U'B');

  // The list follows the subpage shown: a new one has no triplets.
  Command(Ids().insertSubpage);
  EXPECT_EQ(panel->List()->GetItemCount(), static_cast<int>(session.Triplets().entries.size()));
  const int onNew = panel->List()->GetItemCount();
  Command(Ids().previousSubpage);
  EXPECT_EQ(panel->List()->GetItemCount(), static_cast<int>(after.entries.size()));
  EXPECT_NE(onNew, panel->List()->GetItemCount());
}

// F6, a real key press on the X server, shows the panel and hides it again;
// the page gets nothing of it.
TEST_F(EnhancementsPanelTest, F6ShowsAndHidesThePanel) {
  OpenBlank();
  const std::string row = Row(1);
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char(WXK_F6);
  EXPECT_TRUE(PumpUntil([&] { return frame->EnhancementsPaneShown(); }));
  sim.Char(WXK_F6);
  EXPECT_TRUE(PumpUntil([&] { return !frame->EnhancementsPaneShown(); }));
  EXPECT_EQ(Row(1), row);
  EXPECT_FALSE(frame->Session().IsModified());
}

// A command of the panel changes the page as a menu's does: the play of the
// carousel stops first, and the command works on the subpage it left shown.
TEST_F(EnhancementsPanelTest, APanelCommandStopsThePlay) {
  const std::string triplets =
      "OL,26," + PacketCells(0, {{RowAddress(3), kSetActivePosition, 0}, {6, kForegroundColour, 1}}) + "\n";
  Open("PN,10001\nSC,1\nCT,8,T\n" + triplets + "PN,10002\nSC,2\nCT,8,T\n" + triplets);
  EnhancementsPanel* panel = ShowPanel();
  Command(Ids().playCarousel);
  ASSERT_TRUE(frame->IsPlaying());
  const int shown = frame->Session().SubPageIndex();
  panel->Choose(1);
  panel->DeleteTriplet();
  EXPECT_FALSE(frame->IsPlaying());
  EXPECT_EQ(frame->Session().SubPageIndex(), shown);
  EXPECT_EQ(frame->Session().Triplets().entries.size(), 1u);
}

// Zooming with the panel shown sizes the window for the page and the panel:
// the page still gets the room its cells need.
TEST_F(EnhancementsPanelTest, ZoomKeepsThePanelBesideThePage) {
  OpenBlank();
  EnhancementsPanel* panel = ShowPanel();
  for (const int id : {Ids().zoomIn, Ids().zoomOut}) {
    Command(id);
    Pump();
    const int zoom = frame->View()->Zoom();
    ASSERT_NE(zoom, PageView::kZoomToFit);
    EXPECT_EQ(frame->View()->GetClientSize().x, frame->View()->PageSizeAt(zoom).x);
    EXPECT_EQ(frame->GetClientSize().x, frame->View()->GetSize().x + panel->GetSize().x);
  }
}

}  // namespace

// A window closed with the panel shown opens the next one with it, inside
// the size saved with it: the page keeps the room it had.
TEST_F(EnhancementsPanelTest, ThePanelComesBackWhereItWasLeftShown) {
  OpenBlank();
  ShowPanel();
  const int pageWidth = frame->View()->GetSize().x;
  const wxSize saved = frame->GetSize();
  Close();
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Path("page.tti")));
  frame->Show();
  Pump();
  ASSERT_TRUE(frame->EnhancementsPaneShown());
  EXPECT_EQ(frame->GetSize(), saved);
  EXPECT_EQ(frame->View()->GetSize().x, pageWidth);

  Command(Ids().enhancementsPanel);
  ASSERT_FALSE(frame->EnhancementsPaneShown());
  Close();
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Path("page.tti")));
  Pump();
  EXPECT_FALSE(frame->EnhancementsPaneShown());
}
