// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_command_line.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

#include "app_version.h"

namespace {

// The parser reports a bad option through the toolkit's message output;
// this one writes it to a stream. Without it the parser would find no
// output at all before the application object exists.
class StreamMessageOutput : public wxMessageOutput {
 public:
  explicit StreamMessageOutput(std::ostream& stream) : m_Stream(stream) {}
  void Output(const wxString& text) override { m_Stream << text.mb_str(); }

 private:
  std::ostream& m_Stream;
};

// Puts a message output in place for as long as it lives.
class ScopedMessageOutput {
 public:
  explicit ScopedMessageOutput(wxMessageOutput* output) : m_Previous(wxMessageOutput::Set(output)) {}
  ~ScopedMessageOutput() { wxMessageOutput::Set(m_Previous); }
  ScopedMessageOutput(const ScopedMessageOutput&) = delete;
  ScopedMessageOutput& operator=(const ScopedMessageOutput&) = delete;

 private:
  wxMessageOutput* m_Previous;
};

}  // namespace

EditorCommandLine ParseEditorCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  StreamMessageOutput errors(err);
  const ScopedMessageOutput scope(&errors);

  wxCmdLineParser parser(argc, argv);
  parser.SetLogo(wxString::Format("wxMIV %s, the teletext page editor.", kVersion));
  parser.AddSwitch("h", "help", "print this help and exit", wxCMD_LINE_OPTION_HELP);
  parser.AddLongSwitch("version", "print the version and exit");
  parser.AddLongOption("display", "the X display to open the windows on", wxCMD_LINE_VAL_STRING);
  parser.AddParam("FILE", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
  parser.AddUsageText(
      wxString::Format("\nEach FILE opens in a window of its own. Without a FILE the editor opens\n"
                       "%s of the current folder. Put -- before a FILE whose name starts with -.",
                       kDefaultPageName));

  EditorCommandLine line;
  // -1: help was asked for; any other value but 0: a bad command line.
  const int parsed = parser.Parse(false);
  if (parsed == -1) {
    out << parser.GetUsageString().mb_str();
    return line;
  }
  if (parsed != 0) {
    err << parser.GetUsageString().mb_str();
    line.status = 1;
    return line;
  }
  if (parser.Found("version")) {
    out << "wxmiv " << kVersion << "\n" << kVersionNotice;
    return line;
  }
  for (std::size_t i = 0; i < parser.GetParamCount(); ++i) line.files.Add(parser.GetParam(i));
  line.run = true;
  return line;
}
