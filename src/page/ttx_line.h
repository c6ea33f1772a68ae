// SPDX-License-Identifier: GPL-3.0-or-later
// One row of a teletext page: up to 80 cells of 7-bit codes, normally 40.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "page/page_geometry.h"

class TTXLine {
 public:
  // A row of 40 spaces.
  TTXLine();
  // A row decoded from the row text of a page file (see Setup).
  explicit TTXLine(std::string_view text);
  virtual ~TTXLine() = default;
  TTXLine(const TTXLine&) = default;
  TTXLine& operator=(const TTXLine&) = default;

  // Replaces the cells with the decoded row text: bit 7 of every byte is
  // dropped, ESC makes the next byte's low six bits a control code, at most
  // 80 bytes are looked at, and a trailing line end (a 0x0A byte, then a
  // 0x0D byte) is removed; an escaped 0x0A or 0x0D is a cell and stays.
  void Setup(std::string_view text);
  // Decodes the row text of an enhancement packet the same way, but keeps a
  // trailing 0x0A or 0x0D: there it is six bits of the packet's last
  // triplet, and the file's line end is already gone.
  void SetupPacket(std::string_view text);
  // Stores the cell codes themselves (their low seven bits, at most 80), with
  // no escapes and no line end to remove: rows received as packets.
  void SetCells(std::string_view cells);

  // Pads the row with spaces to 40 cells, in place, and returns the whole row.
  std::string GetLine();
  // Cells 0 to 39 in the escaped form that TTI files store (40 to 80 bytes).
  std::string GetMappedline() const;
  // Appends the same escaped form to `out`.
  void AppendMappedline(std::string& out) const;
  // Appends the stored cells, at most 40 and without padding, in the escaped
  // form: an enhancement packet's text, whose every byte carries data.
  void AppendMappedPacket(std::string& out) const;

  // The code at `column`; a space (with a diagnostic) past the end of the row.
  char GetCharAt(int column) const;
  // Stores code & 0x7F at `column` and returns the previous code. A column
  // past the end of a row shorter than 40 cells pads the row first; any
  // other column outside the row changes nothing.
  char SetCharAt(int column, int code);

  bool IsBlank() const;
  // True when a cell at `column` would be in alphanumeric (not mosaic) mode.
  bool IsAlphaBefore(int column) const;
  // True when the cell at `column` is drawn double height.
  bool IsDoubleHeight(int column) const;

  // The cells as stored, without padding.
  std::string_view Cells() const { return {m_textline, m_length}; }
  int Length() const { return m_length; }

 private:
  void AppendEscaped(std::string& out, int cells) const;
  // Decodes row text into the cells; returns which of the last cells came
  // from an escape (bit 0 the last one).
  std::uint32_t Decode(std::string_view text);

  // Cells are kept inline: a carousel holds thousands of rows, and one heap
  // block per row would double its memory.
  char m_textline[kMaxRowCells];
  std::uint8_t m_length = 0;
};
