# Writes the page (index.html) and its offline worker (sw.js) into PAGE_DIR
# with @KASTELLON_BUILD@ replaced by the build's name: the first 16 hex
# digits of a hash over the code, the script and the data, so that every
# build that changes any of them has a name of its own; and
# @KASTELLON_VERSION@ by the game's version.
#   cmake -DSOURCE_DIR=web -DPAGE_DIR=build-web/page -DVERSION=X.Y -P stamp_page.cmake
set(hashes "")
foreach(file kastellon.js kastellon.wasm kastellon.data)
    if(NOT EXISTS "${PAGE_DIR}/${file}")
        message(FATAL_ERROR "stamp_page: ${PAGE_DIR}/${file} is missing")
    endif()
    file(SHA256 "${PAGE_DIR}/${file}" hash)
    string(APPEND hashes "${hash}\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 build)
foreach(file index.html sw.js)
    file(READ "${SOURCE_DIR}/${file}" text)
    string(REPLACE "@KASTELLON_BUILD@" "${build}" text "${text}")
    string(REPLACE "@KASTELLON_VERSION@" "${VERSION}" text "${text}")
    file(WRITE "${PAGE_DIR}/${file}.new" "${text}")
    file(RENAME "${PAGE_DIR}/${file}.new" "${PAGE_DIR}/${file}")
endforeach()
