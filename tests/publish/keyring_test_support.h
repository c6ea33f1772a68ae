// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the credential store and the publish settings.
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "publish/publish_settings.h"

// The keyring of the tests answers; a busy machine must not turn a slow answer
// into a failure.
constexpr std::chrono::milliseconds kPatientLimit{10000};

// True inside run_with_keyring.sh with the given kind of session: "unlocked"
// (a fresh, unlocked keyring) or "none" (a bus with no keyring started).
bool InKeyringSession(const char* kind);

// Points this process at no session bus at all. Must come before anything in
// the process has connected to the bus.
void LeaveTheSessionBus();

// A session bus address whose socket takes connections and never answers,
// like a hung bus; it lives as long as the object.
class SilentBus {
 public:
  explicit SilentBus(const std::string& socketPath);
  ~SilentBus();
  SilentBus(const SilentBus&) = delete;
  SilentBus& operator=(const SilentBus&) = delete;
  bool Listening() const { return m_Socket >= 0; }
  std::string Address() const { return "unix:path=" + m_Path; }

 private:
  std::string m_Path;
  int m_Socket = -1;
};

// How many Secret Service items of any program carry the service attribute.
int EntriesForService(const std::string& service);

// Locks the keyring's default collection, as a screen lock or the user would.
bool LockDefaultKeyring();

// The configuration store of the tests: entries in a map.
class MapSettingsStore : public SettingsStore {
 public:
  std::string Read(const std::string& key) const override {
    const auto found = m_Entries.find(key);
    return found != m_Entries.end() ? found->second : "";
  }
  bool Write(const std::string& key, const std::string& value) override {
    m_Entries[key] = value;
    return true;
  }
  bool Delete(const std::string& key) override { return m_Entries.erase(key) > 0; }
  bool Has(const std::string& key) const { return m_Entries.count(key) > 0; }
  bool HoldsValue(const std::string& value) const {
    for (const auto& entry : m_Entries) {
      if (entry.second.find(value) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::map<std::string, std::string> m_Entries;
};
