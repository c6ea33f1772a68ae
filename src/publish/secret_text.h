// SPDX-License-Identifier: GPL-3.0-or-later
// A password in memory: one buffer for the whole program's use of it, left
// out of core dumps and wiped when the last holder lets it go.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// An immutable text held in pages of its own, which a core dump leaves out
// and which are kept out of swap where the system allows it. Copies share
// the one buffer, so that the settings, a publish under way and the upload
// hold the same bytes rather than copies of them; the bytes are overwritten
// with zeros before the pages are given back. What others copy out of it
// (libcurl keeps its own copy of an option's string while a transfer lives,
// a text control keeps what is typed into it) is theirs and cannot be helped.
class SecretText {
 public:
  SecretText() = default;
  // From the bytes of a literal, a C string or a string, which stay the
  // caller's to wipe; implicit, so that settings can be written out in full.
  SecretText(const char* text);         // NOLINT(google-explicit-constructor)
  SecretText(const std::string& text);  // NOLINT(google-explicit-constructor)
  SecretText(const char* data, std::size_t size);

  // The text with a NUL after it, for C interfaces; "" when empty.
  const char* c_str() const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  std::string_view View() const { return {c_str(), size()}; }

  // Whether the pages are marked to be left out of a core dump (false where
  // the system refused, and for the empty text, which holds nothing).
  bool LeftOutOfCoreDumps() const;

  friend bool operator==(const SecretText& a, const SecretText& b) { return a.View() == b.View(); }
  friend bool operator!=(const SecretText& a, const SecretText& b) { return !(a == b); }

 private:
  class Pages;
  std::shared_ptr<const Pages> m_Pages;
};
