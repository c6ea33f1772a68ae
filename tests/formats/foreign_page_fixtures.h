// SPDX-License-Identifier: GPL-3.0-or-later
// Page files of the foreign formats, built byte by byte for the tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "page/ttx_page.h"

namespace foreign {

// `text` cut or padded with `fill` to `length` bytes.
inline std::string Block(const std::string& text, std::size_t length, char fill = ' ') {
  std::string block = text.substr(0, length);
  block.resize(length, fill);
  return block;
}

// Distinct, non-blank texts for rows first..last.
inline std::vector<std::string> RowTexts(const std::string& tag, unsigned int first, unsigned int last) {
  std::vector<std::string> rows;
  for (unsigned int row = first; row <= last; ++row) rows.push_back(tag + " row " + std::to_string(row));
  return rows;
}

// VTX: nine Hamming-coded header bytes, rows 1 to 24 as 42-byte blocks from
// offset 128, then the dump data.
inline std::string VtxFile(const std::vector<std::string>& rows1to24, const std::string& dump = "",
                           const std::string& header = std::string(9, '\x15')) {
  std::string file = header;
  file.resize(128, '\x02');
  for (const std::string& row : rows1to24) file += Block(row, 42);
  return file + dump;
}

struct VtpSection {
  std::vector<std::string> rows;  // rows 0 to 23
  int subcode = 0;
};

// VTP: "VTP", a spare byte, pp, m, N, padding to 118, then per section 24
// blocks of 40 bytes and a 10-byte trailer with the subcode in byte 2.
inline std::string VtpFile(int pp, int magazine, int count, const std::vector<VtpSection>& sections) {
  std::string file = "VTP";
  file += '\0';
  file += static_cast<char>(pp);
  file += static_cast<char>(magazine);
  file += static_cast<char>(count);
  file.resize(118, '\0');
  for (const VtpSection& section : sections) {
    for (const std::string& row : section.rows) file += Block(row, 40);
    std::string trailer(10, '\x01');
    trailer[2] = static_cast<char>(section.subcode);
    file += trailer;
  }
  return file;
}

// EP1: FE 01 09, three further header bytes, the rows from row 0 on as
// 40-byte blocks (rows 0 to 23, or 0 to 24 as the writer writes them), then
// `trailer`.
inline std::string Ep1File(const std::vector<std::string>& rows, const std::string& trailer = "") {
  std::string file = "\xFE\x01\x09\x11\x22\x33";
  for (const std::string& row : rows) file += Block(row, 40);
  return file + trailer;
}

// Rows 0 to 24 of 40 cells that hold every code 0x00 to 0x7F. Column 39
// holds the codes that row text would lose at a row's end: a line end (0x0A,
// 0x0D) and an ESC with nothing left to escape.
inline std::vector<std::string> EveryCodeRows() {
  std::vector<std::string> rows;
  for (unsigned int row = 0; row < 25; ++row) {
    std::string cells(40, ' ');
    for (unsigned int column = 0; column < 40; ++column)
      cells[column] = static_cast<char>((row * 40 + column) % 128);
    rows.push_back(cells);
  }
  rows[1][39] = '\x0A';
  rows[2][39] = '\x0D';
  rows[3][39] = '\x1B';
  rows[24][39] = '\x0D';
  return rows;
}

// Gives `page` rows 0 on with exactly these cells.
inline void PutRows(TTXPage& page, const std::vector<std::string>& rows) {
  for (unsigned int row = 0; row < rows.size(); ++row) {
    page.SetRow(row, "");
    page.GetRow(row)->SetCells(rows[row]);
  }
}

// The first row of `page` whose cells differ from `rows`, said in words;
// empty when every row holds exactly its cells.
inline std::string FirstDifferentRow(const TTXPage& page, const std::vector<std::string>& rows) {
  for (unsigned int row = 0; row < rows.size(); ++row) {
    const TTXLine* line = page.FindRow(row);
    if (line == nullptr) return "row " + std::to_string(row) + " is absent";
    if (line->Cells() != rows[row]) return "row " + std::to_string(row) + " holds other cells";
  }
  return std::string();
}

// CEBRA: a 97-byte header starting with the letters, then rows 1 to 24 as
// 47-byte records (7 bytes of record header, 40 cells).
inline std::string CebraFile(const std::vector<std::string>& rows1to24) {
  std::string file = Block("CEBRA TTX header", 97, '\x7F');
  for (const std::string& row : rows1to24) file += "REC-HDR" + Block(row, 40);
  return file;
}

// Raw dump: rows 0 to 24 as 40-byte blocks, padded to `length` bytes.
inline std::string RawDump(const std::vector<std::string>& rows0to24, std::size_t length = 1000) {
  std::string file;
  for (const std::string& row : rows0to24) file += Block(row, 40);
  file.resize(length, 'x');
  return file;
}

}  // namespace foreign
