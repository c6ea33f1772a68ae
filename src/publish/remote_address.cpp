// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/remote_address.h"

#include <algorithm>

namespace {

// Checks the server setting and the remote name, and builds FTP and SFTP addresses from them.
// ParseServerSetting comes first, because HostAndPort inserts the host without encoding it. Remote
// names are percent-encoded piece by piece so that each "/" still separates folders, while
// SftpCommandPath quotes the name instead. The functions share no state.
bool IsNameByte(unsigned char c) {
  // Bytes from 0x80 up belong to UTF-8 host names, which libcurl converts.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c >= 0x80;
}

bool IsIpv6Byte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// Five digits at most keep the value within 99999, so it cannot overflow. "00021" gives 21;
// "65536", a sign or a space is refused, and `port` is then left unchanged.
bool ParsePort(const std::string& text, int& port) {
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

// Checks the characters and the presence of a colon, not the full grammar. The colon keeps a plain
// IPv4 address from passing as IPv6.
bool IsIpv6Literal(const std::string& text) {
  return text.find(':') != std::string::npos && std::all_of(text.begin(), text.end(), [](char c) {
           return IsIpv6Byte(static_cast<unsigned char>(c));
         });
}

bool IsHostName(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return IsNameByte(static_cast<unsigned char>(c)); });
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Encodes bytes, not characters: a UTF-8 "é" (C3 A9) becomes "%C3%A9". The cast to unsigned keeps
// the table index within 0 to 15 where char is signed.
void AppendEncoded(std::string& out, const std::string& text, std::size_t begin, std::size_t end) {
  static const char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = begin; i < end; ++i) {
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

// Each folder and the file name of `remoteName` from `start` on, encoded.
std::string EncodedSegments(const std::string& remoteName, std::size_t start) {
  std::string path;
  while (start <= remoteName.size()) {
    std::size_t slash = remoteName.find('/', start);
    if (slash == std::string::npos) slash = remoteName.size();
    AppendEncoded(path, remoteName, start, slash);
    if (slash < remoteName.size()) path += '/';
    // At the last piece `slash` equals the size, so this steps past the end and stops the loop.
    // "a/b c" gives "a/b%20c", and a trailing "/" is kept.
    start = slash + 1;
  }
  return path;
}

std::string HostAndPort(const char* scheme, const ServerAddress& server) {
  return std::string(scheme) + "://" + server.host + ":" + std::to_string(server.port) + "/";
}

}  // namespace

// Works on a local copy, so `address` changes only on success. With default port 21, "host:2121"
// gives port 2121, "::1" gives host "[::1]" and port 21, and "[::1]:2121" gives both.
bool ParseServerSetting(const std::string& server, int defaultPort, ServerAddress& address) {
  ServerAddress parsed;
  parsed.port = defaultPort;
  if (!server.empty() && server.front() == '[') {
    const std::size_t close = server.find(']');
    if (close == std::string::npos || !IsIpv6Literal(server.substr(1, close - 1))) return false;
    parsed.host = server.substr(0, close + 1);
    const std::string rest = server.substr(close + 1);
    if (!rest.empty() && (rest.front() != ':' || !ParsePort(rest.substr(1), parsed.port))) return false;
  } else if (std::count(server.begin(), server.end(), ':') > 1) {
    // More than one colon: an IPv6 address without brackets, so no port.
    if (!IsIpv6Literal(server)) return false;
    parsed.host = "[" + server + "]";
  } else {
    const std::size_t colon = server.find(':');
    // Without a colon, `colon` is npos and substr takes the whole text. An empty setting is
    // refused by IsHostName.
    parsed.host = server.substr(0, colon);
    if (!IsHostName(parsed.host)) return false;
    if (colon != std::string::npos && !ParsePort(server.substr(colon + 1), parsed.port)) return false;
  }
  address = parsed;
  return true;
}

// A name ending in "/" has no file part and is refused. Control characters are refused because a
// line break would end an FTP command early.
bool IsSendableRemoteName(const std::string& remoteName) {
  if (RemoteFileName(remoteName).empty()) return false;
  return std::none_of(remoteName.begin(), remoteName.end(), [](char c) {
    // Where char is signed, UTF-8 bytes would be negative and count as control characters without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// The suffix goes at the very end, so the temporary file lies in the same folder as the page.
std::string TemporaryRemoteName(const std::string& remoteName) { return remoteName + ".part"; }

std::string RemoteFileName(const std::string& remoteName) {
  const std::size_t slash = remoteName.rfind('/');
  return slash == std::string::npos ? remoteName : remoteName.substr(slash + 1);
}

std::string FtpAddressPath(const std::string& remoteName) {
  // A path in an FTP address starts at the login folder; an encoded leading slash makes it start
  // at the root. "/www/a b.miv" gives "%2Fwww/a%20b.miv".
  if (!remoteName.empty() && remoteName.front() == '/') return "%2F" + EncodedSegments(remoteName, 1);
  return EncodedSegments(remoteName, 0);
}

std::string FtpAddress(const ServerAddress& server, const std::string& remoteName) {
  return HostAndPort("ftp", server) + FtpAddressPath(remoteName);
}

std::string FtpFolderAddress(const ServerAddress& server, const std::string& remoteName) {
  const std::size_t slash = remoteName.rfind('/');
  // Keeps the last "/", which marks the address as a folder for libcurl. A name without a slash
  // gives the login folder.
  return FtpAddress(server, slash == std::string::npos ? std::string() : remoteName.substr(0, slash + 1));
}

std::string SftpAddress(const ServerAddress& server, const std::string& remoteName) {
  if (!remoteName.empty() && remoteName.front() == '/') {
    // HostAndPort already ends in "/", so the name's own leading slash is skipped. SFTP paths
    // start at the root in libcurl, which is why a relative name gets "~/" for the home folder
    // below.
    return HostAndPort("sftp", server) + EncodedSegments(remoteName, 1);
  }
  return HostAndPort("sftp", server) + "~/" + EncodedSegments(remoteName, 0);
}

// libcurl's SFTP commands split at spaces unless a path is quoted, and read a backslash inside
// quotes as an escape. The name a"b becomes "a\"b".
std::string SftpCommandPath(const std::string& remoteName) {
  std::string quoted = "\"";
  for (const char c : remoteName) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}
