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

// Loads a page file as the editor does: full path, short name its file name.
std::unique_ptr<TTXPage> LoadPageFile(const std::string& path);
// A subpage number given on the command line (decimal digits only).
bool ParseSubpageIndex(const std::string& text, unsigned int& index);
// The one-line message of a page file that no reader recognised.
void ReportNotLoaded(const std::string& path, std::ostream& err);

int RunDump(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunConvert(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunUrl(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunDecode(const ToolArguments& args, std::ostream& out, std::ostream& err);
