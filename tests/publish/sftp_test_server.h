// SPDX-License-Identifier: GPL-3.0-or-later
// A real SSH server for the SFTP tests: Debian's OpenSSH sshd on the
// loopback address with a configuration, host key and user key of the
// test's own. It logs in the user who runs the tests with that key and
// serves SFTP starting in a temporary folder.
#pragma once

#include <sys/types.h>

#include <string>

#include "diag_capture.h"

class SftpTestServer {
 public:
  SftpTestServer();
  ~SftpTestServer();
  SftpTestServer(const SftpTestServer&) = delete;
  SftpTestServer& operator=(const SftpTestServer&) = delete;

  // Why the server could not run here; empty when it runs.
  const std::string& Unavailable() const { return m_Unavailable; }
  int Port() const { return m_Port; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_Port); }
  // The user it logs in.
  const std::string& User() const { return m_User; }
  // A path inside the folder where SFTP sessions start.
  std::string ServedPath(const std::string& name) const { return m_Served.Path(name); }
  // A private key that the server accepts, and one that it does not.
  std::string UserKey() const { return m_Keys.Path("user_key"); }
  std::string StrangerKey() const { return m_Keys.Path("stranger_key"); }
  // A known hosts file that holds the server's key, and one that holds
  // another key for the same address.
  std::string KnownHosts() const { return m_Keys.Path("known_hosts"); }
  std::string WrongKnownHosts() const { return m_Keys.Path("wrong_known_hosts"); }
  std::string Log() const { return ReadWholeFile(m_Keys.Path("sshd.log")); }

 private:
  bool Start();

  TempFolder m_Keys;
  TempFolder m_Served;
  std::string m_User;
  std::string m_Unavailable;
  pid_t m_Pid = -1;
  int m_Port = 0;
};
