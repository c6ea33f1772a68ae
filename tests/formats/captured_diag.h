// Collects the library's diagnostic lines in a string while it lives.
#pragma once

#include <sstream>
#include <string>

#include "page/diagnostics.h"

class CapturedDiag {
 public:
  CapturedDiag() { SetDiagStream(&m_stream); }
  ~CapturedDiag() { SetDiagStream(nullptr); }
  CapturedDiag(const CapturedDiag&) = delete;
  CapturedDiag& operator=(const CapturedDiag&) = delete;
  std::string Text() const { return m_stream.str(); }

 private:
  std::ostringstream m_stream;
};
