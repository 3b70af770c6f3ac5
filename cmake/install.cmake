# Installation (cmake --install build --prefix P) and the Debian package (cpack -G DEB).
#
# The binary goes to P/games, as Debian does for games (Policy 11.11: /usr/games, which is on
# the PATH of every Debian login); the desktop entry names it by its full installed path, so the
# menu entry also works for a prefix whose games folder is not on the PATH (~/.local/games).

set(GROMBY_BINDIR games CACHE STRING "folder of the game binary, relative to the prefix")
set(GROMBY_HOMEPAGE "https://gromby.org/" CACHE STRING "project home page (metainfo, package)")
set(GROMBY_SCREENSHOT_URL "https://gromby.org/screenshots/title.png" CACHE STRING "metainfo screenshot")
set(DATA ${CMAKE_SOURCE_DIR}/data)
set(GEN ${CMAKE_BINARY_DIR}/install)

install(TARGETS gromby RUNTIME DESTINATION ${GROMBY_BINDIR})

# Desktop entry: written at install time, when the prefix is known.
install(CODE "
  set(GROMBY_APP_ID ${GROMBY_APP_ID})
  set(GROMBY_EXEC \"\${CMAKE_INSTALL_PREFIX}/${GROMBY_BINDIR}/gromby\")
  configure_file(\"${DATA}/gromby.desktop.in\" \"${GEN}/${GROMBY_APP_ID}.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
       FILES \"${GEN}/${GROMBY_APP_ID}.desktop\")
")

foreach(size 32 48 64 128 256)
  install(FILES ${DATA}/icons/hicolor/${size}x${size}/apps/${GROMBY_APP_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

configure_file(${DATA}/gromby.metainfo.xml.in ${GEN}/${GROMBY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${GEN}/${GROMBY_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The man page and the changelog are installed compressed, as man and Debian expect. Made when
# CMake configures, so `cmake --install` works after building the game target alone (play.sh).
find_program(GZIP gzip REQUIRED)
configure_file(${DATA}/gromby.6.in ${GEN}/gromby.6 @ONLY)
configure_file(${DATA}/changelog.in ${GEN}/changelog @ONLY)
foreach(f gromby.6 changelog)
  execute_process(COMMAND ${GZIP} -9n -c ${GEN}/${f} OUTPUT_FILE ${GEN}/${f}.gz RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "gzip ${f}: ${rc}")
  endif()
endforeach()
install(FILES ${GEN}/gromby.6.gz DESTINATION share/man/man6)
install(FILES ${DATA}/copyright ${GEN}/changelog.gz DESTINATION share/doc/gromby)

# ---- the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gromby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "GROMBY developers")
set(CPACK_PACKAGE_CONTACT "GROMBY developers <gromby@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "super-strong hero wrecks a city for the insurance")
# CPack puts the summary first and indents these lines itself; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "GROMBY is a single-player 3D action game. A super-strong hero punches,
leaps, flies and throws cars through a procedurally generated city, and
every car, building and enemy destroyed is booked as insurance damages.

A career of ten claims with par times earns stars; free roam has no rules
at all. The heat brings police, soldiers, tanks, helicopters and the boss.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GROMBY_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Dependencies come from the linked shared libraries (dpkg-shlibdeps), never a list by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
