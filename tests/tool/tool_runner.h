// SPDX-License-Identifier: GPL-3.0-or-later
// Runs wxmiv-tool as a user runs it: a separate process, its standard output
// and standard error captured apart.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "diag_capture.h"

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command line.
inline ToolRun Shell(const std::string& commandLine) {
  TempFolder folder;
  const std::string errPath = folder.Path("stderr");
  ToolRun run;
  FILE* pipe = ::popen((commandLine + " 2>" + Quote(errPath)).c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadWholeFile(errPath);
  return run;
}

// Runs wxmiv-tool with `args`.
inline ToolRun Tool(const std::vector<std::string>& args) {
  std::string line = Quote(WXMIV_TOOL_PATH);
  for (const std::string& arg : args) line += " " + Quote(arg);
  return Shell(line);
}

// The lines of `text`, each without its newline; a last line without one is left out.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Fields of the decided cell (row, column) in show's JSON, one a line, as Python prints them.
inline std::string CellFields(const std::string& json, int row, int column, const std::string& fields) {
  TempFolder scratch;
  const std::string file = scratch.Write("show.json", json);
  return Shell("python3 -c 'import json,sys; c=json.load(open(sys.argv[1]))[\"rows\"][" +
               std::to_string(row) + "][" + std::to_string(column) +
               "]; print(*(c[f] for f in sys.argv[2].split()), sep=\"\\n\")' " + Quote(file) + " " +
               Quote(fields))
      .out;
}
