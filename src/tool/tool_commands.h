// The commands of wxmiv-tool. Each writes its result to `out`, its one-line
// failure message to `err`, and returns the exit status: 0 success, 1 usage
// error, 2 input not loaded or output not written.
#pragma once

#include <ostream>
#include <string>
#include <vector>

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFailed = 2;

using ToolArguments = std::vector<std::string>;

int RunDump(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunConvert(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunUrl(const ToolArguments& args, std::ostream& out, std::ostream& err);
int RunDecode(const ToolArguments& args, std::ostream& out, std::ostream& err);
