// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the pictures that render writes for every subpage: from a
// pattern that holds one %d (or %03d for three digits at least), or from a
// plain name with the subpage's number put before its extension.
#pragma once

#include <string>

class PictureNames {
 public:
  // `name` as given; false, telling why on `error`, when it holds more than
  // one %d. A '%' of no %d form is a character of the name.
  bool Parse(const std::string& name, std::string& error);
  // The name holds a %d.
  bool IsPattern() const { return m_Pattern; }
  // The name of subpage `index` of `count`: the pattern filled in, or the
  // number after a '-' before the extension ("page.png" gives "page-7.png"),
  // with as many digits as the last number has, so that the names sort in
  // the subpages' order.
  std::string NameOf(int index, int count) const;

 private:
  bool m_Pattern = false;
  std::string m_Before;  // the name before its %d, or before its extension
  std::string m_After;   // after its %d, or its extension with the dot
  int m_Digits = 0;      // of a %0Nd: N
};
