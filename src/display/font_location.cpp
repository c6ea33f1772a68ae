// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/font_location.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontFileName = "teletext2.ttf";

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The places the font can be, relative to the folder that holds the program.
std::vector<fs::path> CandidatesBeside(const fs::path& programFolder) {
  return {
      programFolder / ".." / "share" / "wxmiv" / "fonts" / kFontFileName,  // <prefix>/bin
      programFolder / ".." / ".." / "fonts" / kFontFileName,               // <build>/src/app
  };
}

}  // namespace

std::string FindTeletextFontFile(const std::string& executablePath) {
  if (executablePath.empty()) return std::string();
  std::error_code error;
  fs::path program = fs::absolute(fs::path(executablePath), error);
  if (error) return std::string();

  std::vector<fs::path> folders{program.parent_path()};
  // A link to the program (say in ~/bin) leads to the tree the program really lives in.
  fs::path real = fs::canonical(program, error);
  if (!error && real.parent_path() != folders.front()) folders.push_back(real.parent_path());

  for (const fs::path& folder : folders) {
    for (const fs::path& candidate : CandidatesBeside(folder)) {
      if (IsRegularFile(candidate)) return candidate.lexically_normal().string();
    }
  }
  return std::string();
}
