// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftp_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

// pyftpdlib is only in Debian's own interpreter.
constexpr const char* kPython = "/usr/bin/python3";
// Named by the build: __FILE__ does not carry the source tree's path.
const std::string kServerScript = std::string(WXMIV_PUBLISH_TEST_DIR) + "/ftp_test_server.py";
// The port number follows the colon directly in the server's log. PortInLog depends on this exact
// wording.
constexpr const char* kStartMark = "starting FTP server on 127.0.0.1:";

// Reads the digits behind the start mark, or returns 0 while the mark is not in the log. For
// "2121" the value grows as 2, 21, 212, 2121, and the first character that is no digit ends it.
int PortInLog(const std::string& log) {
  const std::size_t at = log.find(kStartMark);
  if (at == std::string::npos) return 0;
  int port = 0;
  for (std::size_t i = at + std::strlen(kStartMark); i < log.size() && log[i] >= '0' && log[i] <= '9'; ++i) {
    port = port * 10 + (log[i] - '0');
  }
  return port;
}

// Asks every 20 ms whether the child has ended, without blocking. A true result also means that
// the child was reaped, so its id must not be waited for or signalled again.
bool WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

pid_t SpawnProcess(const std::vector<std::string>& arguments, const std::string& logPath) {
  // execv wants pointers to writable strings, so the arguments are copied and `argv` points into
  // the copies. The list is built before the fork, so the child allocates nothing, and it ends
  // with the null pointer that execv requires.
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child goes with the test, even when the test dies.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The descriptors opened here close themselves at the exec. Their copies made by dup2 do not
    // carry that flag and stay open as the program's standard streams.
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // A child that cannot set up its streams leaves with 127, as it does when the exec fails.
    // _exit keeps it from flushing buffers and running exit handlers inherited from the test.
    if (log < 0 || input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(log, STDOUT_FILENO) < 0 ||
        ::dup2(log, STDERR_FILENO) < 0) {
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // Only the parent gets here. A program that could not be started still yields a process id, and
  // shows its failure by the exit status 127.
  return pid;
}

bool RunCommand(const std::vector<std::string>& args, const std::string& logPath) {
  const pid_t pid = SpawnProcess(args, logPath);
  int status = 0;
  // The id is checked first because waitpid with -1 would wait for any child, such as a running
  // test server.
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Turns the options into arguments, starts the script and reads the port from its log. If the fork
// fails or no port turns up in 20 seconds, m_Port stays 0 and Running() is false.
FtpTestServer::FtpTestServer(const FtpServerOptions& options) {
  const std::string logPath = m_LogFolder.Path("server.log");
  std::vector<std::string> args = {kPython,  kServerScript, "--root",     m_Root.Path(""),
                                   "--user", kUser,         "--password", kPassword};
  if (!options.certificate.empty()) {
    args.insert(args.end(), {"--cert", options.certificate, "--key", options.key});
  }
  for (const auto& [flag, value] :
       {std::pair{"--die-after", options.dieAfter}, std::pair{"--drop-after", options.dropAfter},
        std::pair{"--read-limit", options.readLimit}}) {
    // Zero means that the fault is not wanted, so its flag is left out altogether.
    if (value > 0) args.insert(args.end(), {flag, std::to_string(value)});
  }
  if (options.port > 0) args.insert(args.end(), {"--port", std::to_string(options.port)});
  if (options.refuseRename) args.emplace_back("--refuse-rename");
  if (options.refuseEpsv) args.emplace_back("--refuse-epsv");
  if (options.noRenameOver) args.emplace_back("--no-rename-over");
  m_Pid = SpawnProcess(args, logPath);
  if (m_Pid < 0) return;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // With no port asked for, the server picks one itself, and its log is the only place to learn
  // it. The log is read again every 20 ms.
  while (std::chrono::steady_clock::now() < deadline && m_Port == 0) {
    m_Port = PortInLog(ReadWholeFile(logPath));
    if (m_Port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool FtpTestServer::Exited() {
  if (m_Pid <= 0) return true;
  // The connection breaks a moment before the process has ended.
  if (!WaitForExit(m_Pid, std::chrono::seconds(10))) return false;
  // The process has been reaped, and the system may give its id to another one. Forgetting it
  // keeps the destructor from signalling a stranger.
  m_Pid = -1;
  return true;
}

FtpTestServer::~FtpTestServer() {
  if (m_Pid <= 0) return;
  ::kill(m_Pid, SIGTERM);
  // The server gets five seconds to end on SIGTERM, then it is killed and reaped. The temporary
  // folders are members and go only after this body, so the process has ended before its files
  // vanish.
  if (!WaitForExit(m_Pid, std::chrono::seconds(5))) {
    ::kill(m_Pid, SIGKILL);
    ::waitpid(m_Pid, nullptr, 0);
  }
}

std::string FtpTestServer::Address() const { return "127.0.0.1:" + std::to_string(m_Port); }

TestCertificate::TestCertificate(const std::string& subjectAltName, const TestCertificate* issuer) {
  const std::string log = m_Folder.Path("openssl.log");
  if (issuer == nullptr) {
    // One command makes the key, without a passphrase, and a certificate signed by that same key,
    // valid for two days.
    m_Made = RunCommand(
        {"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", KeyFile(), "-out", CertificateFile(), "-days", "2", "-subj",
         "/CN=wxMIV test server", "-addext", "subjectAltName=" + subjectAltName},
        log);
    return;
  }
  const std::string request = m_Folder.Path("request.pem");
  // The name goes into an extension file because `openssl x509 -req` does not by default take
  // extensions over from the request.
  const std::string extensions = m_Folder.Write("extensions.cnf", "subjectAltName=" + subjectAltName + "\n");
  // Each step needs the one before: a finished issuer, then a key with its request, then the
  // signature by the issuer's key. The second command overwrites the log of the first.
  m_Made = issuer->Made() &&
           RunCommand({"/usr/bin/openssl", "req", "-new", "-newkey", "ec", "-pkeyopt",
                       "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", KeyFile(), "-out", request,
                       "-subj", "/CN=wxMIV test inserter"},
                      log) &&
           RunCommand({"/usr/bin/openssl", "x509", "-req", "-in", request, "-CA", issuer->CertificateFile(),
                       "-CAkey", issuer->KeyFile(), "-set_serial", "2", "-days", "2", "-extfile", extensions,
                       "-out", CertificateFile()},
                      log);
}

std::string TestCertificate::PublicKeyFingerprint() const {
  const std::string output = m_Folder.Path("fingerprint.txt");
  // The key is taken out of the certificate and hashed in DER form, so the result identifies the
  // key and not the whole certificate.
  if (!RunCommand({"/bin/sh", "-c",
                   "/usr/bin/openssl x509 -in '" + CertificateFile() +
                       "' -pubkey -noout | /usr/bin/openssl pkey -pubin -outform der | /usr/bin/openssl dgst "
                       "-sha256 -c"},
                  output)) {
    return "";
  }
  // "SHA2-256(stdin)= ab:cd:..."
  std::string text = ReadWholeFile(output);
  // Only what follows "= " is kept, so the name that openssl gives the digest does not matter.
  // "SHA2-256(stdin)= ab:cd" becomes "AB:CD".
  const std::size_t at = text.find("= ");
  if (at == std::string::npos) return "";
  text = text.substr(at + 2);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

ClosedPort::ClosedPort() {
  m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The zeroed address asks for port 0, which lets the kernel choose a free one. getsockname then
  // tells which it was, and m_Port stays 0 if any step fails.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (m_Socket >= 0 && ::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    m_Port = ntohs(address.sin_port);
  }
}

ClosedPort::~ClosedPort() {
  if (m_Socket >= 0) ::close(m_Socket);
}

SilentPort::SilentPort() {
  // The base class has already bound the socket. Listening lets the kernel complete connections
  // that this program never accepts, and a failure to listen resets the port for the test's own
  // check.
  if (m_Socket >= 0 && ::listen(m_Socket, 4) != 0) m_Port = 0;
}
