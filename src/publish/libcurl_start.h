// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl's start for the whole process, which every transfer waits for.
#pragma once

// Starts libcurl once for the process; false when it could not.
bool LibcurlReady();
