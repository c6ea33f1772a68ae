// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the codes of teletext packets: odd parity, Hamming 8/4 and Hamming
// 24/18. The tables live here, inline, so that a reader that decodes every
// byte of a stream looks each byte up without a call; parity is worked out
// eight bytes at a time (sixteen for a row sent again), and a row of
// characters tells whether any of its bytes failed before anyone asks which.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace t42_tables {

constexpr std::uint8_t kHamming84Codes[16] = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                              0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

constexpr int BitCount(std::uint32_t value) {
  int count = 0;
  for (; value != 0; value &= value - 1) ++count;
  return count;
}

// Each byte's Hamming 8/4 reading: its nibble in bits 0-3, kDecodes when it
// is a code byte or one bit from one (the sixteen codes lie at least four
// bits apart, so a byte is within one bit of at most one of them), kExact
// when it is a code byte itself.
constexpr std::uint8_t kDecodes = 0x10;
constexpr std::uint8_t kExact = 0x20;

struct Hamming84Table {
  std::uint8_t entry[256];
};

constexpr Hamming84Table MakeHamming84Table() {
  Hamming84Table table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int nibble = 0; nibble < 16; ++nibble) {
      const int distance = BitCount(static_cast<std::uint32_t>(byte ^ kHamming84Codes[nibble]));
      if (distance == 0) table.entry[byte] = static_cast<std::uint8_t>(nibble | kDecodes | kExact);
      if (distance == 1) table.entry[byte] = static_cast<std::uint8_t>(nibble | kDecodes);
    }
  }
  return table;
}

inline constexpr Hamming84Table kHamming84 = MakeHamming84Table();

// Hamming 24/18: bit n - 1 of a code word is its position n (1-24).
// Positions 1, 2, 4, 8 and 16 are parity bits, each making the positions
// that share its bit odd; position 24 makes the whole word odd; the 18 data
// bits fill the other positions in order. The code is linear, so what each
// of the three bytes adds to the five tests, to the word's parity and to the
// data bits can be looked up byte by byte and combined.
constexpr bool IsParityPosition(int position) { return (position & (position - 1)) == 0 || position == 24; }

// The data bit at each position, 0 at a parity position or past the word.
constexpr std::uint32_t DataBitAt(int position) {
  if (position < 1 || position > 23 || IsParityPosition(position)) return 0;
  int bit = 0;
  for (int p = 1; p < position; ++p) bit += IsParityPosition(p) ? 0 : 1;
  return 1U << bit;
}

constexpr std::uint8_t kWordOdd = 0x20;  // beside the five tests' results

struct Hamming2418Table {
  std::uint8_t tests[3][256];  // bit t: the positions of test t in the byte hold an odd number of ones
  std::uint32_t data[3][256];
  std::uint32_t flip[32];  // the data bit that a single error at a position changes
};

constexpr Hamming2418Table MakeHamming2418Table() {
  Hamming2418Table table{};
  for (int part = 0; part < 3; ++part) {
    for (int byte = 0; byte < 256; ++byte) {
      std::uint8_t tests = 0;
      std::uint32_t data = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (((byte >> bit) & 1) == 0) continue;
        const int position = 8 * part + bit + 1;
        tests ^= kWordOdd;
        if (position <= 23) tests ^= static_cast<std::uint8_t>(position & 0x1F);
        data |= DataBitAt(position);
      }
      table.tests[part][byte] = tests;
      table.data[part][byte] = data;
    }
  }
  for (int position = 0; position < 32; ++position) table.flip[position] = DataBitAt(position);
  return table;
}

inline constexpr Hamming2418Table kHamming2418 = MakeHamming2418Table();

constexpr std::uint64_t kByteLowBits = 0x0101010101010101ULL;

// Bit 0 of each byte of the result: 1 where the byte has even parity.
inline std::uint64_t EvenParityBytes(std::uint64_t bytes) {
  std::uint64_t fold = bytes ^ (bytes >> 4);
  fold ^= fold >> 2;
  fold ^= fold >> 1;
  return ~fold & kByteLowBits;
}

}  // namespace t42_tables

// The four-bit value of a Hamming 8/4 byte, a single bit error corrected;
// -1 when two bits are wrong.
inline int UnHamming84(std::uint8_t byte) {
  const unsigned int entry = t42_tables::kHamming84.entry[byte];
  return (entry & t42_tables::kDecodes) != 0 ? static_cast<int>(entry & 0x0F) : -1;
}

// True for the sixteen code bytes themselves, without any error.
inline bool IsHamming84Code(std::uint8_t byte) {
  return (t42_tables::kHamming84.entry[byte] & t42_tables::kExact) != 0;
}

// The 18 data bits of three Hamming 24/18 bytes (least significant first), a
// single bit error corrected; -1 when two bits are wrong.
inline std::int32_t UnHamming2418(const std::uint8_t* bytes) {
  const t42_tables::Hamming2418Table& t = t42_tables::kHamming2418;
  const unsigned int tests = t.tests[0][bytes[0]] ^ t.tests[1][bytes[1]] ^ t.tests[2][bytes[2]];
  const std::uint32_t data = t.data[0][bytes[0]] | t.data[1][bytes[1]] | t.data[2][bytes[2]];
  // Each test wants an odd count: the tests that failed name the wrong position.
  const unsigned int failed = ~tests & 0x1F;
  if ((tests & t42_tables::kWordOdd) != 0) {
    // The word as a whole is right: either no error, or two.
    return failed == 0 ? static_cast<std::int32_t>(data) : -1;
  }
  // One bit is wrong, at the position the failed tests name (none: the last
  // parity bit itself); a position past the word means three or more.
  if (failed > 23) return -1;
  return static_cast<std::int32_t>(data ^ t.flip[failed]);
}

// The data bits as they stand, without correction: what is left of a byte or
// a triplet with two bits wrong.
inline std::uint32_t Hamming2418Bits(const std::uint8_t* bytes) {
  const t42_tables::Hamming2418Table& t = t42_tables::kHamming2418;
  return t.data[0][bytes[0]] | t.data[1][bytes[1]] | t.data[2][bytes[2]];
}

// Bits 1, 3, 5 and 7 of a Hamming 8/4 byte carry the data, lowest first.
inline int Hamming84Bits(std::uint8_t byte) {
  return ((byte >> 1) & 1) | ((byte >> 2) & 2) | ((byte >> 3) & 4) | ((byte >> 4) & 8);
}

// The seven data bits of a byte with odd parity; -1 when its parity is even.
inline int UnParity(std::uint8_t byte) {
  return (t42_tables::EvenParityBytes(byte) & 1) != 0 ? -1 : byte & 0x7F;
}

// The cells of `count` characters with odd parity: the seven data bits of
// each, and a space where the parity is even. The result has bit i set for
// each byte i (below 64) whose parity was even; it is worked out byte by byte
// only when some byte failed.
inline std::uint64_t DecodeParityBytes(const std::uint8_t* bytes, int count, char* cells) {
  using t42_tables::kByteLowBits;
  std::uint64_t anyEven = 0;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    const std::uint64_t even = t42_tables::EvenParityBytes(word);
    anyEven |= even;
    // Each failed byte's 0x01 spread to 0x7F clears it, 0x20 makes it a space.
    const std::uint64_t decoded = (word & (0x7F * kByteLowBits) & ~(even * 0x7F)) | (even * 0x20);
    std::memcpy(cells + i, &decoded, 8);
  }
  for (; i < count; ++i) {
    const int code = UnParity(bytes[i]);
    anyEven |= code < 0 ? 1 : 0;
    cells[i] = static_cast<char>(code < 0 ? 0x20 : code);
  }
  if (anyEven == 0) return 0;
  std::uint64_t errors = 0;
  for (int b = 0; b < count && b < 64; ++b) {
    if (UnParity(bytes[b]) < 0) errors |= std::uint64_t{1} << b;
  }
  return errors;
}

// The cells of `kCount` characters when every byte has odd parity, as
// DecodeParityBytes gives them; false, with `cells` untouched, when any byte
// fails. A row sent again is mostly clean: it is decoded straight into the
// copy it replaces. Sixteen bytes at a time where the processor has SSE2,
// then eight, then one; the count is fixed so that the loops unroll.
template <int kCount>
inline bool DecodeCleanParityBytes(const std::uint8_t* bytes, char* cells) {
  using t42_tables::kByteLowBits;
#if defined(__SSE2__)
  constexpr int kSse = kCount / 16 * 16;
  // Each byte's bits folded onto its lowest: 1 where the parity is odd.
  // Shifting the 16-bit lanes brings the next byte's bits into the high
  // bits only, which the folds below never reach.
  __m128i odd = _mm_set1_epi8(1);
  for (int i = 0; i < kSse; i += 16) {
    __m128i fold = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    fold = _mm_xor_si128(fold, _mm_srli_epi16(fold, 4));
    fold = _mm_xor_si128(fold, _mm_srli_epi16(fold, 2));
    fold = _mm_xor_si128(fold, _mm_srli_epi16(fold, 1));
    odd = _mm_and_si128(odd, fold);
  }
  if (_mm_movemask_epi8(_mm_slli_epi16(odd, 7)) != 0xFFFF) return false;
#else
  constexpr int kSse = 0;
#endif
  constexpr int kWords = kSse + (kCount - kSse) / 8 * 8;
  std::uint64_t anyEven = 0;
  for (int i = kSse; i < kWords; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    anyEven |= t42_tables::EvenParityBytes(word);
  }
  for (int i = kWords; i < kCount; ++i) anyEven |= t42_tables::EvenParityBytes(bytes[i]) & 1;
  if (anyEven != 0) return false;
#if defined(__SSE2__)
  for (int i = 0; i < kSse; i += 16) {
    const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), _mm_and_si128(data, _mm_set1_epi8(0x7F)));
  }
#endif
  for (int i = kSse; i < kWords; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    word &= 0x7F * kByteLowBits;
    std::memcpy(cells + i, &word, 8);
  }
  for (int i = kWords; i < kCount; ++i) cells[i] = static_cast<char>(bytes[i] & 0x7F);
  return true;
}

// The magazine (1-8) and packet number (0-31) of an address; false when an
// address byte cannot be decoded.
inline bool DecodePacketAddress(const std::uint8_t* address, int& magazine, int& row) {
  const int low = UnHamming84(address[0]);
  const int high = UnHamming84(address[1]);
  if (low < 0 || high < 0) return false;
  magazine = (low & 7) == 0 ? 8 : low & 7;
  row = (low >> 3) | (high << 1);
  return true;
}
