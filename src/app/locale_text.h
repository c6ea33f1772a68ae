// SPDX-License-Identifier: GPL-3.0-or-later
// File names and the page's texts cross between the page model's narrow
// strings and the toolkit's wide ones through the current locale's
// multibyte form.
#pragma once

#include <wx/string.h>

#include <string>

// The locale's multibyte form of `text`; empty when it has none.
inline std::string LocaleNarrow(const wxString& text) {
  const wxScopedCharBuffer narrow = text.mb_str();
  return narrow.data() != nullptr ? std::string(narrow.data()) : std::string();
}

inline wxString LocaleWide(const std::string& text) { return wxString(text.c_str(), wxConvLibc); }
