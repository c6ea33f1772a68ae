// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyring_test_support.h"

#include <libsecret/secret.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The helpers run only where the keyring answers, so the plain blocking
// calls are safe here.
SecretService* ConnectedService() {
  // The caller owns the returned reference and must unref it. Errors are dropped, so null is the
  // only sign that no service could be reached.
  return secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr);
}

}  // namespace

bool InKeyringSession(const char* kind) {
  const char* session = std::getenv("WXMIV_KEYRING");
  return session != nullptr && std::strcmp(session, kind) == 0;
}

void LeaveTheSessionBus() {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
  // Without these, GLib could start a bus of its own.
  ::unsetenv("DISPLAY");
  ::unsetenv("XDG_RUNTIME_DIR");
}

SilentBus::SilentBus(const std::string& socketPath) : m_Path(socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The test is >= because the terminating zero needs a byte too: with a sun_path of 108 bytes,
  // 107 characters is the longest path that fits. A longer path leaves m_Socket at -1, so
  // Listening() is false.
  if (socketPath.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  m_Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Nothing ever calls accept. The kernel completes connections into the backlog by itself, so a
  // client connects and then waits for a reply that never comes.
  if (m_Socket >= 0 && (::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                        ::listen(m_Socket, 8) != 0)) {
    ::close(m_Socket);
    // Back to -1 so that Listening() is false and the destructor does not close the descriptor a
    // second time.
    m_Socket = -1;
  }
}

SilentBus::~SilentBus() {
  if (m_Socket >= 0) ::close(m_Socket);
}

// Returns -1 when no service is reached, which keeps that case apart from 0 for no matching
// entries.
int EntriesForService(const std::string& service) {
  SecretService* secretService = ConnectedService();
  if (secretService == nullptr) return -1;
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  // The table has no destroy functions and only borrows both strings, so service has to stay alive
  // until the unref below.
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
  // Without SECRET_SEARCH_ALL the search would stop at the first match and the count could not
  // exceed 1. The null schema leaves the attribute as the only filter.
  GList* items =
      secret_service_search_sync(secretService, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, nullptr);
  const int count = static_cast<int>(g_list_length(items));
  g_list_free_full(items, g_object_unref);
  g_hash_table_unref(attributes);
  g_object_unref(secretService);
  return count;
}

bool LockDefaultKeyring() {
  SecretService* secretService = ConnectedService();
  if (secretService == nullptr) return false;
  SecretCollection* collection = secret_collection_for_alias_sync(secretService, SECRET_COLLECTION_DEFAULT,
                                                                  SECRET_COLLECTION_NONE, nullptr, nullptr);
  bool locked = false;
  if (collection != nullptr) {
    // A one-element list on the stack, which spares an allocation. It must not be passed to
    // g_list_free.
    GList objects{collection, nullptr, nullptr};
    // The call returns how many objects were locked, so 0 means that the collection stayed as it
    // was.
    locked = secret_service_lock_sync(secretService, &objects, nullptr, nullptr, nullptr) > 0;
    g_object_unref(collection);
  }
  g_object_unref(secretService);
  return locked;
}
