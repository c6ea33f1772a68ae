// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the check for broadcast (broadcast_check.h), each adding its
// findings to one list.
#pragma once

#include <string>
#include <vector>

#include "editor/broadcast_check.h"

class TTXPage;
struct TTXPacket;

using BroadcastFindings = std::vector<BroadcastFinding>;

void AddBroadcastFinding(BroadcastFindings& out, FindingSeverity severity, int subpage, int row,
                         int firstColumn, int lastColumn, const char* code, std::string words);

// The subpage's transmission fields: cycle time, links, page status, and
// what a packet stream gave it damaged (broadcast_check_fields.cpp).
void CheckBroadcastFields(const TTXPage& page, int subpage, bool inCarousel, BroadcastFindings& out);
// Its display rows: the header, double height, rows too long, a subpage
// that shows nothing (broadcast_check_rows.cpp).
void CheckBroadcastRows(const TTXPage& page, int subpage, BroadcastFindings& out);
// Packets of rows 25 to 29 (those of the file's head with subpage -1):
// without cells, sent twice, of a designation receivers do not know
// (broadcast_check_packets.cpp).
void CheckBroadcastPackets(const std::vector<TTXPacket>& packets, int subpage, BroadcastFindings& out);
// The X/26 triplets as a receiver walks them (broadcast_check_triplets.cpp).
void CheckBroadcastTriplets(const TTXPage& page, int subpage, BroadcastFindings& out);
