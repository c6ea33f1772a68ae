// SPDX-License-Identifier: GPL-3.0-or-later
// A real FTP server for the tests: Debian's pyftpdlib on the loopback address,
// serving a temporary folder to one user, with write access, with TLS or
// with the faults of a dying or crawling server when asked.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "diag_capture.h"

struct FtpServerOptions {
  int port = 0;  // 0 for a free one
  // Explicit TLS (AUTH TLS) with this certificate and key, in PEM files.
  std::string certificate;
  std::string key;
  long dieAfter = 0;   // the whole server dies once an upload passed this many bytes
  long dropAfter = 0;  // the data connection of an upload is closed after this many bytes
  long readLimit = 0;  // uploads are read at this many bytes a second at most
  bool refuseRename = false;
  bool noRenameOver = false;  // RNTO onto an existing file is refused
  bool refuseEpsv = false;    // EPSV is answered 500, and clients fall back to PASV
};

class FtpTestServer {
 public:
  static constexpr const char* kUser = "wxmiv";
  static constexpr const char* kPassword = "s3cret-Pass";

  // Starts the server and waits until it listens; Running() tells whether it does.
  explicit FtpTestServer(const FtpServerOptions& options = {});
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  bool Running() const { return m_Port > 0; }
  // Whether the server's process has ended, or ends within seconds (as it
  // does with dieAfter).
  bool Exited();
  int Port() const { return m_Port; }
  // "127.0.0.1:port", as the server setting names it.
  std::string Address() const;
  // A path inside the served folder; the folder itself is the login folder.
  std::string ServedPath(const std::string& name) const { return m_Root.Path(name); }
  // What the server wrote about itself, for a failing test's message.
  std::string Log() const { return ReadWholeFile(m_LogFolder.Path("server.log")); }
  // Whether the server has received the command `name` ("PASS", "STOR").
  bool Received(const std::string& name) const {
    return Log().find("command " + name + "\n") != std::string::npos;
  }

 private:
  TempFolder m_Root;
  TempFolder m_LogFolder;
  pid_t m_Pid = -1;
  int m_Port = 0;
};

// A certificate and its key, made with openssl for the test.
class TestCertificate {
 public:
  // For `subjectAltName`, such as "IP:127.0.0.1" or "DNS:other.example":
  // self-signed (and fit to sign others, as an authority), or signed by
  // `issuer`, as by a private authority.
  explicit TestCertificate(const std::string& subjectAltName, const TestCertificate* issuer = nullptr);
  bool Made() const { return m_Made; }
  std::string CertificateFile() const { return m_Folder.Path("cert.pem"); }
  std::string KeyFile() const { return m_Folder.Path("key.pem"); }
  // The SHA-256 of its public key as openssl computes it, in upper-case hex
  // pairs joined by ':'; empty when openssl failed.
  std::string PublicKeyFingerprint() const;

 private:
  TempFolder m_Folder;
  bool m_Made = false;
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

// Starts a program (a full path) with its standard output and error in
// `logPath`; it is stopped with SIGTERM should the test die. The process id,
// or -1.
pid_t SpawnProcess(const std::vector<std::string>& args, const std::string& logPath);

// Runs a command of the system (openssl, ssh-keygen) with its output in
// `logPath`; true when it exited with 0.
bool RunCommand(const std::vector<std::string>& args, const std::string& logPath);
