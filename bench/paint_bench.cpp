// SPDX-License-Identifier: GPL-3.0-or-later
// Paint timings of the editor window, on a display (run it through
// scripts/run_gui_tests.sh): a full paint of a busy page, a repaint after a
// blink tick and with nothing changed, one blit of the whole client area,
// key press to finished repaint, and process start to the first finished
// paint against the same for a minimal wxWidgets frame (minimal_frame.cpp),
// each comparison in the same run.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "display_font.h"
#include "editor/editor_session.h"
#include "enhanced_page.h"
#include "page/teletext_codes.h"
#include "page/ttx_line.h"
#include "page/ttx_page.h"
#include "page_view.h"
#include "wxmiv_frame.h"

// Handed to posix_spawn so that the child finds the same display.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Times in milliseconds; `high` is the 90th percentile, not the slowest run.
struct Figures {
  double median;
  double low;
  double high;
};

// Times each run by itself and picks from the sorted times: of 300 runs, index 150 is the median
// and index 270 the p90. `runs` must be at least 1, as an empty list has no front.
Figures Measure(int runs, const std::function<void()>& once) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    once();
    times.push_back(Milliseconds(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front(), times[times.size() * 9 / 10]};
}

void Print(const char* what, const Figures& f) {
  std::printf("%-52s median %8.3f ms   min %8.3f   p90 %8.3f\n", what, f.median, f.low, f.high);
}

// Stands in for a running main loop: handles events, pending calls and idle work until the time is
// up, at least one pass even for 0. It needs an active event loop, which main sets up. Frames
// given to Destroy are deleted in these passes.
void Pump(int milliseconds) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop->Pending()) loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  } while (Clock::now() < end);
}

// A page with text, mosaics, colours, flash and backgrounds in every row and
// one double-height row.
std::string BusyPageFile() {
  // The literal is split after \x1b because C is a hex digit and would be read as part of the
  // escape. The splits before "Double", "and more", "blue" and "flash" have the same reason.
  std::string tti =
      "PN,10000\nOL,0,         wxMIV mpp DAY dd MTH \x1b"
      "C hh:nn.ss\n";
  for (int row = 1; row <= 24; ++row) {
    std::string cells;
    if (row == 12) {
      cells =
          "\x0d\x01"
          "Double\x02height\x03row\x12\x7f\x2c\x13\x35"
          "and more";
    } else {
      // Seven colour codes in turn: row 7 gets kAlphaRed itself, row 8 the next code up.
      cells.push_back(static_cast<char>(kAlphaRed + row % 7));
      cells += "News " + std::to_string(row);
      cells +=
          "\x04\x1d\x03"
          "blue";
      cells += row % 2 ? "\x12\x1a" : "\x16\x19";
      cells += "\x7f\x2c\x35\x6a\x3f";
      cells +=
          "\x1c\x08\x07"
          "flash";
    }
    // Only pads: the longest row, 12, has 32 cells at this point.
    cells.resize(40, ' ');
    tti += "OL," + std::to_string(row) + "," + TTXLine(cells).GetMappedline() + "\n";
  }
  return tti;
}

// The busy page with the packets of a busy Level 2.5 page.
std::string EnhancedBusyPageFile() {
  std::string tti = BusyPageFile();
  // The cells go in as they are, without the mapping that display rows get. Row 26 comes up eight
  // times, once for each of its packets.
  for (const auto& [row, cells] : BusyEnhancementPackets())
    tti += "OL," + std::to_string(row) + "," + cells + "\n";
  return tti;
}

// Child mode: starts the editor as the program does and reports when its
// first paint has finished.
class FirstPaintApp : public wxApp {
 public:
  // Does not call wxApp::OnInit, so the toolkit never tries to parse --first-paint as an option of
  // its own.
  bool OnInit() override {
    wxInitAllImageHandlers();
    BeginLoadingDisplayFont(WXMIV_TELETEXT_FONT_FILE);
    // A relative name: main has already changed to the folder where RunBenchmarks wrote this file.
    auto* frame = new wxMIVFrame(nullptr, wxID_ANY, "BBC100.tti");
    frame->View()->Bind(wxEVT_PAINT, [this, frame](wxPaintEvent& event) {
      // Passes the event on to the view's own handler, without which the page would not be
      // painted.
      event.Skip();
      if (m_Reported) return;
      m_Reported = true;
      // Runs when the window's own paint handler has returned.
      CallAfter([frame] {
        // Comparable with the parent's start time because both processes read the same steady
        // clock of the machine.
        const auto now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
        std::printf("%lld\n", static_cast<long long>(now.count()));
        std::fflush(stdout);
        // Closing the only window ends the main loop and so the process, which gives the parent
        // its end of file.
        frame->Destroy();
      });
    });
    frame->Show(true);
    SetTopWindow(frame);
    return true;
  }

 private:
  bool m_Reported = false;
};

// Starts `program` with `args` and returns the milliseconds from the start
// to the steady-clock time that it prints as its last line when its first
// paint has finished, or a negative number.
double StartToFirstPaint(const char* program, std::vector<std::string> args) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in this order: its standard output becomes the pipe, its copy of
  // the read end is closed, and its standard error is dropped.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program));
  // The pointers lead into `args`, which has to stay unchanged until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // Taken before the spawn, so that creating the process counts too.
  const auto start = Clock::now();
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end must go, or read would never see the end of the file and the loop
  // would hang.
  close(out[1]);
  // All output is read before waitpid; a child blocked on a full pipe would otherwise never exit.
  std::string text;
  char buffer[256];
  ssize_t got = 0;
  while (spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(out[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  // The editor prints diagnostic lines too; its last line is the time.
  const size_t last = text.find_last_of('\n', text.size() >= 2 ? text.size() - 2 : 0);
  const long long painted = std::atoll(text.c_str() + (last == std::string::npos ? 0 : last + 1));
  const auto startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
  // Output without a number reads as 0, which is below any start time and so gives -1.
  return painted > startNs ? (painted - startNs) / 1e6 : -1;
}

// Unlike Measure it may get no times at all, when every start failed; the zeros then tell the
// caller to leave out the ratio. Of 15 times it takes index 7 and index 13.
Figures Summary(std::vector<double> times) {
  if (times.empty()) return {0, 0, 0};
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front(), times[times.size() * 9 / 10]};
}

struct StartUp {
  Figures editor;
  Figures minimal;
};

// The editor and the minimal frame started in turn, so that both meet the
// same load of the machine.
StartUp MeasureStartUp(const char* self, const std::string& samples, int runs) {
  std::vector<double> editor;
  std::vector<double> minimal;
  for (int i = 0; i < runs; ++i) {
    // Starts this same program in its child mode. Failed starts are left out of the figures
    // instead of counting as times.
    const double e = StartToFirstPaint(self, {"--first-paint", samples});
    if (e > 0) editor.push_back(e);
    const double m = StartToFirstPaint(WXMIV_MINIMAL_FRAME_PROGRAM, {});
    if (m > 0) minimal.push_back(m);
  }
  return {Summary(editor), Summary(minimal)};
}

// Measures in one window, then in a second one with the enhanced page, and starts the child
// processes only when both are gone. The results are printed together at the end.
int RunBenchmarks(const char* self) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "wxmiv-paint-bench";
  std::filesystem::create_directories(folder);
  const std::string pagePath = (folder / "busy.tti").string();
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // window opens it.
  std::ofstream(pagePath, std::ios::binary) << BusyPageFile();
  std::ofstream((folder / "BBC100.tti").string(), std::ios::binary) << BusyPageFile();
  const std::string enhancedPath = (folder / "busy-level25.tti").string();
  std::ofstream(enhancedPath, std::ios::binary) << EnhancedBusyPageFile();

  auto* frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(pagePath));
  PageView* view = frame->View();
  // With the timer stopped, blink ticks come only from `tick` below and none falls into another
  // measurement.
  view->BlinkTimer().Stop();
  frame->Show();
  Pump(300);
  const wxSize client = frame->GetClientSize();
  std::printf("window %dx%d, client %dx%d, cells %dx%d, page %dx%d pixels\n", frame->GetSize().x,
              frame->GetSize().y, client.x, client.y, view->CharWidth(), view->CharHeight(),
              40 * view->CharWidth(), 25 * view->CharHeight());

  wxBitmap target(client.x, client.y, 24);
  wxMemoryDC targetDc(target);
  const int runs = 300;
  // Sends the view the event its timer would send; it is handled before ProcessEvent returns.
  auto tick = [&] {
    wxTimerEvent event(view->BlinkTimer());
    view->GetEventHandler()->ProcessEvent(event);
  };

  // Three depths of repaint follow: pixels forgotten, tiles forgotten, and nothing forgotten, with
  // or without a tick.
  const Figures full = Measure(runs, [&] {
    view->ForgetPaintedPixels();
    view->PaintPage(targetDc);
  });
  const Figures fullNewTiles = Measure(runs, [&] {
    view->ForgetPaintedTiles();
    view->PaintPage(targetDc);
  });
  const Figures afterTick = Measure(runs, [&] {
    tick();
    view->PaintPage(targetDc);
  });
  const Figures unchanged = Measure(runs, [&] { view->PaintPage(targetDc); });

  wxBitmap source(client.x, client.y, 24);
  {
    // The inner scope releases the bitmap, since a bitmap can be selected into only one memory DC
    // at a time.
    wxMemoryDC dc(source);
    view->PaintPage(dc);
  }
  wxMemoryDC sourceDc(source);
  const Figures blit = Measure(runs, [&] { targetDc.Blit(0, 0, client.x, client.y, &sourceDc, 0, 0); });

  const Figures windowTick = Measure(runs, [&] {
    tick();
    // Update paints the invalidated area at once, which brings the repaint into the timed span.
    view->Update();
  });

  int typed = 0;
  const Figures keyToPaint = Measure(runs, [&] {
    // Goes through a to z and round again, so that successive presses type different letters.
    const int code = 'a' + typed++ % 26;
    // A real press reaches the view as a key-down event followed by a character event, so both are
    // sent.
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    view->GetEventHandler()->ProcessEvent(down);
    wxKeyEvent character(wxEVT_CHAR);
    character.m_keyCode = code;
    character.m_uniChar = static_cast<wxChar>(code);
    view->GetEventHandler()->ProcessEvent(character);
    view->Update();
  });

  // Kept for the second window, so that its page fits the same target bitmap and the blits
  // compare.
  const wxSize frameSize = frame->GetSize();
  frame->Destroy();
  Pump(50);

  // The enhanced page, which the window opens at Level 2.5.
  auto* enhanced = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(enhancedPath));
  enhanced->View()->BlinkTimer().Stop();
  enhanced->SetSize(frameSize);
  enhanced->Show();
  Pump(300);
  // Read while the window exists; the warning is printed later with the figures.
  const bool atLevel25 = enhanced->Session().Level() == PresentationLevel::Level25;
  const Figures fullEnhanced = Measure(runs, [&] {
    enhanced->View()->ForgetPaintedPixels();
    enhanced->View()->PaintPage(targetDc);
  });
  // Measured again right after the enhanced paints, so that their ratio comes from the same load
  // of the machine.
  const Figures blitEnhanced =
      Measure(runs, [&] { targetDc.Blit(0, 0, client.x, client.y, &sourceDc, 0, 0); });
  enhanced->Destroy();
  Pump(50);

  const std::string samples = folder.string();
  const StartUp startUp = MeasureStartUp(self, samples, 15);

  Print("full paint of the busy page (every cell composed)", full);
  Print("the same with every cell tile drawn anew", fullNewTiles);
  Print("paint after a blink tick (flash and cursor cells)", afterTick);
  Print("paint of an unchanged page", unchanged);
  Print("one blit of the whole client area", blit);
  Print("window refresh and update after a blink tick", windowTick);
  Print("key press to finished repaint", keyToPaint);
  Print("process start to first finished paint", startUp.editor);
  Print("the same for a minimal wxWidgets frame", startUp.minimal);
  if (startUp.minimal.median > 0)
    std::printf("start-up / minimal frame: %.2fx\n", startUp.editor.median / startUp.minimal.median);
  std::printf("full paint / blit: %.1fx\n", full.median / blit.median);
  std::printf("paint after a blink tick / blit: %.1fx\n", afterTick.median / blit.median);
  std::printf("paint of an unchanged page / blit: %.1fx\n", unchanged.median / blit.median);
  if (!atLevel25) std::printf("the enhanced page did not open at Level 2.5\n");
  Print("full paint of the busy Level 2.5 page", fullEnhanced);
  Print("one blit of the whole client area, same run", blitEnhanced);
  std::printf("full paint at Level 2.5 / blit: %.1fx\n", fullEnhanced.median / blitEnhanced.median);
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--first-paint") {
    // On failure nothing is printed, which the parent takes as a failed start.
    if (chdir(argv[2]) != 0) return 1;
    wxApp::SetInstance(new FirstPaintApp);
    return wxEntry(argc, argv);
  }
  wxApp::SetInstance(new wxApp);
  // Initialises the toolkit without calling OnInit or entering a main loop; wxEntryCleanup below
  // is its counterpart.
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "no display: run through scripts/run_gui_tests.sh\n");
    return 1;
  }
  // A logged error would wait in a message box for a click that never comes.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxInitAllImageHandlers();
  if (!LoadDisplayFont(WXMIV_TELETEXT_FONT_FILE))
    std::printf("teletext font not found: figures for a stand-in face\n");
  int result = 0;
  {
    // The loop is never run, only made active for Pump. The scope ends it before the toolkit is
    // cleaned up.
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    result = RunBenchmarks(argv[0]);
  }
  wxEntryCleanup();
  return result;
}
