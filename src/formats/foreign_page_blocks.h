// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces shared by the readers of the binary page formats (VTX, VTP, EP1,
// TTX and raw page dumps).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TTXCarousel;

// The header row of CEBRA pages, which have none, and of EP1 pages whose
// header row is blank: the placeholders are filled on screen with the page
// number, date and time.
inline constexpr std::string_view kForeignHeaderTemplate =
    "         wxMIV mpp DAY dd MTH \x03"
    " hh:nn.ss";

// The row text of the block of `length` bytes at `offset` of `data`: the bytes
// up to the first zero byte. False when the file ended before the end of the
// block; such a row is left as it was rather than filled with unread bytes.
bool BlockRowText(std::string_view data, std::size_t offset, std::size_t length, std::string_view& text);

// A page read from a foreign file is saved as TTI beside it.
void RenameForTti(TTXCarousel& carousel, const std::string& path);

// The end of a successful read: the carousel matches its file.
void FinishForeignPage(TTXCarousel& carousel);
