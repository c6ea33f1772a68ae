// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/picture_names.h"

#include <string>

namespace {

// The length of a %d or %0Nd form at `at` of `name` (N a digit 1-9), and N
// in `digits`; 0 when there is none.
std::size_t NumberForm(const std::string& name, std::size_t at, int& digits) {
  digits = 0;
  if (name.compare(at, 2, "%d") == 0) return 2;
  if (at + 3 < name.size() && name[at + 1] == '0' && name[at + 2] >= '1' && name[at + 2] <= '9' &&
      name[at + 3] == 'd') {
    digits = name[at + 2] - '0';
    return 4;
  }
  return 0;
}

std::string Padded(int number, int digits) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < digits)
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

}  // namespace

bool PictureNames::Parse(const std::string& name, std::string& error) {
  m_Pattern = false;
  for (std::size_t at = name.find('%'); at != std::string::npos; at = name.find('%', at + 1)) {
    int digits = 0;
    const std::size_t length = NumberForm(name, at, digits);
    if (length == 0) continue;
    if (m_Pattern) {
      error = "the name holds one %d for the subpage's number, not two";
      return false;
    }
    m_Pattern = true;
    m_Before = name.substr(0, at);
    m_After = name.substr(at + length);
    m_Digits = digits;
  }
  if (m_Pattern) return true;
  // The extension is what follows the last dot of the file's own name.
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  m_Before = hasExtension ? name.substr(0, dot) + "-" : name + "-";
  m_After = hasExtension ? name.substr(dot) : std::string();
  m_Digits = 0;
  return true;
}

std::string PictureNames::NameOf(int index, int count) const {
  const int digits =
      m_Pattern ? m_Digits : static_cast<int>(std::to_string(count > 0 ? count - 1 : 0).size());
  return m_Before + Padded(index, digits) + m_After;
}
