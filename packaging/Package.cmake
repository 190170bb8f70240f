# The Debian package: `cpack -G DEB` in the build folder. The program sits in
# /usr/lib/korvane with its help beside it (it opens help/manual.html next to
# its own file); /usr/bin has links to it and the command-line program.
if(NOT TARGET korvane OR NOT TARGET korvane-cli)
  return()
endif()

set(KORVANE_LIBDIR lib/korvane)
install(TARGETS korvane RUNTIME DESTINATION ${KORVANE_LIBDIR} COMPONENT korvane)
install(TARGETS korvane-cli RUNTIME DESTINATION bin COMPONENT korvane)
install(FILES ${PROJECT_SOURCE_DIR}/help/manual.html DESTINATION ${KORVANE_LIBDIR}/help COMPONENT korvane)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(CREATE_LINK ../${KORVANE_LIBDIR}/korvane ${CMAKE_CURRENT_BINARY_DIR}/packaging/korvane SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/korvane DESTINATION bin COMPONENT korvane)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvane.desktop DESTINATION share/applications COMPONENT korvane)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvane.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT korvane)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/korvane COMPONENT korvane)

set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brelmor)
set(CPACK_PACKAGE_CONTACT "Korvane developers <korvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Searches the contents of many files at once")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvane searches the contents of many Shift-JIS (CP932) text files for several keywords at once, lists function definitions of C/C++, Java and Visual Basic sources and builds their call trees. Japanese user interface; korvane-cli runs the same searches without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL korvane)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
