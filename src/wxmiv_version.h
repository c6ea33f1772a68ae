// SPDX-License-Identifier: GPL-3.0-or-later
// The release of both programs. The build defines WXMIV_VERSION and
// WXMIV_RELEASE_YEAR from the newest entry of the package's changelog
// (target wxmiv_version).
#pragma once

constexpr const char* kVersion = WXMIV_VERSION;

// What --version prints after the program's name and version.
constexpr const char* kVersionNotice =
    "Copyright (C) " WXMIV_RELEASE_YEAR
    " The wxMIV developers\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
