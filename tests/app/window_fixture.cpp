// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "page/ttx_line.h"
#include "page/ttx_page.h"
#include "page_view.h"

// Drives one main window through tests: Open writes a page file and shows a window on it, and
// Close, which TearDown also calls, destroys it. Synthesised input goes straight to the event
// handlers of the view or frame and is followed by Idle, so its effects can be checked as soon as
// a helper returns. OpenAndCloseMenu and PointAtWindow use real simulated input instead, which
// arrives later and has to be pumped for. Paint renders the view into an image, and the pixel
// helpers convert cell and page positions into positions in it. Apart from Idle and Close, the
// helpers that use the frame need it to be open.
void WindowTest::SetUp() {
  // Each window starts at the fixture's size, not at one a test left behind.
  wxConfigBase::Get()->DeleteGroup("Persistent_Options");
}

void WindowTest::TearDown() { Close(); }

wxMIVFrame* WindowTest::Open(const std::string& tti, const std::string& name) {
  Close();
  const std::string path = folder.Write(name, tti);
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(path));
  frame->View()->BlinkTimer().Stop();
  frame->SetSize(kTestWindowWidth, kTestWindowHeight);
  frame->Show();
  frame->Raise();
  frame->SetFocus();
  // The window system settles the size while events are handled, so the client size is read only
  // after this.
  Pump(50);
  const wxSize client = frame->View()->GetClientSize();
  frame->View()->FitCellsToArea(client.x, client.y);
  // Only the event is sent, so the view acts as focused even when the window system gave the focus
  // elsewhere.
  Focus(true);
  return frame;
}

void WindowTest::Close() {
  // TearDown gets here too when a test opened nothing, or cleared the pointer after its window
  // closed itself.
  if (frame == nullptr) return;
  frame->Destroy();
  frame = nullptr;
  // Destroy only queues a top-level window for deletion; idle processing is what deletes it.
  wxTheApp->ProcessIdle();
  Pump(10);
}

void WindowTest::Idle() {
  if (frame == nullptr) return;
  for (wxWindow* window : {static_cast<wxWindow*>(frame->View()), static_cast<wxWindow*>(frame)}) {
    wxIdleEvent event;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }
}

void WindowTest::Pump(int milliseconds) {
  const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
  // The time is checked after each pass, so even 0 milliseconds handles events once.
  do {
    // No loop may be active; pending events and idle work are still processed then.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop != nullptr && loop->Pending()) loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxMilliSleep(1);
  } while (wxGetLocalTimeMillis() < end);
}

namespace {

void SetModifiers(wxKeyEvent& event, int modifiers) {
  event.SetControlDown(modifiers & wxMOD_CONTROL);
  event.SetShiftDown(modifiers & wxMOD_SHIFT);
  event.SetAltDown(modifiers & wxMOD_ALT);
  event.SetMetaDown(modifiers & wxMOD_META);
}

}  // namespace

void WindowTest::KeyDown(int keyCode, int modifiers) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.m_keyCode = keyCode;
  SetModifiers(event, modifiers);
  event.SetEventObject(frame->View());
  frame->View()->GetEventHandler()->ProcessEvent(event);
  Idle();
}

void WindowTest::KeyUp(int keyCode, int modifiers) {
  wxKeyEvent event(wxEVT_KEY_UP);
  event.m_keyCode = keyCode;
  SetModifiers(event, modifiers);
  event.SetEventObject(frame->View());
  frame->View()->GetEventHandler()->ProcessEvent(event);
  Idle();
}

void WindowTest::Key(int keyCode, int modifiers, int charCode) {
  KeyDown(keyCode, modifiers);
  wxKeyEvent event(wxEVT_CHAR);
  // The key down and the char may differ: Key('H', wxMOD_CONTROL, 8) sends 'H' down, char 8, then
  // 'H' up.
  event.m_keyCode = charCode >= 0 ? charCode : keyCode;
  // Codes from WXK_START up are special keys such as the arrows, which have no character.
  event.m_uniChar = event.m_keyCode < WXK_START ? static_cast<wxChar>(event.m_keyCode) : wxChar{0};
  SetModifiers(event, modifiers);
  event.SetEventObject(frame->View());
  frame->View()->GetEventHandler()->ProcessEvent(event);
  Idle();
  KeyUp(keyCode, modifiers);
}

void WindowTest::Type(const std::string& text) {
  // Unsigned, so that bytes from 0x80 up give codes 128 to 255 and not negative ones.
  for (unsigned char c : text) Key(c);
}

void WindowTest::Mouse(wxEventType type, int x, int y, bool leftDown) {
  wxMouseEvent event(type);
  const wxPoint origin = frame->View()->PageOrigin();
  // Handlers expect view coordinates, so the page's origin is added; a negative x or y lands
  // outside the page.
  event.m_x = origin.x + x;
  event.m_y = origin.y + y;
  event.m_leftDown = leftDown;
  event.SetEventObject(frame->View());
  frame->View()->GetEventHandler()->ProcessEvent(event);
  Idle();
}

wxPoint WindowTest::PageToScreen(wxPoint page) const {
  return frame->View()->ClientToScreen(frame->View()->PageOrigin() + page);
}

void WindowTest::Wheel(int rotation) {
  wxMouseEvent event(wxEVT_MOUSEWHEEL);
  event.m_wheelRotation = rotation;
  // With this delta a rotation of 120 is one notch, and -120 one notch the other way.
  event.m_wheelDelta = 120;
  event.SetEventObject(frame->View());
  frame->View()->GetEventHandler()->ProcessEvent(event);
  Idle();
}

void WindowTest::Tick() {
  // Built from the timer itself, so the event carries its id and reaches the handler although the
  // timer is stopped.
  wxTimerEvent event(frame->View()->BlinkTimer());
  frame->View()->GetEventHandler()->ProcessEvent(event);
  Idle();
}

void WindowTest::Focus(bool gained) {
  wxFocusEvent event(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS);
  event.SetEventObject(frame->View());
  frame->View()->GetEventHandler()->ProcessEvent(event);
  Idle();
}

void WindowTest::Command(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(event);
  Idle();
}

bool WindowTest::OpenAndCloseMenu(int letter) {
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char(letter, wxMOD_ALT);
  if (!PumpUntil([&] { return frame->MenuOpen(); })) return false;
  sim.Char(WXK_ESCAPE);
  // Escape may step back from the menu to the bar before it closes it.
  if (!PumpUntil([&] { return !frame->MenuOpen(); })) sim.Char(WXK_ESCAPE);
  // The condition is tested before any pumping, so this returns at once if the first Escape was
  // enough.
  return PumpUntil([&] { return !frame->MenuOpen(); });
}

void WindowTest::PointAtWindow() {
  wxUIActionSimulator sim;
  sim.MouseMove(frame->View()->ClientToScreen(wxPoint(20 * cw(), 12 * ch())));
  Pump(50);
}

void WindowTest::SetBlinkPhase(bool on) {
  // A tick flips the phase, so it must start from a known one; without the focus the tick would
  // leave it on.
  Key(WXK_CONTROL);
  if (!on) {
    Focus(true);
    Tick();
  }
}

void WindowTest::SetRow(int row, const std::string& cells) { frame->Session().Current().SetRow(row, cells); }

std::string WindowTest::Row(int row) {
  TTXLine* line = frame->Session().Current().GetRow(row);
  // A missing row reads as an empty string, so check for it before indexing cells.
  return line != nullptr ? line->GetLine() : std::string();
}

wxImage WindowTest::Paint() {
  const wxSize size = frame->View()->GetClientSize();
  wxBitmap bitmap(size.x, size.y, 24);
  {
    // The inner scope ends the DC, which releases the bitmap before it is converted.
    wxMemoryDC dc(bitmap);
    frame->View()->PaintPage(dc);
  }
  return bitmap.ConvertToImage();
}

unsigned WindowTest::Pixel(const wxImage& image, int x, int y) {
  // Red 255, green 255 and blue 0 give 0xFFFF00, which is kYellowPixel.
  return (unsigned{image.GetRed(x, y)} << 16) | (unsigned{image.GetGreen(x, y)} << 8) | image.GetBlue(x, y);
}

unsigned WindowTest::PagePixel(const wxImage& image, int x, int y) const {
  const wxPoint origin = frame->View()->PageOrigin();
  return Pixel(image, origin.x + x, origin.y + y);
}

unsigned WindowTest::CellPixel(const wxImage& image, int column, int row, int fx, int fy) const {
  // With cells of 13 x 22, pixel (2, 5) of column 3, row 4 is page pixel (41, 93).
  return PagePixel(image, column * cw() + fx, row * ch() + fy);
}

bool WindowTest::CellHas(const wxImage& image, int column, int row, unsigned colour, int rows) const {
  // With rows at 2 the search runs on through the cell below, still one column wide.
  for (int y = 0; y < rows * ch(); ++y) {
    for (int x = 0; x < cw(); ++x) {
      if (CellPixel(image, column, row, x, y) == colour) return true;
    }
  }
  return false;
}

std::string WindowTest::CellPixels(const wxImage& image, int column, int row) const {
  std::string pixels;
  for (int y = 0; y < ch(); ++y) {
    for (int x = 0; x < cw(); ++x) {
      const unsigned p = CellPixel(image, column, row, x, y);
      // Each pixel adds its red, green and blue bytes, so a 13 x 22 cell gives 858 bytes, zeros
      // included.
      pixels.push_back(static_cast<char>(p >> 16));
      pixels.push_back(static_cast<char>(p >> 8));
      pixels.push_back(static_cast<char>(p));
    }
  }
  return pixels;
}

int WindowTest::cw() const { return frame->View()->CharWidth(); }
int WindowTest::ch() const { return frame->View()->CharHeight(); }

std::pair<CellPoint, CellPoint> WindowTest::Selection() const {
  return {frame->Session().SelectionStart(), frame->Session().SelectionEnd()};
}

wxString WindowTest::DisplayCharacter(int code) const {
  return wxString(wxUniChar(static_cast<unsigned int>(frame->Session().DisplayCharacter(code))));
}
