# The changelog at the top of the tree, kept by hand in Debian's format: the package carries
# it as changelog.gz, and the AppStream metadata's <releases> are made from it here.

set(MAKIMAKIN_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MAKIMAKIN_CHANGELOG})
file(STRINGS ${MAKIMAKIN_CHANGELOG} changelog_lines ENCODING UTF-8)

set(month_numbers Jan 01 Feb 02 Mar 03 Apr 04 May 05 Jun 06 Jul 07 Aug 08 Sep 09 Oct 10
                  Nov 11 Dec 12)

# XML text: the three characters that may not stand as they are.
function(makimakin_xml_text out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(MAKIMAKIN_RELEASES_XML "")
set(version "")
set(items "")
set(item "")
foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^makimakin \\(([^)]+)\\) ")
        set(version ${CMAKE_MATCH_1})
        set(items "")
        set(item "")
        if(NOT MAKIMAKIN_TOP_CHANGELOG_VERSION)
            set(MAKIMAKIN_TOP_CHANGELOG_VERSION ${version})
        endif()
    elseif(line MATCHES "^  \\* (.*)$")
        if(item)
            string(APPEND items "          <li>${item}</li>\n")
        endif()
        makimakin_xml_text(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    +(.*)$" AND item)
        makimakin_xml_text(more "${CMAKE_MATCH_1}")
        string(APPEND item " ${more}")
    elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        set(day ${CMAKE_MATCH_1})
        set(year ${CMAKE_MATCH_3})
        list(FIND month_numbers ${CMAKE_MATCH_2} month_index)
        math(EXPR month_index "${month_index} + 1")
        list(GET month_numbers ${month_index} month)
        if(item)
            string(APPEND items "          <li>${item}</li>\n")
        endif()
        string(APPEND MAKIMAKIN_RELEASES_XML
            "    <release version=\"${version}\" date=\"${year}-${month}-${day}\">\n"
            "      <description>\n"
            "        <ul>\n"
            "${items}"
            "        </ul>\n"
            "      </description>\n"
            "    </release>\n")
        set(version "")
        set(item "")
        if(NOT MAKIMAKIN_RELEASE_DATE)
            set(MAKIMAKIN_RELEASE_DATE "${year}-${month}-${day}")
        endif()
    endif()
endforeach()
string(REGEX REPLACE "\n$" "" MAKIMAKIN_RELEASES_XML "${MAKIMAKIN_RELEASES_XML}")

if(NOT MAKIMAKIN_TOP_CHANGELOG_VERSION STREQUAL MAKIMAKIN_FILE_VERSION)
    message(FATAL_ERROR "CHANGELOG's newest entry is ${MAKIMAKIN_TOP_CHANGELOG_VERSION}, "
                        "the program is ${MAKIMAKIN_FILE_VERSION}: add an entry for it")
endif()
# The About box's version line, "YYYY/MM/DD Ver ...", carries the same date.
string(REGEX MATCH "^([0-9]+)/([0-9]+)/([0-9]+) " date_match "${MAKIMAKIN_VERSION_LINE}")
if(NOT MAKIMAKIN_RELEASE_DATE STREQUAL "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3}")
    message(FATAL_ERROR "CHANGELOG's newest entry is dated ${MAKIMAKIN_RELEASE_DATE}, "
                        "the version line says ${MAKIMAKIN_VERSION_LINE}")
endif()
