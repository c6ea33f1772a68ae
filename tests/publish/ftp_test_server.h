// SPDX-License-Identifier: GPL-3.0-or-later
// A real FTP server for the tests: Debian's pyftpdlib on the loopback address,
// serving a temporary folder to one user, with write access.
#pragma once

#include <sys/types.h>

#include <string>

#include "diag_capture.h"

class FtpTestServer {
 public:
  static constexpr const char* kUser = "wxmiv";
  static constexpr const char* kPassword = "s3cret-Pass";

  // Starts the server and waits until it listens; Running() tells whether it does.
  FtpTestServer();
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  bool Running() const { return m_Port > 0; }
  int Port() const { return m_Port; }
  // "127.0.0.1:port", as the server setting names it.
  std::string Address() const;
  // A path inside the served folder; the folder itself is the login folder.
  std::string ServedPath(const std::string& name) const { return m_Root.Path(name); }
  // What the server wrote about itself, for a failing test's message.
  std::string Log() const { return ReadWholeFile(m_LogFolder.Path("server.log")); }

 private:
  TempFolder m_Root;
  TempFolder m_LogFolder;
  pid_t m_Pid = -1;
  int m_Port = 0;
};

// A loopback port on which nothing accepts connections: the socket is bound
// but never listens, so connecting is refused and no other test takes the port.
class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  int Port() const { return m_Port; }

 protected:
  int m_Socket = -1;
  int m_Port = 0;
};

// A loopback port that accepts connections (the kernel completes them) but
// never says a word: a server that hangs.
class SilentPort : public ClosedPort {
 public:
  SilentPort();
};
