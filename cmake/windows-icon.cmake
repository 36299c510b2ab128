# The executable's icon in a Windows build (included by app/CMakeLists.txt), which has no Qt
# of its own: either the icon a Linux build of this tree already made (MAKIMAKIN_ICO_SOURCE),
# or one made here by the same icon tool, built for the build machine with its Qt.
set(MAKIMAKIN_ICO_SOURCE "" CACHE FILEPATH "A ready-made icon for the executable")
set(MAKIMAKIN_ICO ${CMAKE_CURRENT_BINARY_DIR}/${MAKIMAKIN_EXECUTABLE}.ico)
set(art ${CMAKE_CURRENT_SOURCE_DIR}/images/makimakin.xpm)
if(MAKIMAKIN_ICO_SOURCE)
    add_custom_command(OUTPUT ${MAKIMAKIN_ICO}
        COMMAND ${CMAKE_COMMAND} -E copy ${MAKIMAKIN_ICO_SOURCE} ${MAKIMAKIN_ICO}
        DEPENDS ${MAKIMAKIN_ICO_SOURCE}
        COMMENT "Windows icon"
        VERBATIM)
else()
    include(ExternalProject)
    set(host_tools ${CMAKE_CURRENT_BINARY_DIR}/host-tools)
    ExternalProject_Add(makimakin_host_tools
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host-tools
        BINARY_DIR ${host_tools}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${host_tools}/makimakin_iconmaker)
    add_custom_command(OUTPUT ${MAKIMAKIN_ICO}
        COMMAND ${host_tools}/makimakin_iconmaker ico ${art} ${MAKIMAKIN_ICO} 32 48 256
        DEPENDS makimakin_host_tools ${art}
        COMMENT "Windows icon"
        VERBATIM)
endif()
add_custom_target(makimakin_icons ALL DEPENDS ${MAKIMAKIN_ICO})
