// SPDX-License-Identifier: GPL-3.0-or-later
// Publish settings and Publish in the window: the dialog, the configuration
// file in the test's HOME, the keyring of the session (gnome-keyring started
// by with_test_keyring.sh, or none), uploads to pyftpdlib on 127.0.0.1 and
// into a local folder, with the window answering while they run.
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/fileconf.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command_ids.h"
#include "page/ttx_page.h"
#include "publish/credential_store.h"
#include "publish/ftp_server_trust.h"
#include "publish/ftp_test_server.h"
#include "publish/keyring_test_support.h"
#include "publish/publish_settings.h"
#include "publish_progress_dialog.h"
#include "publish_setup_dialog.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

std::string ConfigFilePath() { return wxFileConfig::GetLocalFileName("wxMIV").utf8_string(); }

std::string StoredPassword() {
  StoredLogin login;
  return SecretServiceStore(kPatientLimit).Load(kFtpPasswordService, login) == CredentialLookup::kFound
             ? std::string(login.password.View())
             : std::string("(none)");
}

class PublishWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Every test starts as a first run: no configuration file, no keyring entry.
    std::filesystem::remove(ConfigFilePath());
    if (InKeyringSession("unlocked")) {
      ASSERT_TRUE(SecretServiceStore(kPatientLimit).Clear(kFtpPasswordService));
    }
  }

  // Runs Publish settings... with `answer` in place of the person at the
  // dialog, and returns the message boxes shown after it.
  std::vector<AskedMessage> EditSettings(const std::function<int(PublishSetupDialog&)>& answer,
                                         ScriptedPrompts* outer = nullptr) {
    // A ScriptedPrompts answers from its construction on: only one may exist.
    std::optional<ScriptedPrompts> local;
    if (outer == nullptr) local.emplace();
    ScriptedPrompts& prompts = outer != nullptr ? *outer : *local;
    prompts.dialogAnswers.push_front([&](wxDialog& dialog) {
      auto* setup = dynamic_cast<PublishSetupDialog*>(&dialog);
      EXPECT_NE(setup, nullptr);
      return setup != nullptr ? answer(*setup) : wxID_CANCEL;
    });
    prompts.messageAnswers.push_back(wxOK);
    Command(Ids().publishSettings);
    EXPECT_GE(prompts.dialogsShown, 1);
    return prompts.messages;
  }
  // Types the four settings into the dialog and presses OK.
  std::vector<AskedMessage> EnterSettings(const PublishSettings& s) {
    return EditSettings([&](PublishSetupDialog& dialog) {
      dialog.TextCtrlFtpServer->SetValue(wxString::FromUTF8(s.server));
      dialog.TextCtrlUsername->SetValue(wxString::FromUTF8(s.username));
      dialog.TextCtrlFtpPassword->SetValue(wxString::FromUTF8(s.password.c_str()));
      dialog.TextCtrlFtpRemote->SetValue(wxString::FromUTF8(s.remote));
      dialog.TextCtrlCaFile->SetValue(wxString::FromUTF8(s.caFile));
      return wxID_OK;
    });
  }
  // Publishes and lets the window run until the publish has ended.
  void PublishAndWait() {
    Command(Ids().publish);
    for (int i = 0; i < 3000 && frame->IsPublishing(); ++i) Pump(10);
    ASSERT_FALSE(frame->IsPublishing());
    Pump(10);
  }
  const PublishSettings& FrameSettings() const { return frame->GetPublishSettings(); }
  std::string StatusText() const { return frame->GetStatusBar()->GetStatusText().utf8_string(); }
};

// The four texts; the method is checked where a test chooses one.
void ExpectSettings(const PublishSettings& actual, const PublishSettings& expected) {
  EXPECT_EQ(actual.server, expected.server);
  EXPECT_EQ(actual.username, expected.username);
  EXPECT_EQ(actual.password, expected.password);
  EXPECT_EQ(actual.remote, expected.remote);
}

// The controls keep the design's order, each is big enough for its text and
// none covers another or reaches past the client area, whatever the font.
void ExpectReadableLayout(PublishSetupDialog& dialog) {
  const wxSize client = dialog.GetClientSize();
  EXPECT_GE(client.x, 289);
  EXPECT_NEAR(client.y * 289.0 / client.x, 322, 2);  // the design's proportions
  std::vector<wxRect> placed;
  for (wxWindow* child : dialog.GetChildren()) {
    const wxRect rect = child->GetRect();
    EXPECT_TRUE(wxRect(client).Contains(rect)) << child->GetName();
    EXPECT_GE(rect.height, child->GetBestSize().y) << child->GetName();
    if (dynamic_cast<wxStaticText*>(child) != nullptr) {
      EXPECT_GE(rect.width, child->GetBestSize().x) << child->GetName();
    }
    for (const wxRect& other : placed) EXPECT_FALSE(rect.Intersects(other)) << child->GetName();
    placed.push_back(rect);
  }
  EXPECT_EQ(placed.size(), 16u);
  EXPECT_LT(dialog.Choice1->GetRect().y, dialog.TextCtrlFtpServer->GetRect().y);
  EXPECT_LT(dialog.TextCtrlFtpServer->GetRect().y, dialog.TextCtrlUsername->GetRect().y);
  EXPECT_LT(dialog.TextCtrlFtpPassword->GetRect().y, dialog.TextCtrlFtpRemote->GetRect().y);
  EXPECT_LT(dialog.TextCtrlFtpRemote->GetRect().GetBottom(), dialog.FindWindow(wxID_OK)->GetRect().y);
}

const PublishSettings kSettings{"ftp.example.org:2121", "inserter", "p4ss-W0rd", "/pages/"};

// --- With a keyring on the session bus ------------------------------------

using PublishKeyringTest = PublishWindowTest;

// Selects the method at `index` as the user does, with the choice's event.
void ChooseMethod(PublishSetupDialog& dialog, int index) {
  dialog.Choice1->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, dialog.Choice1->GetId());
  event.SetInt(index);
  event.SetEventObject(dialog.Choice1);
  dialog.Choice1->GetEventHandler()->ProcessEvent(event);
}

TEST_F(PublishKeyringTest, SettingsGoToTheConfigurationAndThePasswordToTheKeyring) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  OpenBlank();
  ExpectSettings(FrameSettings(), {});

  const std::vector<AskedMessage> messages = EditSettings([&](PublishSetupDialog& dialog) {
    // A first run shows four empty fields, not the placeholders, and FTP.
    EXPECT_EQ(dialog.GetParent(), frame);
    EXPECT_EQ(dialog.GetId(), 1001);
    EXPECT_EQ(dialog.GetName(), "id");
    ExpectReadableLayout(dialog);
    EXPECT_EQ(dialog.TextCtrlFtpServer->GetValue(), "");
    EXPECT_EQ(dialog.TextCtrlUsername->GetValue(), "");
    EXPECT_EQ(dialog.TextCtrlFtpPassword->GetValue(), "");
    EXPECT_EQ(dialog.TextCtrlFtpRemote->GetValue(), "");
    EXPECT_TRUE(dialog.TextCtrlFtpPassword->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(dialog.Choice1->GetStringSelection(), "FTP");
    EXPECT_EQ(dialog.Choice1->GetCount(), 8u);
    EXPECT_EQ(dialog.Choice1->GetString(1), "SFTP");
    EXPECT_EQ(dialog.Choice1->GetString(3), "RAVO ");
    EXPECT_FALSE(dialog.ButtonChooseFolder->IsShown());
    EXPECT_FALSE(dialog.StaticTextNote->IsShown());
    dialog.TextCtrlFtpServer->SetValue(wxString::FromUTF8(kSettings.server));
    dialog.TextCtrlUsername->SetValue(wxString::FromUTF8(kSettings.username));
    dialog.TextCtrlFtpPassword->SetValue(wxString::FromUTF8(kSettings.password.c_str()));
    dialog.TextCtrlFtpRemote->SetValue(wxString::FromUTF8(kSettings.remote));
    ChooseMethod(dialog, 1);
    return wxID_OK;
  });
  ExpectSettings(FrameSettings(), kSettings);
  EXPECT_EQ(FrameSettings().method, PublishMethod::kSftp);
  // The typed password went into the buffer that core dumps leave out.
  EXPECT_TRUE(FrameSettings().password.LeftOutOfCoreDumps());
  // The keyring kept the password: nothing to tell.
  EXPECT_TRUE(messages.empty());

  const std::string config = ReadWholeFile(ConfigFilePath());
  EXPECT_NE(config.find("Server=ftp.example.org:2121"), std::string::npos) << config;
  EXPECT_NE(config.find("Username=inserter"), std::string::npos) << config;
  EXPECT_NE(config.find("Remote=/pages/"), std::string::npos) << config;
  EXPECT_EQ(config.find("Password"), std::string::npos) << config;
  EXPECT_EQ(config.find(kSettings.password.View()), std::string::npos) << config;
  EXPECT_NE(config.find("Method=sftp"), std::string::npos) << config;
  EXPECT_EQ(StoredPassword(), kSettings.password);

  // The next window starts with them, and its dialog shows the method chosen.
  Open("PN,10000\n");
  ExpectSettings(FrameSettings(), kSettings);
  EditSettings([&](PublishSetupDialog& dialog) {
    EXPECT_EQ(dialog.Choice1->GetStringSelection(), "SFTP");
    EXPECT_EQ(dialog.TextCtrlFtpPassword->GetValue().utf8_string(), kSettings.password);
    return wxID_CANCEL;
  });
}

// Texts beyond ASCII, typed into the dialog, reach the keyring and, through
// the configuration file, the next window's dialog as they were typed.
TEST_F(PublishKeyringTest, SettingsBeyondAsciiComeBackAsTyped) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  OpenBlank();
  const PublishSettings typed{"télétexte.example.org", "rédaction", "pässwörd-£", "/pages/año/"};
  EXPECT_TRUE(EnterSettings(typed).empty());
  ExpectSettings(FrameSettings(), typed);
  EXPECT_EQ(StoredPassword(), typed.password);

  Open("PN,10000\n");
  ExpectSettings(FrameSettings(), typed);
  EditSettings([&](PublishSetupDialog& dialog) {
    EXPECT_EQ(dialog.TextCtrlFtpServer->GetValue(), wxString::FromUTF8(typed.server));
    EXPECT_EQ(dialog.TextCtrlUsername->GetValue(), wxString::FromUTF8(typed.username));
    EXPECT_EQ(dialog.TextCtrlFtpPassword->GetValue(), wxString::FromUTF8(typed.password.c_str()));
    EXPECT_EQ(dialog.TextCtrlFtpRemote->GetValue(), wxString::FromUTF8(typed.remote));
    return wxID_CANCEL;
  });
}

TEST_F(PublishKeyringTest, APasswordOfAnOlderConfigurationMovesToTheKeyring) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  {
    std::ofstream old(ConfigFilePath());
    old << "[wxmiv/FTP]\nServer=old.example.org\nUsername=olduser\nPassword=old-secret\nRemote=pages/\n";
  }
  OpenBlank();
  ExpectSettings(FrameSettings(), {"old.example.org", "olduser", "old-secret", "pages/"});
  EditSettings([](PublishSetupDialog& dialog) {
    EXPECT_EQ(dialog.TextCtrlFtpPassword->GetValue(), "old-secret");
    return wxID_OK;
  });
  EXPECT_EQ(StoredPassword(), "old-secret");
  const std::string config = ReadWholeFile(ConfigFilePath());
  EXPECT_EQ(config.find("Password"), std::string::npos) << config;
  EXPECT_EQ(config.find("old-secret"), std::string::npos) << config;
  EXPECT_NE(config.find("Server=old.example.org"), std::string::npos) << config;
}

TEST_F(PublishKeyringTest, CancelLeavesTheSettingsAndTheStoresAsTheyWere) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  OpenBlank();
  EnterSettings(kSettings);
  const std::string config = ReadWholeFile(ConfigFilePath());
  EditSettings([](PublishSetupDialog& dialog) {
    dialog.TextCtrlFtpServer->SetValue("changed.example.org");
    dialog.TextCtrlFtpPassword->SetValue("changed");
    return wxID_CANCEL;
  });
  ExpectSettings(FrameSettings(), kSettings);
  EXPECT_EQ(ReadWholeFile(ConfigFilePath()), config);
  EXPECT_EQ(StoredPassword(), kSettings.password);
}

// The dialog shown for real, modally, and its OK button clicked with the
// pointer. A watchdog cancels it should the click never arrive.
TEST_F(PublishKeyringTest, TheRealDialogIsModalAndOkAccepts) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  OpenBlank();
  bool sawModalDialog = false;
  bool clicked = false;
  wxTimer poll;
  wxTimer watchdog;
  poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* dialog = dynamic_cast<PublishSetupDialog*>(wxWindow::FindWindowByName("id", frame));
    if (dialog == nullptr || !dialog->IsModal() || !dialog->IsShownOnScreen() || clicked) return;
    sawModalDialog = true;
    dialog->TextCtrlFtpServer->SetValue("typed.example.org");
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    if (ok == nullptr) return;
    clicked = true;
    wxUIActionSimulator sim;
    sim.MouseMove(ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
    sim.MouseClick();
  });
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (auto* dialog = dynamic_cast<wxDialog*>(wxWindow::FindWindowByName("id", frame))) {
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    }
  });
  poll.Start(100);
  watchdog.StartOnce(10000);
  UserPrompts* scripted = SetPrompts(nullptr);  // the toolkit's own ShowModal
  Command(Ids().publishSettings);
  SetPrompts(scripted);
  poll.Stop();
  watchdog.Stop();
  EXPECT_TRUE(sawModalDialog);
  EXPECT_EQ(FrameSettings().server, "typed.example.org");
  EXPECT_NE(ReadWholeFile(ConfigFilePath()).find("Server=typed.example.org"), std::string::npos);
}

// --- Without a keyring that answers -----------------------------------------

using PublishWithoutKeyringTest = PublishWindowTest;

TEST_F(PublishWithoutKeyringTest, ThePasswordStaysInTheWindowOnlyAndTheUserIsTold) {
  if (InKeyringSession("unlocked")) GTEST_SKIP() << "runs where no keyring answers";
  OpenBlank();
  const std::vector<AskedMessage> messages = EnterSettings(kSettings);
  if (StoredPassword() != "(none)") GTEST_SKIP() << "a keyring answered after all";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Password not saved");
  EXPECT_NE(messages[0].message.find("kept only until this window is closed"), std::string::npos);
  EXPECT_EQ(messages[0].message.find(kSettings.password.View()), std::string::npos);
  // Where it is kept instead.
  EXPECT_NE(messages[0].message.find("This window keeps it instead, in its own memory"), std::string::npos)
      << messages[0].message;
  EXPECT_TRUE(FrameSettings().password.LeftOutOfCoreDumps());
  // Without a password there is nothing to lose, and nothing to tell; and
  // once told, the user is not told again on every OK.
  EXPECT_TRUE(EnterSettings({kSettings.server, kSettings.username, "", kSettings.remote}).empty());
  EXPECT_TRUE(EnterSettings(kSettings).empty());
  EXPECT_TRUE(EnterSettings({kSettings.server, kSettings.username, "an-0ther", kSettings.remote}).empty());
  EnterSettings(kSettings);
  // The window keeps it for the next Publish; the file never gets it.
  ExpectSettings(FrameSettings(), kSettings);
  const std::string config = ReadWholeFile(ConfigFilePath());
  EXPECT_NE(config.find("Server=ftp.example.org:2121"), std::string::npos) << config;
  EXPECT_EQ(config.find(kSettings.password.View()), std::string::npos) << config;
  Open("PN,10000\n");
  ExpectSettings(FrameSettings(), {kSettings.server, kSettings.username, "", kSettings.remote});
}

using PublishLockedKeyringTest = PublishWindowTest;

TEST_F(PublishLockedKeyringTest, ALockedKeyringNeverHoldsTheWindow) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  ASSERT_TRUE(LockDefaultKeyring());
  OpenBlank();
  const auto start = std::chrono::steady_clock::now();
  const std::vector<AskedMessage> messages = EnterSettings(kSettings);
  // The keyring's time limit, not a person at an unlock prompt, ends the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // The user learns that the password was not kept.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Password not saved");
  ExpectSettings(FrameSettings(), kSettings);
  EXPECT_EQ(ReadWholeFile(ConfigFilePath()).find(kSettings.password.View()), std::string::npos);
  Open("PN,10000\n");
  EXPECT_EQ(FrameSettings().password, "");
}

TEST_F(PublishWithoutKeyringTest, TheConfigurationFileIsMadeWithItsFolder) {
  TempFolder parent;
  const std::string home = parent.Path("new/home");
  const std::string previousHome = std::getenv("HOME");
  ::setenv("HOME", home.c_str(), 1);
  OpenBlank();
  EnterSettings(kSettings);
  Close();
  ::setenv("HOME", previousHome.c_str(), 1);
  const std::string config = ReadWholeFile(home + "/.wxMIV");
  EXPECT_NE(config.find("Server=ftp.example.org:2121"), std::string::npos) << config;
  EXPECT_NE(config.find("Remote=/pages/"), std::string::npos) << config;
}

// --- Publishing to a real FTP server ----------------------------------------

class PublishFtpTest : public PublishWindowTest {
 protected:
  explicit PublishFtpTest(const FtpServerOptions& options = {}) : server(options) {}
  void SetUp() override {
    PublishWindowTest::SetUp();
    ASSERT_TRUE(server.Running()) << server.Log();
    ASSERT_EQ(::mkdir(server.ServedPath("pages").c_str(), 0755), 0);
  }
  FtpTestServer server;
};

const char* const kSavedPage = "PN,10000\r\nDE,as saved\r\nOL,1,Published row\r\n";

TEST_F(PublishFtpTest, TheFileAsSavedGoesToTheRemoteFolder) {
  const struct {
    const char* remote;
    const char* served;  // where the file lands in the login folder
  } cases[] = {
      {"pages/", "pages/P100.tti"},
      {"/pages/", "pages/P100.tti"},  // from the server's root, here the login folder
      {"", "P100.tti"},
  };
  for (const auto& c : cases) {
    const bool first = &c == &cases[0];
    Open(kSavedPage, "P100.tti");
    EnterSettings({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, c.remote});
    Type("unsaved edit");
    ScriptedPrompts prompts;
    // The unsaved edit is told of, and the file as saved goes. The test's
    // server offers no TLS: the first publish asks whether the login may go
    // in clear, and the answer is kept for the server.
    prompts.messageAnswers = {wxNO, wxYES};
    DiagCapture diag;
    PublishAndWait();
    ASSERT_EQ(prompts.messages.size(), first ? 2u : 1u) << c.remote;
    EXPECT_EQ(prompts.messages[0].caption, "Please confirm");
    EXPECT_NE(prompts.messages[0].message.find("changes that are not saved"), std::string::npos);
    if (first) {
      EXPECT_EQ(prompts.messages[1].caption, "Publish without encryption?");
    }
    // The test's server offers no TLS, and the user is told so.
    EXPECT_EQ(StatusText(), "FTP Finished OK, not encrypted: the server offers no TLS") << c.remote << "\n"
                                                                                        << diag.Text();
    // The window's next idle times leave it there; once something else
    // takes the status bar, the status line comes back.
    Idle();
    EXPECT_EQ(StatusText().substr(0, 15), "FTP Finished OK");
    frame->GetStatusBar()->SetStatusText("menu help");
    Idle();
    EXPECT_EQ(StatusText().substr(0, 7), "* P1/1,");
    // Byte for byte, as saved.
    EXPECT_EQ(ReadWholeFile(server.ServedPath(c.served)), kSavedPage) << c.remote;
    // The worker's diagnostic lines reach the window's stream at the end.
    EXPECT_TRUE(diag.Contains("Connecting with ftp=" + server.Address() + " user=wxmiv\n")) << diag.Text();
    EXPECT_FALSE(diag.Contains(FtpTestServer::kPassword)) << diag.Text();
    std::filesystem::remove(server.ServedPath(c.served));
  }
}

TEST_F(PublishFtpTest, ARefusedLoginSaysWhyPublishFailed) {
  Open(kSavedPage, "P100.tti");
  EnterSettings({server.Address(), FtpTestServer::kUser, "wrong-password", "pages/"});
  ScriptedPrompts prompts;
  // The login may go in clear; the server refuses it.
  prompts.messageAnswers = {wxYES, wxOK};
  DiagCapture diag;
  PublishAndWait();
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].caption, "Publish without encryption?");
  prompts.messages.erase(prompts.messages.begin());
  const std::string& message = prompts.messages[0].message;
  EXPECT_EQ(message.substr(0, 16), "Publish failed\n\n") << message;
  EXPECT_NE(message.find("The server refused the user name or password."), std::string::npos) << message;
  EXPECT_NE(message.find("The server said: 530 "), std::string::npos) << message;
  EXPECT_EQ(message.find("wrong-password"), std::string::npos) << message;
  EXPECT_EQ(prompts.messages[0].caption, "Page not sent");
  EXPECT_EQ(prompts.messages[0].style, wxOK | wxCENTRE);
  EXPECT_EQ(StatusText().find("Finished OK"), std::string::npos);
  EXPECT_TRUE(diag.Contains("[send] InternetConnect Failed")) << diag.Text();
  EXPECT_TRUE(diag.Contains("(reply 530)")) << diag.Text();
  EXPECT_FALSE(diag.Contains("wrong-password")) << diag.Text();
  EXPECT_FALSE(std::filesystem::exists(server.ServedPath("pages/P100.tti")));
}

// Answers as ScriptedPrompts does, and first runs `onMessage` while the
// message box would be open.
class WatchingPrompts : public ScriptedPrompts {
 public:
  std::function<void()> onMessage;
  int MessageBox(const wxString& message, const wxString& caption, long style) override {
    if (onMessage) onMessage();
    return ScriptedPrompts::MessageBox(message, caption, style);
  }
};

// The group of a server's answers in the configuration file, as the file shows it.
std::string ServerGroup(const std::string& server) {
  return "[" + std::string(kFtpServersGroup).substr(1) + "/" + ServerRecordName(server) + "]";
}

// The done test of TLS by default: a server without TLS gets no password
// before the question, which says that the password would be readable on the
// network; No sends nothing and keeps nothing, Yes sends the page and is
// kept for the server.
TEST_F(PublishFtpTest, AServerWithoutTlsGetsNoPasswordBeforeTheQuestion) {
  Open(kSavedPage, "P100.tti");
  EnterSettings({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, "pages/"});
  {
    WatchingPrompts prompts;
    std::vector<bool> passwordSentBeforeQuestion;
    prompts.onMessage = [&] { passwordSentBeforeQuestion.push_back(server.Received("PASS")); };
    prompts.messageAnswers = {wxNO};
    PublishAndWait();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Publish without encryption?");
    EXPECT_NE(prompts.messages[0].message.find("can read the password"), std::string::npos)
        << prompts.messages[0].message;
    EXPECT_EQ(prompts.messages[0].style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO);
    EXPECT_EQ(StatusText(), "Page not sent: the server offers no encryption, and the password was kept back");
    EXPECT_FALSE(server.Received("USER")) << server.Log();
    EXPECT_FALSE(server.Received("PASS"));
    EXPECT_FALSE(std::filesystem::exists(server.ServedPath("pages/P100.tti")));
    EXPECT_EQ(ReadWholeFile(ConfigFilePath()).find("PlainAllowed"), std::string::npos);

    // Asked again, as nothing was kept; Yes sends the page.
    prompts.messageAnswers = {wxYES};
    PublishAndWait();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].caption, "Publish without encryption?");
    EXPECT_EQ(passwordSentBeforeQuestion, (std::vector<bool>{false, false}));
    EXPECT_TRUE(server.Received("PASS"));
    EXPECT_EQ(ReadWholeFile(server.ServedPath("pages/P100.tti")), kSavedPage);
    EXPECT_EQ(StatusText(), "FTP Finished OK, not encrypted: the server offers no TLS");
    const std::string config = ReadWholeFile(ConfigFilePath());
    const std::size_t group = config.find(ServerGroup(server.Address()));
    ASSERT_NE(group, std::string::npos) << config;
    EXPECT_NE(config.find("PlainAllowed=yes", group), std::string::npos) << config;
    EXPECT_EQ(config.find(FtpTestServer::kPassword), std::string::npos) << config;
  }

  // The answer is kept for the server, also for the next window.
  Open(kSavedPage, "P100.tti");
  EnterSettings({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, "pages/"});
  ScriptedPrompts prompts;
  PublishAndWait();
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(StatusText(), "FTP Finished OK, not encrypted: the server offers no TLS");
}

// --- Publishing to a real FTP server over TLS -------------------------------------

class PublishFtpsTest : public PublishWindowTest {
 protected:
  void SetUp() override {
    PublishWindowTest::SetUp();
    ASSERT_TRUE(certificate.Made());
    FtpServerOptions options;
    options.certificate = certificate.CertificateFile();
    options.key = certificate.KeyFile();
    server = std::make_unique<FtpTestServer>(options);
    ASSERT_TRUE(server->Running()) << server->Log();
  }
  // Self-signed, made out to 127.0.0.1.
  TestCertificate certificate{"IP:127.0.0.1"};
  std::unique_ptr<FtpTestServer> server;
};

// The done test of trusting by fingerprint, in the window: the question shows
// the fingerprint of the key before any login, Yes sends the page over TLS,
// and the certificate is accepted from then on.
TEST_F(PublishFtpsTest, ASelfSignedServerIsTrustedOnceThenAccepted) {
  const std::string fingerprint = certificate.PublicKeyFingerprint();
  ASSERT_FALSE(fingerprint.empty());
  Open(kSavedPage, "P100.tti");
  EnterSettings({server->Address(), FtpTestServer::kUser, FtpTestServer::kPassword, ""});
  WatchingPrompts prompts;
  std::vector<bool> loginBeforeQuestion;
  prompts.onMessage = [&] { loginBeforeQuestion.push_back(server->Received("USER")); };
  prompts.messageAnswers = {wxYES};
  PublishAndWait();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Trust this certificate?");
  EXPECT_NE(prompts.messages[0].message.find(fingerprint), std::string::npos) << prompts.messages[0].message;
  EXPECT_NE(prompts.messages[0].message.find("It is self-signed"), std::string::npos);
  EXPECT_EQ(loginBeforeQuestion, std::vector<bool>{false});
  EXPECT_EQ(StatusText(), "FTP Finished OK");
  EXPECT_EQ(ReadWholeFile(server->ServedPath("P100.tti")), kSavedPage);
  const std::string config = ReadWholeFile(ConfigFilePath());
  const std::size_t group = config.find(ServerGroup(server->Address()));
  ASSERT_NE(group, std::string::npos) << config;
  EXPECT_NE(config.find("TrustedKey=" + fingerprint, group), std::string::npos) << config;

  std::filesystem::remove(server->ServedPath("P100.tti"));
  PublishAndWait();
  EXPECT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(StatusText(), "FTP Finished OK");
  EXPECT_EQ(ReadWholeFile(server->ServedPath("P100.tti")), kSavedPage);
}

// A server whose certificate verified, against the CA file of the settings,
// has offered TLS: a server at its address without TLS is refused with that
// reason, and no question offers to send the password in clear.
TEST_F(PublishFtpsTest, AServerThatOfferedTlsAndNoLongerDoesIsRefused) {
  Open(kSavedPage, "P100.tti");
  PublishSettings settings{server->Address(), FtpTestServer::kUser, FtpTestServer::kPassword, ""};
  settings.caFile = certificate.CertificateFile();
  EnterSettings(settings);
  EXPECT_EQ(FrameSettings().caFile, settings.caFile);
  EXPECT_NE(ReadWholeFile(ConfigFilePath()).find("CaFile=" + settings.caFile), std::string::npos);
  {
    ScriptedPrompts prompts;
    PublishAndWait();
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(StatusText(), "FTP Finished OK");
  }

  FtpServerOptions plain;
  plain.port = server->Port();
  server.reset();
  FtpTestServer stripped(plain);
  ASSERT_TRUE(stripped.Running()) << stripped.Log();
  ASSERT_EQ(::mkdir(stripped.ServedPath("pages").c_str(), 0755), 0);
  ScriptedPrompts prompts;
  prompts.messageAnswers = {wxOK};
  PublishAndWait();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Page not sent");
  EXPECT_NE(prompts.messages[0].message.find("offered encryption (TLS) before and does not now"),
            std::string::npos)
      << prompts.messages[0].message;
  EXPECT_FALSE(stripped.Received("USER")) << stripped.Log();
  EXPECT_FALSE(stripped.Received("PASS"));
  EXPECT_FALSE(std::filesystem::exists(stripped.ServedPath("P100.tti")));
}

TEST_F(PublishFtpTest, ACarouselWithoutAFileIsNotSent) {
  Open(kSavedPage, "P100.tti");
  EnterSettings({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, "pages/"});
  Command(Ids().fileNew);
  ScriptedPrompts prompts;
  prompts.messageAnswers = {wxOK};
  DiagCapture diag;
  Command(Ids().publish);
  EXPECT_FALSE(frame->IsPublishing());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, "To publish this Page, do Save As first");
  EXPECT_EQ(prompts.messages[0].caption, "Page not sent");
  EXPECT_FALSE(diag.Contains("Connecting")) << diag.Text();
}

// --- The window while a publish runs ------------------------------------------

class PublishWhileWaitingTest : public PublishWindowTest {
 protected:
  void SetUp() override {
    PublishWindowTest::SetUp();
    ASSERT_GT(silent.Port(), 0);
    Open(kSavedPage, "P100.tti");
    EnterSettings({"127.0.0.1:" + std::to_string(silent.Port()), "wxmiv", "pass", "pages/"});
  }
  PublishProgressDialog* Progress() const {
    return dynamic_cast<PublishProgressDialog*>(wxWindow::FindWindowByName("publish-progress", frame));
  }
  // A server that takes the connection and never says a word.
  SilentPort silent;
};

TEST_F(PublishWhileWaitingTest, TheWindowAnswersAndCancelEndsThePublish) {
  ScriptedPrompts prompts;
  Command(Ids().publish);
  ASSERT_TRUE(frame->IsPublishing());
  // The editor takes keys while the server says nothing.
  Type("typed while publishing");
  EXPECT_EQ(Row(1).substr(0, 22), "typed while publishing");
  // After a moment the notice shows, with its Cancel button.
  ASSERT_TRUE(PumpUntil([this] { return Progress() != nullptr && Progress()->IsShownOnScreen(); }));
  PublishProgressDialog* notice = Progress();
  EXPECT_FALSE(notice->IsModal());
  EXPECT_TRUE(frame->IsEnabled());
  EXPECT_EQ(notice->Figures()->GetLabel(), "Connecting...");

  // A second Publish starts nothing new.
  Command(Ids().publish);
  EXPECT_EQ(Progress(), notice);

  // The user clicks Cancel, with the real pointer.
  Pump(100);
  wxUIActionSimulator sim;
  sim.MouseMove(notice->CancelButton()->GetScreenRect().GetPosition() +
                notice->CancelButton()->GetSize() / 2);
  sim.MouseClick();
  for (int i = 0; i < 1000 && frame->IsPublishing(); ++i) Pump(10);
  EXPECT_FALSE(frame->IsPublishing());
  EXPECT_EQ(StatusText(), "Publish cancelled: the page on the server is unchanged");
  EXPECT_TRUE(prompts.messages.empty());
  Pump(50);
  EXPECT_EQ(Progress(), nullptr);
}

// Closing the window cancels the publish: the worker ends before the
// window is gone.
TEST_F(PublishWhileWaitingTest, TheWindowMayCloseDuringAPublish) {
  for (int wait : {0, 50, 500}) {
    Open(kSavedPage, "P100.tti");
    Command(Ids().publish);
    ASSERT_TRUE(frame->IsPublishing());
    Pump(wait);
    Close();
  }
}

FtpServerOptions Crawling() {
  FtpServerOptions options;
  options.readLimit = 4096;
  return options;
}
class PublishToACrawlingServerTest : public PublishFtpTest {
 protected:
  PublishToACrawlingServerTest() : PublishFtpTest(Crawling()) {}
};

// Closed in the middle of a transfer, the window leaves the server's page as
// it was and no unfinished upload behind.
TEST_F(PublishToACrawlingServerTest, ClosingMidTransferKeepsTheServersPage) {
  std::ofstream(server.ServedPath("pages/P100.tti")) << "the page as it was\n";
  std::string carousel;
  for (int subpage = 1; carousel.size() < 200000; ++subpage) {
    carousel += "PN,100" + std::to_string(10 + subpage % 90) + "\r\n";
    for (int row = 1; row < 24; ++row) carousel += "OL," + std::to_string(row) + ",a row of text\r\n";
  }
  Open(carousel, "P100.tti");
  EnterSettings({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, "pages/"});
  ScriptedPrompts prompts;
  prompts.messageAnswers = {wxYES};  // the login may go in clear
  Command(Ids().publish);
  // Until the figures show that the page has begun to travel.
  ASSERT_TRUE(PumpUntil([this] {
    auto* notice =
        dynamic_cast<PublishProgressDialog*>(wxWindow::FindWindowByName("publish-progress", frame));
    return notice != nullptr && notice->Figures()->GetLabel().EndsWith(" sent");
  })) << server.Log();
  Close();

  EXPECT_EQ(ReadWholeFile(server.ServedPath("pages/P100.tti")), "the page as it was\n");
  EXPECT_FALSE(std::filesystem::exists(server.ServedPath("pages/P100.tti.part"))) << server.Log();
}

// The page is in the network's buffers long before the crawling server has
// read it: the bar is not full, and the figures say that the server has yet
// to confirm, until it has the page.
TEST_F(PublishToACrawlingServerTest, TheBarIsFullOnlyOnceTheServerHasThePage) {
  std::string page = "PN,10000\r\n";
  while (page.size() < 12000) page += "OL,1,a row of text that takes the server a while\r\n";
  Open(page, "P100.tti");
  EnterSettings({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, "pages/"});
  ScriptedPrompts prompts;
  prompts.messageAnswers = {wxYES};  // the login may go in clear
  Command(Ids().publish);
  PublishProgressDialog* notice = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    notice = dynamic_cast<PublishProgressDialog*>(wxWindow::FindWindowByName("publish-progress", frame));
    return notice != nullptr && notice->Figures()->GetLabel().StartsWith("Waiting for the server");
  })) << (notice != nullptr ? notice->Figures()->GetLabel().utf8_string() : "no notice")
      << server.Log();
  EXPECT_EQ(notice->Figures()->GetLabel(), "Waiting for the server to confirm: 12 KB sent");
  EXPECT_LT(notice->Gauge()->GetValue(), notice->Gauge()->GetRange());
  EXPECT_FALSE(std::filesystem::exists(server.ServedPath("pages/P100.tti")));
  for (int i = 0; i < 3000 && frame->IsPublishing(); ++i) Pump(10);
  EXPECT_EQ(ReadWholeFile(server.ServedPath("pages/P100.tti")), page);
  EXPECT_EQ(StatusText(), "FTP Finished OK, not encrypted: the server offers no TLS");
}

// --- Local folder and the methods that are not built --------------------------

TEST_F(PublishWindowTest, PublishesIntoALocalFolder) {
  TempFolder inserter;
  Open(kSavedPage, "P100.tti");
  ScriptedPrompts prompts;
  // "Choose folder..." opens the toolkit's folder chooser at the folder
  // typed so far; the GTK chooser tells its choice only when really shown,
  // so here the user cancels it and types the folder instead.
  std::string chooserStart;
  prompts.dialogAnswers.push_back([&](wxDialog& dialog) {
    auto* chooser = dynamic_cast<wxDirDialog*>(&dialog);
    EXPECT_NE(chooser, nullptr);
    if (chooser != nullptr) chooserStart = chooser->GetMessage().utf8_string();
    return wxID_CANCEL;
  });
  EditSettings(
      [&](PublishSetupDialog& dialog) {
        ChooseMethod(dialog, 4);
        EXPECT_EQ(dialog.Choice1->GetStringSelection(), "Local folder");
        // No server and no login for a folder of this machine.
        EXPECT_FALSE(dialog.TextCtrlFtpServer->IsEnabled());
        EXPECT_FALSE(dialog.TextCtrlFtpPassword->IsEnabled());
        EXPECT_TRUE(dialog.ButtonChooseFolder->IsShown());
        dialog.TextCtrlFtpRemote->SetValue(wxString::FromUTF8(inserter.Path("")));
        wxCommandEvent click(wxEVT_BUTTON, dialog.ButtonChooseFolder->GetId());
        click.SetEventObject(dialog.ButtonChooseFolder);
        dialog.ButtonChooseFolder->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialog.TextCtrlFtpRemote->GetValue().utf8_string(), inserter.Path(""));
        return wxID_OK;
      },
      &prompts);
  EXPECT_EQ(prompts.dialogsShown, 2);
  EXPECT_EQ(chooserStart, "Folder to publish into");
  EXPECT_EQ(FrameSettings().method, PublishMethod::kLocalFolder);

  PublishAndWait();
  EXPECT_EQ(ReadWholeFile(inserter.Path("P100.tti")), kSavedPage);
  EXPECT_EQ(StatusText(), "Local folder Finished OK");
}

// Unsaved changes are told of before anything goes: Yes saves them and
// publishes the saved page, Cancel sends nothing; a page without changes goes
// without a question.
TEST_F(PublishWindowTest, UnsavedChangesAreSavedFirstOrNothingGoes) {
  TempFolder inserter;
  Open(kSavedPage, "P100.tti");
  EditSettings([&](PublishSetupDialog& dialog) {
    ChooseMethod(dialog, 4);
    dialog.TextCtrlFtpRemote->SetValue(wxString::FromUTF8(inserter.Path("")));
    return wxID_OK;
  });
  ASSERT_EQ(FrameSettings().method, PublishMethod::kLocalFolder);
  Type("edited");
  ASSERT_TRUE(frame->Session().IsModified());
  ScriptedPrompts prompts;
  DiagCapture diag;
  prompts.messageAnswers = {wxCANCEL};
  Command(Ids().publish);
  EXPECT_FALSE(frame->IsPublishing());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Please confirm");
  EXPECT_NE(prompts.messages[0].message.find("Publish sends the page file as it was last saved"),
            std::string::npos)
      << prompts.messages[0].message;
  EXPECT_EQ(prompts.messages[0].style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
  EXPECT_FALSE(diag.Contains("Writing into folder")) << diag.Text();
  EXPECT_FALSE(std::filesystem::exists(inserter.Path("P100.tti")));
  EXPECT_TRUE(frame->Session().IsModified());

  prompts.messageAnswers = {wxYES};
  PublishAndWait();
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_FALSE(frame->Session().IsModified());
  const std::string saved = ReadWholeFile(folder.Path("P100.tti"));
  EXPECT_NE(saved.find("OL,1,edited"), std::string::npos) << saved;
  EXPECT_EQ(ReadWholeFile(inserter.Path("P100.tti")), saved);
  EXPECT_EQ(StatusText(), "Local folder Finished OK");

  PublishAndWait();
  EXPECT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(StatusText(), "Local folder Finished OK");
}

TEST_F(PublishWindowTest, AMethodThatIsNotBuiltCannotBeChosen) {
  OpenBlank();
  EditSettings([&](PublishSetupDialog& dialog) {
    for (std::size_t i = 0; i < kPublishMethods.size(); ++i) {
      ChooseMethod(dialog, static_cast<int>(i));
      SCOPED_TRACE(kPublishMethods[i].label);
      EXPECT_EQ(dialog.StaticTextNote->IsShown(), !kPublishMethods[i].available);
      EXPECT_EQ(dialog.FindWindow(wxID_OK)->IsEnabled(), kPublishMethods[i].available);
    }
    ChooseMethod(dialog, 5);  // MRG Serial
    EXPECT_EQ(dialog.StaticTextNote->GetLabel(), "MRG Serial is not available in this version.");
    ExpectReadableLayout(dialog);
    return wxID_CANCEL;
  });
  EXPECT_EQ(FrameSettings().method, PublishMethod::kFtp);
}

}  // namespace
