# The Debian package: `cpack -G DEB` in the build folder makes makimakin_1.00_<arch>.deb
# from the same install rules as `cmake --install`.

set(CPACK_PACKAGE_NAME ${MAKIMAKIN_EXECUTABLE})
set(CPACK_PACKAGE_VERSION ${MAKIMAKIN_FILE_VERSION})
set(CPACK_PACKAGE_VENDOR ${MAKIMAKIN_PUBLISHER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${MAKIMAKIN_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inductor colour code calculator (${MAKIMAKIN_NAME})")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "${MAKIMAKIN_NAME} reads the colour code of a colour-dot inductor (three coloured"
    "dots on a radial coil) and states its inductance. Pick the three colours on the"
    "drawing of the part and press the button; the result reads, for example,"
    "4.7μＨです。 The interface is in Japanese."
    ""
    "${MAKIMAKIN_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The makimakin authors <makimakin@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a Japanese face every text of the window is an empty box: any proportional Japanese
# Gothic face will do. dpkg-shlibdeps adds the libraries to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic | fonts-takao-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
