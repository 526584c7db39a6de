# Writes the page (index.html) and its offline worker (sw.js) into PAGE_DIR
# with @KASTELLON_BUILD@ replaced by the build's name: the first 16 hex
# digits of a hash over the code, the script and the data, so that every
# build that changes any of them has a name of its own; and
# @KASTELLON_VERSION@ by the game's version, and @KASTELLON_CHOICES@ by the
# table of player choices as CHOICES_COMMAND prints it (kastellon-choices
# --page, compiled for the browser and run by Node.js).
#   cmake -DSOURCE_DIR=web -DPAGE_DIR=build-web/page -DVERSION=X.Y \
#         "-DCHOICES_COMMAND=node;kastellon_choices.js" -P stamp_page.cmake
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
execute_process(COMMAND ${CHOICES_COMMAND} --page OUTPUT_VARIABLE choices
                RESULT_VARIABLE choices_result)
string(STRIP "${choices}" choices)
if(NOT choices_result EQUAL 0 OR NOT choices MATCHES "^\\[.*\\]$")
    message(FATAL_ERROR "stamp_page: ${CHOICES_COMMAND} --page failed: ${choices_result}")
endif()
foreach(file index.html sw.js)
    file(READ "${SOURCE_DIR}/${file}" text)
    string(REPLACE "@KASTELLON_BUILD@" "${build}" text "${text}")
    string(REPLACE "@KASTELLON_VERSION@" "${VERSION}" text "${text}")
    string(REPLACE "@KASTELLON_CHOICES@" "${choices}" text "${text}")
    file(WRITE "${PAGE_DIR}/${file}.new" "${text}")
    file(RENAME "${PAGE_DIR}/${file}.new" "${PAGE_DIR}/${file}")
endforeach()
