// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of wxmiv-tool. Each writes its result to `out`, its one-line
// failure message to `err`, and returns the exit status: 0 success, 1 usage
// error, 2 input not loaded or output not written.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "page/ttx_page.h"

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFailed = 2;

using ToolArguments = std::vector<std::string>;

// The file name of a path, without its folder.
std::string BaseName(const std::string& path);
// Loads a page file as the editor does: full path, short name its file name.
std::unique_ptr<TTXPage> LoadPage(const std::string& path);
// A subpage number given on the command line (decimal digits only).
bool ParseSubpageIndex(const std::string& text, unsigned int& index);
// Tells on `err`, in one line, why the page file at `path` cannot be used as
// a whole: it was refused (not a regular file), no reader recognised it, or a
// limit cut it short. True when there was such a problem.
bool ReportLoadProblem(const TTXPage& root, const std::string& path, std::ostream& err);

int RunDump(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunConvert(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunUrl(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunDecode(const ToolArguments& args, std::ostream& out, std::ostream& err);
// split STREAM FOLDER (split_command.cpp).
int RunSplit(const ToolArguments& args, std::ostream& out, std::ostream& err);
