// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: capture the library's diagnostic lines, and temporary folders.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "page/diagnostics.h"

// Sends the diagnostic lines to a string for the lifetime of the object.
class DiagCapture {
 public:
  DiagCapture() { SetDiagStream(&m_Stream); }
  ~DiagCapture() { SetDiagStream(nullptr); }
  DiagCapture(const DiagCapture&) = delete;
  DiagCapture& operator=(const DiagCapture&) = delete;
  std::string Text() const { return m_Stream.str(); }
  bool Contains(const std::string& line) const { return Text().find(line) != std::string::npos; }
  void Clear() { m_Stream.str(""); }

 private:
  std::ostringstream m_Stream;
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wxmiv-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path(const std::string& name) const { return (m_Path / name).string(); }
  // Writes `bytes` to the file `name` in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

 private:
  std::filesystem::path m_Path;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
