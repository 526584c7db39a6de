# Run right after the page's link: Emscripten's file packager gives the packed
# data a random id at every link, so that the same code and data linked again
# made another kastellon.js, and with it another build name. The id becomes
# the data's own SHA-256, written as a UUID: kastellon.js changes only when
# the code or the data does.
#   cmake -DPAGE_DIR=build-web/page -P package_id.cmake
file(SHA256 "${PAGE_DIR}/kastellon.data" hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id
       "${hash}")
file(READ "${PAGE_DIR}/kastellon.js" script)
string(REGEX MATCHALL "\"package_uuid\": *\"[0-9a-f-]+\"" found "${script}")
list(LENGTH found count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "package_id: ${PAGE_DIR}/kastellon.js names the packed data's id "
                        "${count} times, not once (another Emscripten?)")
endif()
string(REGEX REPLACE "\"package_uuid\": *\"[0-9a-f-]+\"" "\"package_uuid\": \"${id}\"" script
       "${script}")
file(WRITE "${PAGE_DIR}/kastellon.js.new" "${script}")
file(RENAME "${PAGE_DIR}/kastellon.js.new" "${PAGE_DIR}/kastellon.js")
