// The program's version and the page it opens when none is named.
#pragma once

constexpr const char* kVersion = "1.34";
// The page opened at start when the command line names none.
constexpr const char* kDefaultPageName = "BBC100.tti";
