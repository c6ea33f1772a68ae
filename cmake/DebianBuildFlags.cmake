# SPDX-License-Identifier: GPL-3.0-or-later
# Hardened programs, built with the flags Debian builds its packages with:
# `dpkg-buildflags` with every hardening feature (fortified functions, stack
# protector, read-only relocations bound at start, position-independent
# executables). The build type keeps the choice of optimisation and debug
# information, so -O and -g are left out. A Debug build is a developer's
# own and goes without them (fortification needs an optimising build).
#
# Adds the flags to everything defined after this file is included.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(wxmiv_debian_flags_default OFF)
else()
  set(wxmiv_debian_flags_default ON)
endif()
option(WXMIV_DEBIAN_BUILD_FLAGS "Build with the hardening flags of dpkg-buildflags" ${wxmiv_debian_flags_default})

if(WXMIV_DEBIAN_BUILD_FLAGS)
  find_program(WXMIV_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT WXMIV_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "WXMIV_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (Debian package dpkg-dev)")
  endif()

  # wxmiv_debian_flags(VARIABLE KIND): the flags of one kind as a list.
  # Options already in DEB_BUILD_MAINT_OPTIONS come later and so win.
  function(wxmiv_debian_flags variable kind)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
              ${WXMIV_DPKG_BUILDFLAGS} --get ${kind}
      # The source folder is the one that -ffile-prefix-map takes out of the
      # programs' debug information.
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
    set(${variable} ${flags} PARENT_SCOPE)
  endfunction()

  wxmiv_debian_flags(wxmiv_cppflags CPPFLAGS)
  wxmiv_debian_flags(wxmiv_cxxflags CXXFLAGS)
  wxmiv_debian_flags(wxmiv_ldflags LDFLAGS)
  add_compile_options(${wxmiv_cppflags} ${wxmiv_cxxflags})
  add_link_options(${wxmiv_ldflags})
  list(JOIN wxmiv_cppflags " " wxmiv_shown_cppflags)
  list(JOIN wxmiv_cxxflags " " wxmiv_shown_cxxflags)
  list(JOIN wxmiv_ldflags " " wxmiv_shown_ldflags)
  message(STATUS "Debian build flags: ${wxmiv_shown_cppflags} ${wxmiv_shown_cxxflags} ${wxmiv_shown_ldflags}")
endif()
