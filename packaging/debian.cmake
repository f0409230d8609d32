# The Debian package that scripts/package.sh makes with `cpack -G DEB`: the
# program, its manual page, and README, copyright and changelog in
# /usr/share/doc/duemark. The library dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME duemark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "DUEMARK maintainers <maintainers@duemark.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep a record of unpaid bills on a four-week calendar")
set(CPACK_PACKAGE_DESCRIPTION
    "DUEMARK is a full-screen colour terminal program that keeps a record of\n"
    "unpaid bills in the file DUEMARK.DTA of the current directory and shows\n"
    "them on a perpetual four-week calendar. Bills are added, marked paid and\n"
    "changed by pointing at the calendar or by typing a bill's name code.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Menu 9 prints through lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
