// wxmiv-tool: the page library on files, for scripts. Standard output carries
// only the result; the library's diagnostic lines go to standard error.
#include <iostream>
#include <string>

#include "page/diagnostics.h"
#include "tool/show_command.h"
#include "tool/tool_commands.h"

namespace {

constexpr const char* kUsage =
    "usage: wxmiv-tool COMMAND ARGUMENTS\n"
    "  dump FILE               print the page file FILE as JSON\n"
    "  convert IN OUT          read the page file IN and write it as the TTI file OUT\n"
    "  url FILE [SUBPAGE]      print the online-editor address of a subpage (from 0)\n"
    "  decode TEXT OUT         write the page in the online-editor address TEXT as the TTI file OUT\n"
    "  show FILE [SUBPAGE] [--reveal] [--plain]\n"
    "                          draw a subpage (from 0) in the terminal; --plain: characters only\n";

struct Command {
  const char* name;
  int (*run)(const ToolArguments&, std::ostream&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"dump", RunDump},
    {"convert", RunConvert},
    {"url", RunUrl},
    {"decode", RunDecode},
    {"show", RunShow},
};

}  // namespace

int main(int argc, char** argv) {
  SetDiagStream(&std::cerr);
  if (argc >= 2) {
    const std::string name = argv[1];
    const ToolArguments args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
      if (name != command.name) continue;
      const int status = command.run(args, std::cout, std::cerr);
      if (status == kExitUsage) std::cerr << kUsage;
      return status;
    }
  }
  std::cerr << kUsage;
  return kExitUsage;
}
