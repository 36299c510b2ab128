# The Windows artefacts made from the cross-built program: the installer (NSIS) and the
# portable zip. Here their inputs are generated from the identity; cmake/windows-program.cmake
# makes them once the program is built. Both are reproducible: the installer keeps no file
# times, and the zip's entries carry SOURCE_DATE_EPOCH (else 1980-01-01, the earliest a zip
# can say).
set(MAKIMAKIN_VERSION_QUAD "${MAKIMAKIN_VERSION_NUMBERS}")
string(REPLACE "," "." MAKIMAKIN_VERSION_QUAD "${MAKIMAKIN_VERSION_QUAD}")
set(nsi_file ${CMAKE_CURRENT_BINARY_DIR}/installer.nsi)
configure_file(installer.nsi.in ${nsi_file} @ONLY)

set(basename ${MAKIMAKIN_EXECUTABLE}-${MAKIMAKIN_FILE_VERSION}-win64)
set_property(GLOBAL PROPERTY MAKIMAKIN_NSI_FILE ${nsi_file})
set_property(GLOBAL PROPERTY MAKIMAKIN_WINDOWS_BASENAME ${basename})
set_property(GLOBAL PROPERTY MAKIMAKIN_INSTALLER ${CMAKE_CURRENT_BINARY_DIR}/${basename}-setup.exe)
set_property(GLOBAL PROPERTY MAKIMAKIN_PORTABLE_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${basename}.zip)
