# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the editor and the tool: `cpack -G DEB` in the build
# folder writes wxmiv_<version>_<arch>.deb there. It is a native package: its
# version is the project's (cmake/Version.cmake), its changelog and copyright
# file come from data/debian/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wxmiv)
set(CPACK_PACKAGE_VENDOR "wxMIV")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Teletext page editor")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "wxMIV opens a teletext page or a carousel of subpages, draws it as a\n"
    "receiver draws it (Levels 1 to 3.5: objects, DRCS characters, side\n"
    "panels), and lets you type text in every national character set, spacing\n"
    "attributes and mosaic pixels, author enhanced pages, set the transmission\n"
    "properties, save TTI, T42 and EP1 files and publish them to an inserter by\n"
    "FTP, SFTP or into a folder. It reads VTX, VTP, EP1 and TTX pages and T42\n"
    "packet streams, turns pictures into mosaics, plays and exports carousels\n"
    "as animations, and checks pages for broadcast.\n"
    "\n"
    "The package also holds wxmiv-tool, which dumps, converts, splits, shows,\n"
    "renders and checks page files from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The maintainer of the newest changelog entry: the project's role address.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WXMIV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The libraries the programs load are read off the binaries by dpkg-shlibdeps,
# with the versions the build was linked against. Without it, the packages a
# Debian 12 build links against are named by hand.
find_program(WXMIV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(WXMIV_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libcurl is opened when a page is first published, so no binary names it.
  if(WXMIV_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
  endif()
else()
  set(deps "libc6, libstdc++6, libgcc-s1")
  if(WXMIV_BUILD_GUI)
    string(APPEND deps ", libwxbase3.2-1, libwxgtk3.2-1, libcurl4, libsecret-1-0, libglib2.0-0")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${deps}")
endif()
# Export opens the address in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

# A stripped install (cpack, cmake --install --strip) also drops what
# Debian's dh_strip drops from programs: the compilers' .comment section and
# the .note section.
set(wxmiv_programs wxmiv-tool)
if(TARGET wxmiv)
  list(APPEND wxmiv_programs wxmiv)
endif()
foreach(program IN LISTS wxmiv_programs)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(
        COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

include(CPack)
