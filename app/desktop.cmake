# Linux desktop integration: icons, desktop entry and AppStream metadata, generated
# from the identity values and installed under the freedesktop.org names.

# The icons, scaled from the window icon art by a small Qt tool built here.
add_executable(makimakin_iconmaker iconmaker.cpp)
target_link_libraries(makimakin_iconmaker PRIVATE Qt6::Gui)
set_target_properties(makimakin_iconmaker PROPERTIES AUTOMOC OFF)

set(art ${CMAKE_CURRENT_SOURCE_DIR}/images/makimakin.xpm)
set(icon_files)
foreach(size IN LISTS MAKIMAKIN_ICON_SIZES)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps/${MAKIMAKIN_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps
        COMMAND makimakin_iconmaker png ${art} ${size} ${png}
        DEPENDS makimakin_iconmaker ${art}
        COMMENT "Icon ${size}x${size}"
        VERBATIM)
    list(APPEND icon_files ${png})
endforeach()
set(MAKIMAKIN_ICO ${CMAKE_CURRENT_BINARY_DIR}/${MAKIMAKIN_EXECUTABLE}.ico)
add_custom_command(OUTPUT ${MAKIMAKIN_ICO}
    COMMAND makimakin_iconmaker ico ${art} ${MAKIMAKIN_ICO} 32 48 256
    DEPENDS makimakin_iconmaker ${art}
    COMMENT "Windows icon"
    VERBATIM)
add_custom_target(makimakin_icons ALL DEPENDS ${icon_files} ${MAKIMAKIN_ICO})

# The changelog and the manual page as Debian ships them: compressed as far as gzip goes, with
# no name or time stamp inside, so that the package stays the same from the same sources.
set(MAKIMAKIN_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
set(MAKIMAKIN_MANUAL_GZ ${CMAKE_CURRENT_BINARY_DIR}/${MAKIMAKIN_EXECUTABLE}.1.gz)
foreach(pair "CHANGELOG;${MAKIMAKIN_CHANGELOG_GZ}"
             "app/${MAKIMAKIN_EXECUTABLE}.1;${MAKIMAKIN_MANUAL_GZ}")
    list(GET pair 0 source)
    list(GET pair 1 compressed)
    add_custom_command(OUTPUT ${compressed}
        COMMAND sh -c "gzip -9 -n -c \"$1\" >\"$2\"" sh ${PROJECT_SOURCE_DIR}/${source} ${compressed}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        COMMENT "Compressing ${source}"
        VERBATIM)
endforeach()
add_custom_target(makimakin_documents ALL DEPENDS ${MAKIMAKIN_CHANGELOG_GZ} ${MAKIMAKIN_MANUAL_GZ})

# The screenshot's size, read from its PNG header, for the metadata.
file(READ ${MAKIMAKIN_SCREENSHOT} png_header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING ${png_header} 0 8 width_hex)
string(SUBSTRING ${png_header} 8 8 height_hex)
math(EXPR MAKIMAKIN_SCREENSHOT_WIDTH "0x${width_hex}")
math(EXPR MAKIMAKIN_SCREENSHOT_HEIGHT "0x${height_hex}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MAKIMAKIN_SCREENSHOT})

# The releases, each with what it changed, from the changelog.
include(changelog.cmake)

set(MAKIMAKIN_DESKTOP_FILE ${CMAKE_CURRENT_BINARY_DIR}/${MAKIMAKIN_APP_ID}.desktop)
set(MAKIMAKIN_METAINFO_FILE ${CMAKE_CURRENT_BINARY_DIR}/${MAKIMAKIN_APP_ID}.metainfo.xml)
configure_file(makimakin.desktop.in ${MAKIMAKIN_DESKTOP_FILE} @ONLY)
configure_file(makimakin.metainfo.xml.in ${MAKIMAKIN_METAINFO_FILE} @ONLY)

if(UNIX AND NOT APPLE)
    install(FILES ${MAKIMAKIN_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${MAKIMAKIN_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size IN LISTS MAKIMAKIN_ICON_SIZES)
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps/${MAKIMAKIN_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
    install(FILES ${MAKIMAKIN_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${MAKIMAKIN_MANUAL_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# For the tests.
set_property(GLOBAL PROPERTY MAKIMAKIN_APP_ID ${MAKIMAKIN_APP_ID})
set_property(GLOBAL PROPERTY MAKIMAKIN_DESKTOP_FILE ${MAKIMAKIN_DESKTOP_FILE})
set_property(GLOBAL PROPERTY MAKIMAKIN_METAINFO_FILE ${MAKIMAKIN_METAINFO_FILE})
set_property(GLOBAL PROPERTY MAKIMAKIN_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
set_property(GLOBAL PROPERTY MAKIMAKIN_ICON_SIZES ${MAKIMAKIN_ICON_SIZES})
