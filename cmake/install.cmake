# Installing the desktop game (cmake --install, make install PREFIX=...) and its Debian package
# (make package). The program looks for its content at ../share/skyhop beside itself, so an
# installed copy works wherever its prefix is.
include(GNUInstallDirs)

install(TARGETS skyhop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skyhop
  PATTERN "README.md" EXCLUDE)
install(FILES packaging/org.skyhop.Skyhop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.skyhop.Skyhop.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian wants its changelog and manual page compressed, with no time stamp in the gzip header.
find_program(SKYHOP_GZIP gzip)
if(SKYHOP_GZIP)
  set(_gz ${CMAKE_BINARY_DIR}/packaging)
  add_custom_command(OUTPUT ${_gz}/changelog.gz ${_gz}/skyhop.6.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_gz}
    COMMAND ${SKYHOP_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${_gz}/changelog.gz
    COMMAND ${SKYHOP_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/skyhop.6 > ${_gz}/skyhop.6.gz
    DEPENDS packaging/changelog packaging/skyhop.6 VERBATIM)
  add_custom_target(skyhop_packaging_docs ALL DEPENDS ${_gz}/changelog.gz ${_gz}/skyhop.6.gz)
  install(FILES ${_gz}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${_gz}/skyhop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skyhop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Skyhop developers <developers@skyhop.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button jumping game")
set(CPACK_PACKAGE_DESCRIPTION "Hold to charge, let go to leap to the next platform. Every landing
scores, the course never ends, and a chaser comes for runs that last too long.
Around the runs: coins, ten levels on a map, two shops, ten achievements, a
reward chest and music, all remembered across launches.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://skyhop.org")
# Dependencies come from the libraries the program links (dpkg-shlibdeps): Debian's SDL2 and Box2D.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
