// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/secret_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

// The bytes in an anonymous mapping of their own: madvise and mlock work on
// whole pages, and a heap block would share its pages with other data.
class SecretText::Pages {
 public:
  Pages(const char* data, std::size_t size) : m_Size(size) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t pageSize = page > 0 ? static_cast<std::size_t>(page) : 4096;
    m_Length = (size + 1 + pageSize - 1) / pageSize * pageSize;
    void* mapping = ::mmap(nullptr, m_Length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
      // No mapping to be had: the heap still holds one copy, wiped on release.
      m_Heap = std::make_unique<char[]>(size + 1);
      m_Bytes = m_Heap.get();
    } else {
      m_Bytes = static_cast<char*>(mapping);
#ifdef MADV_DONTDUMP
      m_LeftOutOfDumps = ::madvise(mapping, m_Length, MADV_DONTDUMP) == 0;
#endif
      // Out of swap where the limit of locked memory allows; not required.
      m_Locked = ::mlock(mapping, m_Length) == 0;
    }
    std::memcpy(m_Bytes, data, size);
    m_Bytes[size] = '\0';
  }

  ~Pages() {
    ::explicit_bzero(m_Bytes, m_Size);
    if (m_Heap) return;
    if (m_Locked) ::munlock(m_Bytes, m_Length);
    ::munmap(m_Bytes, m_Length);
  }
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;

  const char* Bytes() const { return m_Bytes; }
  std::size_t Size() const { return m_Size; }
  bool LeftOutOfDumps() const { return m_LeftOutOfDumps; }

 private:
  std::size_t m_Size;
  std::size_t m_Length = 0;
  char* m_Bytes = nullptr;
  std::unique_ptr<char[]> m_Heap;
  bool m_LeftOutOfDumps = false;
  bool m_Locked = false;
};

SecretText::SecretText(const char* text) : SecretText(text, text != nullptr ? std::strlen(text) : 0) {}

SecretText::SecretText(const std::string& text) : SecretText(text.data(), text.size()) {}

SecretText::SecretText(const char* data, std::size_t size) {
  if (data != nullptr && size > 0) m_Pages = std::make_shared<const Pages>(data, size);
}

const char* SecretText::c_str() const { return m_Pages ? m_Pages->Bytes() : ""; }

std::size_t SecretText::size() const { return m_Pages ? m_Pages->Size() : 0; }

bool SecretText::LeftOutOfCoreDumps() const { return m_Pages && m_Pages->LeftOutOfDumps(); }
