# SPDX-License-Identifier: GPL-3.0-or-later
# The release is the newest entry of the package's changelog, as Debian reads
# it: the version, the date and the maintainer come from there and nowhere
# else. A new version is a new changelog entry.
#
# Sets WXMIV_VERSION (1.34), WXMIV_RELEASE_DATE (2026-12-21) and
# WXMIV_MAINTAINER (name <address>); WXMIV_RELEASE_YEAR (2026).
set(WXMIV_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../data/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WXMIV_CHANGELOG})

file(STRINGS ${WXMIV_CHANGELOG} wxmiv_heading LIMIT_COUNT 1 REGEX "^wxmiv \\(")
if(NOT wxmiv_heading MATCHES "^wxmiv \\(([0-9]+(\\.[0-9]+)+)\\) ")
  message(FATAL_ERROR "${WXMIV_CHANGELOG}: the first entry has no version of the form 1.34")
endif()
set(WXMIV_VERSION ${CMAKE_MATCH_1})

# The entry's trailer line: " -- Name <address>  Mon, 21 Dec 2026 14:05:00 +0000".
file(STRINGS ${WXMIV_CHANGELOG} wxmiv_trailer LIMIT_COUNT 1 REGEX "^ -- ")
if(NOT wxmiv_trailer MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${WXMIV_CHANGELOG}: the first entry's trailer line has no maintainer and date")
endif()
set(WXMIV_MAINTAINER ${CMAKE_MATCH_1})
set(wxmiv_day ${CMAKE_MATCH_2})
set(wxmiv_month_name ${CMAKE_MATCH_3})
set(wxmiv_year ${CMAKE_MATCH_4})
set(wxmiv_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND wxmiv_months ${wxmiv_month_name} wxmiv_month)
if(wxmiv_month LESS 0)
  message(FATAL_ERROR "${WXMIV_CHANGELOG}: '${wxmiv_month_name}' is not a month")
endif()
math(EXPR wxmiv_month "${wxmiv_month} + 1")
string(LENGTH ${wxmiv_day} wxmiv_day_length)
if(wxmiv_day_length EQUAL 1)
  set(wxmiv_day 0${wxmiv_day})
endif()
if(wxmiv_month LESS 10)
  set(wxmiv_month 0${wxmiv_month})
endif()
set(WXMIV_RELEASE_DATE ${wxmiv_year}-${wxmiv_month}-${wxmiv_day})
set(WXMIV_RELEASE_YEAR ${wxmiv_year})
