# The Windows executable's icon and version record, as a resource script
# generated from the identity values. Tests compile it with MinGW's windres on Linux.

# "1.00" is major 1, minor 0: FILEVERSION 1,0,0,0.
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)$" version_match "${MAKIMAKIN_FILE_VERSION}")
math(EXPR version_minor "${CMAKE_MATCH_2}")
set(MAKIMAKIN_VERSION_NUMBERS "${CMAKE_MATCH_1},${version_minor},0,0")

# The string table is named after the language and the code page, four hex digits each;
# the resource's own LANGUAGE is the language id split into its primary and sub language.
function(makimakin_hex4 out value)
    math(EXPR hex "${value}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "0000" hex "${hex}")
    string(REGEX MATCH "....$" hex "${hex}")
    string(TOUPPER "${hex}" hex)
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()
makimakin_hex4(language "${MAKIMAKIN_LANGUAGE_ID}")
makimakin_hex4(code_page "${MAKIMAKIN_CODE_PAGE}")
set(MAKIMAKIN_STRING_TABLE "${language}${code_page}")
math(EXPR MAKIMAKIN_PRIMARY_LANGUAGE "${MAKIMAKIN_LANGUAGE_ID} & 0x3FF" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR MAKIMAKIN_SUB_LANGUAGE "${MAKIMAKIN_LANGUAGE_ID} >> 10" OUTPUT_FORMAT HEXADECIMAL)

set(MAKIMAKIN_RC_FILE ${CMAKE_CURRENT_BINARY_DIR}/${MAKIMAKIN_EXECUTABLE}.rc)
configure_file(makimakin.rc.in ${MAKIMAKIN_RC_FILE} @ONLY)

# Linked into the program by window/CMakeLists.txt on Windows.
if(WIN32)
    enable_language(RC)
    add_library(makimakin_version_record OBJECT ${MAKIMAKIN_RC_FILE})
    set_source_files_properties(${MAKIMAKIN_RC_FILE} PROPERTIES OBJECT_DEPENDS ${MAKIMAKIN_ICO})
    add_dependencies(makimakin_version_record makimakin_icons)
endif()

# For the tests.
set_property(GLOBAL PROPERTY MAKIMAKIN_RC_FILE ${MAKIMAKIN_RC_FILE})
set_property(GLOBAL PROPERTY MAKIMAKIN_ICO ${MAKIMAKIN_ICO})
