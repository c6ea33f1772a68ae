// SPDX-License-Identifier: GPL-3.0-or-later
// Teletext packets as they are broadcast: 42 bytes each (two address bytes
// and 40 data bytes), protected by odd parity, Hamming 8/4 or Hamming 24/18.
// The codes both ways: pages of the editor become such packets, and packets
// read from a stream are checked and corrected byte by byte. The TTI form of
// an enhancement packet carries six bits per byte, three bytes per triplet.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "formats/t42_code_tables.h"

constexpr int kT42Bytes = 42;
using T42Packet = std::array<std::uint8_t, kT42Bytes>;

// Data bytes of a packet, after its two address bytes.
constexpr int kT42DataBytes = 40;
// Triplets of a packet that carries them, after the designation code.
constexpr int kT42Triplets = 13;

// --- Making packets ---

// The low seven bits of `byte` with bit 7 set to give the byte odd parity.
std::uint8_t OddParity(unsigned int byte);
// The Hamming 8/4 code byte of a four-bit value.
std::uint8_t Hamming84(unsigned int nibble);
// The three Hamming 24/18 code bytes of an 18-bit value, least significant first.
std::array<std::uint8_t, 3> Hamming2418(std::uint32_t value);

// The two address bytes of packet `row` (0-31) of magazine 1-8 (8 is sent as 0).
void SetPacketAddress(T42Packet& packet, int magazine, int row);

// A page header (packet 0): page number 0x00-0xFF within the magazine, the
// subcode (13 bits), the control bits C4-C14 as bits 4-14 of `control`, and
// the 32 characters of columns 8 to 39 of the header row.
T42Packet HeaderPacket(int magazine, int page, unsigned int subcode, unsigned int control,
                       std::string_view row);
// A display row 1-25 (or any packet of 40 parity bytes): cells with odd parity.
T42Packet DisplayRowPacket(int magazine, int row, std::string_view cells);
// A packet of 13 triplets after a designation code (X/26, X/27/4-15, X/28,
// M/29) from its TTI cells: the designation in the low four bits of cell 0,
// then six bits per cell. Missing cells count as zero bits.
T42Packet TripletPacket(int magazine, int row, std::string_view cells);
// A packet of 39 Hamming 8/4 bytes after a designation code (X/27/0-3) from
// its TTI cells: the low four bits of each cell. Missing cells count as zero.
T42Packet NibblePacket(int magazine, int row, std::string_view cells);

// --- Reading packets ---
// UnParity, UnHamming84, IsHamming84Code, UnHamming2418, Hamming84Bits,
// Hamming2418Bits, DecodeParityBytes, DecodeCleanParityBytes and
// DecodePacketAddress, inline.
