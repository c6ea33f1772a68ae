// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool run as a user runs it, a process of its own, for the benchmarks
// that time whole commands.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// Runs `program` with its output and diagnostics sent nowhere; its exit status.
inline int RunProgram(std::string program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string& tool = program;
  argv.push_back(tool.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs wxmiv-tool in the same way.
inline int RunTool(const std::vector<std::string>& args) { return RunProgram(WXMIV_TOOL_PATH, args); }
