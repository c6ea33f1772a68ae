// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/ftp_address.h"

#include <algorithm>

namespace {

// Turns the server setting and the remote name into an FTP address. ParseFtpServer splits the
// setting into host and port and refuses bytes outside the sets tested by the helpers, so the host
// can be put into the address without encoding. FtpAddressPath instead accepts any name and
// percent-encodes it folder by folder, and FtpAddress joins the two.
bool IsNameByte(unsigned char c) {
  // Bytes from 0x80 up belong to UTF-8 host names, which libcurl converts.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c >= 0x80;
}

bool IsIpv6Byte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool ParsePort(const std::string& text, int& port) {
  // Five digits at most keep the value within 99999, so it cannot overflow an int; "70000" passes
  // here and fails the range test below.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

// The colon is required, so a plain name or an IPv4 address in brackets is refused.
bool IsIpv6Literal(const std::string& text) {
  return text.find(':') != std::string::npos && std::all_of(text.begin(), text.end(), [](char c) {
           return IsIpv6Byte(static_cast<unsigned char>(c));
         });
}

bool IsHostName(const std::string& text) {
  // The empty test is needed because all_of is true for an empty string.
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return IsNameByte(static_cast<unsigned char>(c)); });
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void AppendEncoded(std::string& out, const std::string& text, std::size_t begin, std::size_t end) {
  static const char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = begin; i < end; ++i) {
    // As a signed char, a byte from 0x80 up would be negative and give a wrong index into kHex. A
    // space, 0x20, becomes "%20".
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
}

}  // namespace

bool ParseFtpServer(const std::string& server, FtpServerAddress& address) {
  // Filled separately so that `address` is unchanged when parsing fails.
  FtpServerAddress parsed;
  if (!server.empty() && server.front() == '[') {
    const std::size_t close = server.find(']');
    if (close == std::string::npos || !IsIpv6Literal(server.substr(1, close - 1))) return false;
    parsed.host = server.substr(0, close + 1);
    const std::string rest = server.substr(close + 1);
    // Nothing after the bracket keeps the default port. "[::1]:2121" leaves ":2121", so the port
    // becomes 2121; "[::1]2121" is refused.
    if (!rest.empty() && (rest.front() != ':' || !ParsePort(rest.substr(1), parsed.port))) return false;
  } else if (std::count(server.begin(), server.end(), ':') > 1) {
    // More than one colon: an IPv6 address without brackets, so no port.
    if (!IsIpv6Literal(server)) return false;
    parsed.host = "[" + server + "]";
  } else {
    const std::size_t colon = server.find(':');
    // Without a colon, find gives npos and substr takes the whole string. "host:" is refused
    // below, as its port text is empty.
    parsed.host = server.substr(0, colon);
    if (!IsHostName(parsed.host)) return false;
    if (colon != std::string::npos && !ParsePort(server.substr(colon + 1), parsed.port)) return false;
  }
  address = parsed;
  return true;
}

// "/a b/c.htm" gives "%2F", then "a%20b", "/" and "c.htm": "%2Fa%20b/c.htm". Slashes between
// folders are added here, because AppendEncoded would encode them.
std::string FtpAddressPath(const std::string& remoteName) {
  std::string path;
  std::size_t start = 0;
  if (!remoteName.empty() && remoteName.front() == '/') {
    path = "%2F";
    start = 1;
  }
  while (start <= remoteName.size()) {
    std::size_t slash = remoteName.find('/', start);
    if (slash == std::string::npos) slash = remoteName.size();
    AppendEncoded(path, remoteName, start, slash);
    if (slash < remoteName.size()) path += '/';
    // After the last part this is size + 1, which ends the loop; an empty name passes once and
    // adds nothing.
    start = slash + 1;
  }
  return path;
}

std::string FtpAddress(const FtpServerAddress& server, const std::string& remoteName) {
  return "ftp://" + server.host + ":" + std::to_string(server.port) + "/" + FtpAddressPath(remoteName);
}
