# The Windows artefacts made from the cross-built program: the installer (NSIS) and the
# portable zip. Both are reproducible: the installer keeps no file times, and the zip's
# entries carry SOURCE_DATE_EPOCH (else 1980-01-01, the earliest a zip can say).
set(MAKIMAKIN_VERSION_QUAD "${MAKIMAKIN_VERSION_NUMBERS}")
string(REPLACE "," "." MAKIMAKIN_VERSION_QUAD "${MAKIMAKIN_VERSION_QUAD}")
set(MAKIMAKIN_NSI_FILE ${CMAKE_CURRENT_BINARY_DIR}/installer.nsi)
configure_file(${CMAKE_CURRENT_LIST_DIR}/installer.nsi.in ${MAKIMAKIN_NSI_FILE} @ONLY)

set(MAKIMAKIN_WINDOWS_BASENAME ${MAKIMAKIN_EXECUTABLE}-${MAKIMAKIN_FILE_VERSION}-win64)
set(MAKIMAKIN_INSTALLER ${CMAKE_CURRENT_BINARY_DIR}/${MAKIMAKIN_WINDOWS_BASENAME}-setup.exe)
set(MAKIMAKIN_PORTABLE_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${MAKIMAKIN_WINDOWS_BASENAME}.zip)

# MAKIMAKIN_WINDOWS_EXE is the cross-built program, and MAKIMAKIN_WINDOWS_EXE_TARGET the
# target that builds it; both are set before app/ is read.
if(MAKIMAKIN_WINDOWS_EXE)
    set(exe ${MAKIMAKIN_WINDOWS_EXE})
    set(target ${MAKIMAKIN_WINDOWS_EXE_TARGET})
    find_program(MAKIMAKIN_MAKENSIS makensis REQUIRED)
    find_program(MAKIMAKIN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
    set(licence ${PROJECT_SOURCE_DIR}/LICENSE)
    add_custom_command(OUTPUT ${MAKIMAKIN_INSTALLER}
        COMMAND ${MAKIMAKIN_MAKENSIS} -V2 -INPUTCHARSET UTF8
            -DEXE_FILE=${exe} -DLICENSE_FILE=${licence} -DOUT_FILE=${MAKIMAKIN_INSTALLER}
            ${MAKIMAKIN_NSI_FILE}
        DEPENDS ${MAKIMAKIN_NSI_FILE} ${exe} ${target} ${licence} ${MAKIMAKIN_ICO} makimakin_icons
        COMMENT "Making the Windows installer"
        VERBATIM)
    add_custom_command(OUTPUT ${MAKIMAKIN_PORTABLE_ZIP}
        COMMAND ${MAKIMAKIN_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/portablezip.py
            ${MAKIMAKIN_PORTABLE_ZIP} ${MAKIMAKIN_WINDOWS_BASENAME}
            ${exe}=${MAKIMAKIN_EXECUTABLE}.exe ${licence}=LICENSE.txt
        DEPENDS ${exe} ${target} ${licence} ${CMAKE_CURRENT_LIST_DIR}/portablezip.py
        COMMENT "Making the portable Windows zip"
        VERBATIM)
    add_custom_target(makimakin_windows_distribution ALL
        DEPENDS ${MAKIMAKIN_INSTALLER} ${MAKIMAKIN_PORTABLE_ZIP})
    set_property(GLOBAL PROPERTY MAKIMAKIN_INSTALLER ${MAKIMAKIN_INSTALLER})
    set_property(GLOBAL PROPERTY MAKIMAKIN_PORTABLE_ZIP ${MAKIMAKIN_PORTABLE_ZIP})
endif()
