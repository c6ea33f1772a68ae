// SPDX-License-Identifier: GPL-3.0-or-later
// Just enough JSON output for the tool: escaped strings.
#pragma once

#include <string>
#include <string_view>

// `text` as a JSON string literal, quotes included. Valid UTF-8 passes
// through; every byte that is not part of a valid UTF-8 sequence is written
// as \u00XX of its value, so any page text gives valid JSON.
std::string JsonString(std::string_view text);
