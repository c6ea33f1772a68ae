// SPDX-License-Identifier: GPL-3.0-or-later
// The address of an FTP upload: the server setting, which may carry a port,
// and the remote name, which is relative to the login folder unless it
// starts with "/".
#pragma once

#include <string>

constexpr int kDefaultFtpPort = 21;

struct FtpServerAddress {
  std::string host;  // a name, an IPv4 address or a bracketed IPv6 address
  int port = kDefaultFtpPort;
};

// Parses "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address.
// False for an empty host, a bad port, or characters that would change the
// meaning of the address (such as "@", "/" or spaces).
bool ParseFtpServer(const std::string& server, FtpServerAddress& address);

// The path part of the address for `remoteName`, each folder and the file
// name percent-encoded. A leading "/" becomes "%2F" so that the name is taken
// from the server's root rather than from the login folder.
std::string FtpAddressPath(const std::string& remoteName);

// "ftp://host:port/" followed by the path. Never carries a user or password.
std::string FtpAddress(const FtpServerAddress& server, const std::string& remoteName);
