// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/ftp_address.h"

#include <gtest/gtest.h>

namespace {

// Parses each setting into a fresh address and compares both parts. A setting without a port
// yields 21, the standard FTP port, and a bare IPv6 address comes back in brackets: "::1" gives
// host "[::1]" and port 21.
TEST(FtpAddress, ServerSettings) {
  struct Case {
    const char* server;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"inserter.example.org", "inserter.example.org", 21},
      {"inserter.example.org:2121", "inserter.example.org", 2121},
      {"10.0.0.7:65535", "10.0.0.7", 65535},
      {"[::1]:2121", "[::1]", 2121},
      {"[fe80::1]", "[fe80::1]", 21},
      {"::1", "[::1]", 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    FtpServerAddress address;
    ASSERT_TRUE(ParseFtpServer(c.server, address));
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  }
}

TEST(FtpAddress, ServerSettingsThatCannotBeUsed) {
  for (const char* server : {"", ":21", "host:", "host:0", "host:65536", "host:21x", "host:+21", "user@host",
                             "host/pages", "two words", "host:21:22", "[::1", "[::1]x", "[]:21", "[host]"}) {
    SCOPED_TRACE(server);
    FtpServerAddress address;
    // A marker value: a refused setting must leave the caller's host as it was, not half
    // overwritten.
    address.host = "unchanged";
    EXPECT_FALSE(ParseFtpServer(server, address));
    EXPECT_EQ(address.host, "unchanged");
  }
}

// In an FTP URL the slash after the host only separates, so a leading slash of the remote name has
// to travel as %2F to mean the root. A percent sign is escaped too: "a%2Fb" becomes "a%252Fb" and
// stays a literal name.
TEST(FtpAddress, RemoteNamesBecomePaths) {
  struct Case {
    const char* remoteName;
    const char* path;
  };
  const Case cases[] = {
      {"P100.tti", "P100.tti"},
      {"pages/P100.tti", "pages/P100.tti"},
      {"/pages/P100.tti", "%2Fpages/P100.tti"},
      {"/P100.tti", "%2FP100.tti"},
      {"my pages/P100;type=i.tti", "my%20pages/P100%3Btype%3Di.tti"},
      {"a%2Fb?#.tti", "a%252Fb%3F%23.tti"},
      {"p\xc3\xa4ges/", "p%C3%A4ges/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FtpAddressPath(c.remoteName), c.path) << c.remoteName;
  }
  EXPECT_EQ(FtpAddress({"[::1]", 2121}, "/pages/P100.tti"), "ftp://[::1]:2121/%2Fpages/P100.tti");
}

}  // namespace
