// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/remote_address.h"

#include <gtest/gtest.h>

#include "publish/ftp_server_trust.h"

namespace {

// Checks the functions that turn a server setting and a remote file name into addresses and
// command arguments. ParseServerSetting splits host and port, and the address functions join such
// a ServerAddress with a percent-encoded path. Tables pair each input with its exact result, and
// nothing here connects to a server.
TEST(RemoteAddress, ServerSettings) {
  struct Case {
    const char* server;
    const char* host;
    int port;
  };
  // Port 2200 in a row means the default was used. "::1" has several colons and no brackets, so it
  // is read as a bare IPv6 address and gets brackets, not split at its last colon.
  const Case cases[] = {
      {"inserter.example.org", "inserter.example.org", 2200},
      {"inserter.example.org:2121", "inserter.example.org", 2121},
      {"10.0.0.7:65535", "10.0.0.7", 65535},
      {"[::1]:2121", "[::1]", 2121},
      {"[fe80::1]", "[fe80::1]", 2200},
      {"::1", "[::1]", 2200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    ServerAddress address;
    ASSERT_TRUE(ParseServerSetting(c.server, 2200, address));
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  }
}

TEST(RemoteAddress, ServerSettingsThatCannotBeUsed) {
  // Ports 0 and 65536 lie just outside the valid range. "+21" and "21x" would pass a lenient
  // number conversion, so only digits may be accepted.
  for (const char* server : {"", ":21", "host:", "host:0", "host:65536", "host:21x", "host:+21", "user@host",
                             "host/pages", "two words", "host:21:22", "[::1", "[::1]x", "[]:21", "[host]"}) {
    SCOPED_TRACE(server);
    ServerAddress address;
    address.host = "unchanged";
    EXPECT_FALSE(ParseServerSetting(server, kDefaultFtpPort, address));
    EXPECT_EQ(address.host, "unchanged");
  }
}

TEST(RemoteAddress, RemoteNamesBecomePaths) {
  struct Case {
    const char* remoteName;
    const char* ftpPath;
    const char* sftpPath;  // after "sftp://host:port/"
  };
  // An FTP path starts at the login folder, so a leading slash is written as %2F to reach the
  // root; SFTP paths start at the root and need ~/ for the home folder. A percent sign is itself
  // encoded: a%2Fb becomes a%252Fb. The semicolon is encoded because ";type=i" at the end of an
  // FTP address would select a transfer type.
  const Case cases[] = {
      {"P100.tti", "P100.tti", "~/P100.tti"},
      {"pages/P100.tti", "pages/P100.tti", "~/pages/P100.tti"},
      {"/pages/P100.tti", "%2Fpages/P100.tti", "pages/P100.tti"},
      {"/P100.tti", "%2FP100.tti", "P100.tti"},
      {"my pages/P100;type=i.tti", "my%20pages/P100%3Btype%3Di.tti", "~/my%20pages/P100%3Btype%3Di.tti"},
      {"a%2Fb?#.tti", "a%252Fb%3F%23.tti", "~/a%252Fb%3F%23.tti"},
      {"p\xc3\xa4ges/", "p%C3%A4ges/", "~/p%C3%A4ges/"},
  };
  const ServerAddress server{"[::1]", 2121};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remoteName);
    EXPECT_EQ(FtpAddressPath(c.remoteName), c.ftpPath);
    EXPECT_EQ(SftpAddress(server, c.remoteName), std::string("sftp://[::1]:2121/") + c.sftpPath);
  }
  EXPECT_EQ(FtpAddress(server, "/pages/P100.tti"), "ftp://[::1]:2121/%2Fpages/P100.tti");
  EXPECT_EQ(FtpFolderAddress(server, "/pages/P100.tti"), "ftp://[::1]:2121/%2Fpages/");
  EXPECT_EQ(FtpFolderAddress(server, "P100.tti"), "ftp://[::1]:2121/");
}

TEST(RemoteAddress, NamesForTheServersCommands) {
  EXPECT_EQ(TemporaryRemoteName("pages/P100.tti"), "pages/P100.tti.part");
  EXPECT_EQ(RemoteFileName("pages/P100.tti"), "P100.tti");
  EXPECT_EQ(RemoteFileName("P100.tti"), "P100.tti");
  // Without the C++ escapes, P"1\.tti becomes P\"1\\.tti, with quotes around the whole path for
  // its space.
  EXPECT_EQ(SftpCommandPath("my pages/P\"1\\.tti"), "\"my pages/P\\\"1\\\\.tti\"");
  for (const char* name : {"P100.tti", "/pages/P 100.tti", "p\xc3\xa4ge.tti"}) {
    EXPECT_TRUE(IsSendableRemoteName(name)) << name;
  }
  // A line break would end the FTP command and send the rest as another one, here DELE. "pages/"
  // names no file.
  for (const char* name : {"", "pages/", "P100.tti\r\nDELE x", "P\t.tti", "P\x7f"}) {
    EXPECT_FALSE(IsSendableRemoteName(name)) << name;
  }
}

// The answers kept for a server are found again however the server is
// written: the case of its name and the default port make no other server.
TEST(RemoteAddress, EachServerHasOneRecordOfAnswers) {
  struct Case {
    const char* server;
    const char* record;
  };
  const Case cases[] = {
      {"Inserter.Example.org", "inserter.example.org_21"},
      {"inserter.example.org:21", "inserter.example.org_21"},
      {"inserter.example.org:2121", "inserter.example.org_2121"},
      {"in_serter", "in%5fserter_21"},
      {"[::1]:2121", "%5b%3a%3a1%5d_2121"},
      {"::1", "%5b%3a%3a1%5d_21"},
      {"t\xc3\xa9l\xc3\xa9texte.example.org", "t%c3%a9l%c3%a9texte.example.org_21"},
      {"", ""},
      {"user@inserter", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerRecordName(c.server), c.record) << c.server;
}

}  // namespace
