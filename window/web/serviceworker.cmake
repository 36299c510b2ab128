# Writes the service worker for the finished site: its cache is named by a hash of every
# file it keeps, so that any change to the site is a new release to the browsers.
#
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DOUT=sw.js -DFILES="index.html;..." -P serviceworker.cmake
set(digests "")
set(entries "'./'")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    string(APPEND entries ", '${file}'")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 CONTENT_HASH)
set(FILES ${entries})
configure_file(${TEMPLATE} ${OUT} @ONLY)
