// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/check_command.h"

#include <algorithm>
#include <memory>
#include <string>

#include "editor/broadcast_check.h"
#include "page/ttx_carousel.h"

namespace {

// Checks one page file and turns what CheckForBroadcast reports into lines and an exit status. The
// findings go to `out`; usage errors, load problems, the raw dump notice and the closing counts go
// to `err`, so that a script can read `out` as findings alone. A page read as a raw dump is still
// checked.
std::string Counted(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

int RunCheck(const ToolArguments& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return kExitUsage;
  if (args.size() > 1) {
    ReportExtraArgument(args[1], err);
    return kExitUsage;
  }
  const std::string& path = args[0];
  // A lone "-" has one character and so counts as a path, while "-x" is refused here.
  if (path.size() > 1 && path[0] == '-') {
    ReportUnknownOption(path, err);
    return kExitUsage;
  }
  const std::unique_ptr<TTXCarousel> root = LoadPage(path);
  if (ReportLoadProblem(*root, path, err)) return kExitFailed;
  if (root->GetLoadOutcome().format == PageFileFormat::RawDump) {
    err << "wxmiv-tool: " << path
        << ": no page format recognised; its first 1000 bytes were read as a raw page dump\n";
  }
  // The file as an inserter takes it: with its own subcodes.
  const std::vector<BroadcastFinding> findings = CheckForBroadcast(*root, CheckedSubcodes::AsRead);
  for (const BroadcastFinding& finding : findings) out << FindingLine(*root, finding) << "\n";
  if (findings.empty()) return kExitOk;
  // Whatever is not an error is counted as a warning below: 5 findings with 2 errors give "2
  // errors and 3 warnings".
  const auto errors = static_cast<std::size_t>(std::count_if(
      findings.begin(), findings.end(),
      [](const BroadcastFinding& finding) { return finding.severity == FindingSeverity::Error; }));
  err << "wxmiv-tool: " << path << ": " << Counted(errors, "error") << " and "
      << Counted(findings.size() - errors, "warning") << "\n";
  return kExitProblemsFound;
}
