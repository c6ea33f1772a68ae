// SPDX-License-Identifier: GPL-3.0-or-later
// The addresses of an upload: the server setting, which may carry a port,
// and the remote name, which is relative to the login folder unless it
// starts with "/".
#pragma once

#include <string>

constexpr int kDefaultFtpPort = 21;
constexpr int kDefaultSftpPort = 22;

struct ServerAddress {
  std::string host;  // a name, an IPv4 address or a bracketed IPv6 address
  int port = kDefaultFtpPort;
};

// Parses "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address;
// without a port, `defaultPort`. False for an empty host, a bad port, or
// characters that would change the meaning of the address (such as "@", "/"
// or spaces).
bool ParseServerSetting(const std::string& server, int defaultPort, ServerAddress& address);

// Whether `remoteName` can go into the server's commands as it stands: a
// file name after its folder, and no control character (a line break would
// end the command and start another).
bool IsSendableRemoteName(const std::string& remoteName);

// The name under which an upload travels before it is put in the page's
// place: in the same folder, so that the rename stays on the server's disk.
std::string TemporaryRemoteName(const std::string& remoteName);
// The file name of `remoteName`, without its folder.
std::string RemoteFileName(const std::string& remoteName);

// The path part of an FTP address for `remoteName`, each folder and the file
// name percent-encoded. A leading "/" becomes "%2F" so that the name is taken
// from the server's root rather than from the login folder.
std::string FtpAddressPath(const std::string& remoteName);

// "ftp://host:port/" followed by the path. Never carries a user or password.
std::string FtpAddress(const ServerAddress& server, const std::string& remoteName);
// "ftp://host:port/" followed by the encoded folders of `remoteName`: where
// its commands run.
std::string FtpFolderAddress(const ServerAddress& server, const std::string& remoteName);

// "sftp://host:port" followed by the encoded path: from the login folder
// ("/~/") unless `remoteName` starts with "/".
std::string SftpAddress(const ServerAddress& server, const std::string& remoteName);
// `remoteName` as one argument of an SFTP command: in double quotes, with
// '"' and '\' escaped. Relative names are taken from the login folder.
std::string SftpCommandPath(const std::string& remoteName);
