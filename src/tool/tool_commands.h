// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of wxmiv-tool. Each writes its result to `out`, its one-line
// failure message to `err`, and returns the exit status: 0 success, 1 usage
// error, 2 input not loaded or output not written.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "display/page_render_model.h"
#include "page/ttx_carousel.h"

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFailed = 2;

using ToolArguments = std::vector<std::string>;

// The file name of a path, without its folder.
std::string BaseName(const std::string& path);
// Loads a page file with its full path and its file name as the short name,
// every row as the file gives it.
std::unique_ptr<TTXCarousel> LoadPage(const std::string& path);
// A subpage number given on the command line (decimal digits only).
bool ParseSubpageIndex(const std::string& text, unsigned int& index);
// The same, telling on `err` in one line what was wrong with `text`.
bool TakeSubpageArgument(const std::string& text, unsigned int& index, std::ostream& err);
// Tells on `err` that `arg` is one argument more than the command takes.
void ReportExtraArgument(const std::string& arg, std::ostream& err);
// Tells on `err` that `value` is not a presentation level.
void ReportBadLevel(const std::string& value, std::ostream& err);
// Tells on `err` that the command has no option `arg`.
void ReportUnknownOption(const std::string& arg, std::ostream& err);
// Tells on `err`, in one line, why the file at `path` was not opened: it is
// not a regular file, or the open failed with `error` (an errno value).
void ReportUnopenedFile(const std::string& path, int error, std::ostream& err);
// Tells on `err`, in one line, why the page file at `path` cannot be used as
// a whole: it was refused (not a regular file), no reader recognised it, or a
// limit cut it short. True when there was such a problem.
bool ReportLoadProblem(const TTXCarousel& root, const std::string& path, std::ostream& err);
// Tells on `err` that the carousel has no subpage `index` (numbered from 0,
// as the editor numbers them once loaded); true then.
bool ReportNoSuchSubpage(const TTXCarousel& root, const std::string& path, unsigned int index,
                         std::ostream& err);
// True when args[i] is the option `name`, given as "NAME VALUE" or
// "NAME=VALUE"; then `value` is its value (empty when none follows) and `i`
// the index of the last argument it took.
bool TakeOptionValue(const ToolArguments& args, std::size_t& i, std::string_view name, std::string& value);
// The view of a subpage as the editor opens the carousel `root`: header
// shown and filled with the local time now, cursor on row 1, at `level` or,
// when that is null, the highest level the carousel's packets use.
RenderView OpeningView(const TTXCarousel& root, const PresentationLevel* level, bool reveal);

int RunDump(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunConvert(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunUrl(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunDecode(const ToolArguments& args, std::ostream& out, std::ostream& err);
// split STREAM FOLDER (split_command.cpp).
int RunSplit(const ToolArguments& args, std::ostream& out, std::ostream& err);
