// SPDX-License-Identifier: GPL-3.0-or-later
#include "sftp_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ftp_test_server.h"

namespace {

// Runs a real sshd on a loopback port for SFTP tests, with its own keys and configuration in a
// temporary folder. The constructor makes the keys, starts the server and then writes the
// known-hosts files, which need the final port. If a step fails, the reason goes into
// m_Unavailable and the rest is left out. The destructor stops the server.
constexpr const char* kSshd = "/usr/sbin/sshd";
constexpr const char* kKeygen = "/usr/bin/ssh-keygen";

// A loopback port that was free a moment ago, for sshd to listen on.
int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // The address still has port 0, which lets the kernel pick a free port; getsockname then reads
  // back which one it was.
  if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // The probe must be closed before sshd can bind the port. Another process may take it in
  // between, which is one reason the constructor tries more than once.
  if (probe >= 0) ::close(probe);
  return port;
}

std::string PublicKey(const std::string& privateKey) {
  std::string line = ReadWholeFile(privateKey + ".pub");
  // "type base64 comment": the comment is left out.
  const std::size_t second = line.find(' ', line.find(' ') + 1);
  // "ssh-ed25519 AAAA wxmiv-test" becomes "ssh-ed25519 AAAA".
  return line.substr(0, second);
}

bool MakeKey(const std::string& path, const std::string& log) {
  return RunCommand({kKeygen, "-q", "-t", "ed25519", "-N", "", "-C", "wxmiv-test", "-f", path}, log);
}

}  // namespace

SftpTestServer::SftpTestServer() {
  if (::access(kSshd, X_OK) != 0) {
    m_Unavailable = "no sshd (openssh-server) on this machine";
    return;
  }
  const passwd* user = ::getpwuid(::getuid());
  if (user == nullptr) {
    m_Unavailable = "the test's user has no name";
    return;
  }
  // Start() writes this name into AllowUsers, so it has to be set first.
  m_User = user->pw_name;
  // As root, sshd wants the folder that its package's service makes at boot.
  if (::getuid() == 0) ::mkdir("/run/sshd", 0755);

  const std::string log = m_Keys.Path("keygen.log");
  if (!MakeKey(m_Keys.Path("host_key"), log) || !MakeKey(m_Keys.Path("other_host_key"), log) ||
      !MakeKey(UserKey(), log) || !MakeKey(StrangerKey(), log)) {
    m_Unavailable = "ssh-keygen failed: " + ReadWholeFile(log);
    return;
  }
  // Only the user's key is listed, so the stranger's key is a valid key that the server refuses.
  // The unnamed stream closes at the end of the statement, so the file is complete before sshd
  // starts.
  std::ofstream(m_Keys.Path("authorized_keys")) << PublicKey(UserKey()) << "\n";
  // Start() leaves the port it tried in m_Port even when it fails. Resetting it to 0 keeps the
  // loop going and marks the failure for the check below.
  for (int attempt = 0; attempt < 5 && m_Port == 0; ++attempt) {
    if (!Start()) m_Port = 0;
  }
  if (m_Port == 0) {
    m_Unavailable = "sshd did not start: " + Log();
    return;
  }
  // Known-hosts files write a host with a port other than 22 as [host]:port.
  const std::string host = "[127.0.0.1]:" + std::to_string(m_Port) + " ";
  std::ofstream(KnownHosts()) << host << PublicKey(m_Keys.Path("host_key")) << "\n";
  // The same host with a key the server does not use, so a client sees a changed key and not
  // merely an unknown host.
  std::ofstream(WrongKnownHosts()) << host << PublicKey(m_Keys.Path("other_host_key")) << "\n";
}

bool SftpTestServer::Start() {
  m_Port = FreePort();
  if (m_Port == 0) return false;
  const std::string config = m_Keys.Path("sshd_config");
  // StrictModes is off because sshd would otherwise check the ownership and permissions of the
  // folders above authorized_keys, which here is a temporary path.
  std::ofstream(config) << "ListenAddress 127.0.0.1:" << m_Port << "\n"
                        << "HostKey " << m_Keys.Path("host_key") << "\n"
                        << "AuthorizedKeysFile " << m_Keys.Path("authorized_keys") << "\n"
                        << "AllowUsers " << m_User << "\n"
                        << "PubkeyAuthentication yes\n"
                        << "PasswordAuthentication no\n"
                        << "KbdInteractiveAuthentication no\n"
                        << "PermitRootLogin prohibit-password\n"
                        << "StrictModes no\n"
                        << "UsePAM no\n"
                        << "PidFile none\n"
                        << "Subsystem sftp internal-sftp -d " << m_Served.Path("") << "\n";
  const std::string logPath = m_Keys.Path("sshd.log");
  // With -D sshd stays in the foreground, so m_Pid is the server itself and can be waited for and
  // stopped. With -e it logs to standard error, where the loop below looks for its message.
  m_Pid = SpawnProcess({kSshd, "-D", "-e", "-f", config}, logPath);
  if (m_Pid < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // sshd logs this once its socket is listening, so clients can connect as soon as Start()
    // returns.
    if (Log().find("Server listening") != std::string::npos) return true;
    // The server has already exited, for example because the port was taken, so waiting out the 10
    // seconds would be pointless.
    if (::waitpid(m_Pid, nullptr, WNOHANG) == m_Pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(m_Pid, SIGKILL);
  ::waitpid(m_Pid, nullptr, 0);
  m_Pid = -1;
  return false;
}

SftpTestServer::~SftpTestServer() {
  // Besides having nothing to stop, kill() with 0 or -1 would signal a whole group of processes.
  if (m_Pid <= 0) return;
  ::kill(m_Pid, SIGTERM);
  ::waitpid(m_Pid, nullptr, 0);
}
