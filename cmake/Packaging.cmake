# What the installed program carries besides its executables, and the Debian
# package made of the install rules (cpack -G DEB, run by scripts/make-deb.sh).

set(VELTO_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(WIN32)
  # The program's folder: the licence with the notices of the libraries linked into
  # the executables, and a short Japanese introduction in the editor's own format
  # (Shift_JIS, CR LF), which Notepad reads as well.
  set(windows_license ${PROJECT_BINARY_DIR}/LICENSE)
  file(READ ${VELTO_LICENSE} project_license)
  file(READ ${PROJECT_SOURCE_DIR}/res/windows/ThirdPartyNotices.txt notices)
  file(WRITE ${windows_license} "${project_license}\n\n${notices}")
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/readme-ja.txt ${PROJECT_BINARY_DIR}/readme-ja.utf8.txt @ONLY)
  set(readme "${PROJECT_BINARY_DIR}/はじめにお読みください.txt")
  add_custom_command(OUTPUT ${readme}
                     COMMAND sh -c "iconv -f UTF-8 -t CP932 \"$0\" | sed 's/$/\\r/' > \"$1\""
                             ${PROJECT_BINARY_DIR}/readme-ja.utf8.txt ${readme}
                     DEPENDS ${PROJECT_BINARY_DIR}/readme-ja.utf8.txt VERBATIM)
  add_custom_target(velto_readme ALL DEPENDS ${readme})
  install(FILES ${windows_license} ${readme} DESTINATION ${CMAKE_INSTALL_BINDIR})
  return()
endif()

install(FILES ${VELTO_LICENSE} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velto)
set(CPACK_PACKAGE_VENDOR Orvik)
set(CPACK_PACKAGE_CONTACT "Orvik <velto@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plain-text editor for Japanese text files")
set(CPACK_PACKAGE_HOMEPAGE_URL https://velto.example.org/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary line comes from CPACK_PACKAGE_DESCRIPTION_SUMMARY.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Velto reads a Japanese text file in Shift_JIS, EUC-JP or ISO-2022-JP (JIS)\n"
    "with any line breaks, detects its kanji code itself, and saves it in the\n"
    "format chosen: Windows (Shift_JIS, CR LF), Unix (EUC-JP, LF), Network (JIS,\n"
    "CR LF) or Mac (Shift_JIS, CR). The command-line converter velto-conv\n"
    "detects and converts files the same way.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
# The libraries' packages from the binaries themselves (dpkg-shlibdeps), and wx's
# Japanese texts, which the program loads at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS wx3.2-i18n)
# Debian's copyright and changelog files, added to the package's own tree.
set(VELTO_DEBIAN_DOCS_DIR ${CMAKE_INSTALL_DOCDIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake.in ${PROJECT_BINARY_DIR}/DebianDocs.cmake @ONLY)
set(CPACK_INSTALL_SCRIPTS ${PROJECT_BINARY_DIR}/DebianDocs.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/DebianStrip.cmake.in ${PROJECT_BINARY_DIR}/DebianStrip.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/DebianStrip.cmake)
include(CPack)
