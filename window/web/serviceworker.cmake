# Writes the service worker for the finished site: its cache is named by a hash of every
# file it keeps, so that any change to the site is a new release to the browsers.
#
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DOUT=sw.js -DFILES="index.html;..."
#         -DFALLBACK_FILES="core-plain.js" -P serviceworker.cmake
set(digests "")
foreach(file IN LISTS FILES FALLBACK_FILES)
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 CONTENT_HASH)

# Each list as the items of a JavaScript array.
function(quoted out)
    set(entries "")
    foreach(file IN LISTS ARGN)
        list(APPEND entries "'${file}'")
    endforeach()
    list(JOIN entries ", " entries)
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()
quoted(FILES "./" ${FILES})
quoted(FALLBACK_FILES ${FALLBACK_FILES})
configure_file(${TEMPLATE} ${OUT} @ONLY)
