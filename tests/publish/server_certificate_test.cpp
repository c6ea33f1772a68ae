// SPDX-License-Identifier: GPL-3.0-or-later
// The fingerprint of a certificate's public key, against openssl's own, and
// the reading of certificates cut short or spoilt.
#include "publish/server_certificate.h"

#include <gtest/gtest.h>

#include <string>

#include "diag_capture.h"
#include "ftp_test_server.h"

namespace {

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    text += kAlphabet[value >> 18 & 63];
    text += kAlphabet[value >> 12 & 63];
    text += i + 1 < bytes.size() ? kAlphabet[value >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[value & 63] : '=';
    if (text.size() % 65 == 64) text += '\n';
  }
  return text;
}

std::string Pem(const std::string& der) {
  return "-----BEGIN CERTIFICATE-----\n" + Base64(der) + "\n-----END CERTIFICATE-----\n";
}

// The certificate as DER, written by openssl.
std::string Der(const std::string& certificateFile, const TempFolder& folder) {
  const std::string der = folder.Path("cert.der");
  if (!RunCommand({"/usr/bin/openssl", "x509", "-in", certificateFile, "-outform", "der", "-out", der},
                  folder.Path("openssl.log"))) {
    return "";
  }
  return ReadWholeFile(der);
}

// Certificates of each shape: self-signed (version 3, with extensions), one
// of a private authority, an RSA key, and version 1, which has no version
// field before its serial number.
class CertificateShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_SelfSigned.Made() && m_Issued.Made());
    const std::string key = m_Folder.Path("rsa.key");
    ASSERT_TRUE(RunCommand({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                            key, "-out", m_Folder.Path("rsa.pem"), "-days", "2", "-subj", "/CN=wxMIV rsa"},
                           m_Folder.Path("rsa.log")));
    ASSERT_TRUE(RunCommand({"/usr/bin/openssl", "req", "-new", "-key", key, "-out", m_Folder.Path("v1.csr"),
                            "-subj", "/CN=wxMIV v1"},
                           m_Folder.Path("v1.log")));
    ASSERT_TRUE(RunCommand({"/usr/bin/openssl", "x509", "-req", "-in", m_Folder.Path("v1.csr"), "-signkey",
                            key, "-days", "2", "-out", m_Folder.Path("v1.pem")},
                           m_Folder.Path("v1.log")));
  }
  std::vector<std::string> Files() const {
    return {m_SelfSigned.CertificateFile(), m_Issued.CertificateFile(), m_Folder.Path("rsa.pem"),
            m_Folder.Path("v1.pem")};
  }
  // openssl's fingerprint of any certificate file.
  std::string OpensslFingerprint(const std::string& file) const {
    const std::string output = m_Folder.Path("fingerprint.txt");
    RunCommand({"/bin/sh", "-c",
                "/usr/bin/openssl x509 -in '" + file +
                    "' -pubkey -noout | /usr/bin/openssl pkey -pubin -outform der | /usr/bin/openssl dgst "
                    "-sha256 -binary | /usr/bin/base64"},
               output);
    std::string text = ReadWholeFile(output);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return "sha256//" + text;
  }

  TempFolder m_Folder;
  TestCertificate m_SelfSigned{"IP:127.0.0.1"};
  TestCertificate m_Issued{"DNS:inserter.example.org", &m_SelfSigned};
};

TEST_F(CertificateShapes, TheFingerprintIsOpensslsAndPinsTheSameKey) {
  for (const std::string& file : Files()) {
    SCOPED_TRACE(file);
    std::string fingerprint;
    ASSERT_TRUE(PublicKeyFingerprint(ReadWholeFile(file), fingerprint));
    EXPECT_EQ(fingerprint.size(), 95u);
    EXPECT_EQ(PinnedKeyOption(fingerprint), OpensslFingerprint(file));
  }
  std::string fingerprint;
  ASSERT_TRUE(PublicKeyFingerprint(ReadWholeFile(m_SelfSigned.CertificateFile()), fingerprint));
  EXPECT_EQ(fingerprint, m_SelfSigned.PublicKeyFingerprint());
  // The first certificate of a chain is the one read.
  std::string ofChain;
  ASSERT_TRUE(PublicKeyFingerprint(
      ReadWholeFile(m_Issued.CertificateFile()) + ReadWholeFile(m_SelfSigned.CertificateFile()), ofChain));
  EXPECT_EQ(ofChain, m_Issued.PublicKeyFingerprint());
}

// Every length of a certificate cut short, and spoilt lengths, give no
// fingerprint, and nothing is read past the end.
TEST_F(CertificateShapes, CertificatesCutShortOrSpoiltGiveNoFingerprint) {
  for (const std::string& file : Files()) {
    SCOPED_TRACE(file);
    const std::string der = Der(file, m_Folder);
    ASSERT_GT(der.size(), 100u);
    std::string fingerprint = "untouched";
    for (std::size_t length = 0; length < der.size(); ++length) {
      ASSERT_FALSE(PublicKeyFingerprint(Pem(der.substr(0, length)), fingerprint)) << length;
    }
    EXPECT_EQ(fingerprint, "untouched");
    // The outer length as five bytes, as indefinite, and as too long.
    for (const std::string& head : {std::string("\x30\x85\x01\x00\x00\x00\x00", 7),
                                    std::string("\x30\x80", 2), std::string("\x30\x84\x7f\xff\xff\xff", 6)}) {
      const std::size_t headerLength = static_cast<unsigned char>(der[1]) > 0x80 ? 2 + (der[1] & 0x7F) : 2;
      EXPECT_FALSE(PublicKeyFingerprint(Pem(head + der.substr(headerLength)), fingerprint));
    }
  }
  const std::string der = Der(m_SelfSigned.CertificateFile(), m_Folder);
  std::string fingerprint;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no certificate", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"},
      {"no end", "-----BEGIN CERTIFICATE-----\n" + Base64(der)},
      {"not base64", "-----BEGIN CERTIFICATE-----\n" + Base64(der) + "*\n-----END CERTIFICATE-----\n"},
      {"empty", "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n"},
      {"a DER integer alone", Pem(std::string("\x02\x01\x05", 3))},
      {"nothing", ""},
  };
  for (const auto& c : cases) EXPECT_FALSE(PublicKeyFingerprint(c.text, fingerprint)) << c.what;
}

TEST(PinnedKeyOption, TakesOnlyAFingerprintAsItIsShown) {
  const std::string zeros =
      "00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00";
  EXPECT_EQ(PinnedKeyOption(zeros), UnmatchablePinnedKeyOption());
  EXPECT_EQ(UnmatchablePinnedKeyOption(), "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  const std::string ff =
      "FF:ff:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF:FF";
  EXPECT_EQ(PinnedKeyOption(ff), "sha256//" + std::string(42, '/') + "8=");
  for (const std::string& spoilt : {std::string(), zeros.substr(1), zeros + ":00", "G" + zeros.substr(1),
                                    zeros.substr(0, 2) + "-" + zeros.substr(3), std::string(95, ':')}) {
    EXPECT_EQ(PinnedKeyOption(spoilt), "") << spoilt;
  }
}

}  // namespace
