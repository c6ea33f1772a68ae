// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/ftp_upload.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "page/diagnostics.h"
#include "publish/ftp_address.h"

namespace {

bool LibcurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlPtr = std::unique_ptr<CURL, CurlCleanup>;

bool ReadLocalFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Page files end their lines with CR LF, and libcurl sends each LF of an
// ASCII upload as CR LF: left alone, every line would arrive as CR CR LF.
std::string AsciiUploadText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

struct UploadSource {
  const std::string& text;
  std::size_t offset = 0;
};

std::size_t ReadUploadText(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto& source = *static_cast<UploadSource*>(data);
  const std::size_t length = std::min(size * count, source.text.size() - source.offset);
  std::memcpy(buffer, source.text.data() + source.offset, length);
  source.offset += length;
  return length;
}

bool StartsWithReply(const char* line, std::size_t length, const char* code) {
  return length >= 4 && std::memcmp(line, code, 3) == 0 && (line[3] == ' ' || line[3] == '-');
}

// libcurl hands every reply line of the server to the header function; 230
// (or 232) is the server accepting the login.
std::size_t WatchReply(char* line, std::size_t size, std::size_t count, void* data) {
  const std::size_t length = size * count;
  if (StartsWithReply(line, length, "230") || StartsWithReply(line, length, "232"))
    *static_cast<bool*>(data) = true;
  return length;
}

// A server's reply may quote what it was sent; the password stays out of
// every line all the same.
std::string WithoutPassword(std::string text, const std::string& password) {
  if (password.empty()) return text;
  for (std::size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + 3)) {
    text.replace(at, password.size(), "***");
  }
  return text;
}

// Stands for the platform's last error code of other FTP clients.
void WriteOutcomeLine(const FtpUploadResult& result) {
  Diag() << "y=" << result.curlCode << " " << result.errorText << " (reply " << result.replyCode << ")\n";
}

FtpUploadResult Failure(CURLcode code, const std::string& text) {
  FtpUploadResult result;
  result.curlCode = code;
  result.errorText = text;
  return result;
}

void SetOptions(CURL* curl, const FtpUpload& upload, const std::string& address,
                const FtpUploadLimits& limits) {
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_USERNAME, upload.username.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, upload.password.c_str());
  // A direct connection, whatever proxy the environment names.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  // Passive mode is libcurl's default (EPSV, then PASV).
  curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr);
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(limits.response.count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall.count()));
}

}  // namespace

FtpUploadResult UploadFileByFtp(const FtpUpload& upload, const FtpUploadLimits& limits) {
  CurlPtr curl(LibcurlReady() ? curl_easy_init() : nullptr);
  if (!curl) {
    Diag() << "[send] InternetOpen Failed\n";
    return Failure(CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
  }
  Diag() << "Connecting with ftp=" << upload.server << " user=" << upload.username << "\n";

  FtpServerAddress server;
  if (!ParseFtpServer(upload.server, server)) {
    const FtpUploadResult result = Failure(CURLE_URL_MALFORMAT, "Bad server name or port");
    WriteOutcomeLine(result);
    Diag() << "[send] InternetConnect Failed\n";
    return result;
  }
  std::string bytes;
  if (!ReadLocalFile(upload.localPath, bytes)) {
    const FtpUploadResult result =
        Failure(CURLE_READ_ERROR, "Cannot read the local file " + upload.localPath);
    WriteOutcomeLine(result);
    Diag() << "[send] FtpPutFile Failed\n";
    return result;
  }

  const std::string text = AsciiUploadText(bytes);
  UploadSource source{text};
  const std::string address = FtpAddress(server, upload.remoteName);
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool loggedIn = false;
  SetOptions(curl.get(), upload, address, limits);
  curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &ReadUploadText);
  curl_easy_setopt(curl.get(), CURLOPT_READDATA, &source);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &WatchReply);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &loggedIn);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);

  const CURLcode code = curl_easy_perform(curl.get());
  FtpUploadResult result;
  result.curlCode = code;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.replyCode);
  result.loggedIn = loggedIn || code == CURLE_OK;
  result.errorText =
      WithoutPassword(errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code), upload.password);
  WriteOutcomeLine(result);
  if (!result.loggedIn) {
    Diag() << "[send] InternetConnect Failed\n";
    return result;
  }

  std::this_thread::sleep_for(limits.pauseAfterTransfer);
  curl.reset();  // logs out and closes the connection
  if (code != CURLE_OK) {
    Diag() << "[send] FtpPutFile Failed\n";
    return result;
  }
  result.code = 0;
  return result;
}

int send(const std::string& server, const std::string& username, const std::string& password,
         const std::string& localPath, const std::string& remoteName) {
  return UploadFileByFtp({server, username, password, localPath, remoteName}).code;
}
