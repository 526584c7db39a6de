# Run at install time: copies every file that the generator lists
# (kastellon-assetgen --list) from the run directory to the data directory,
# keeping its relative path. Expects KASTELLON_ASSETGEN, KASTELLON_RUN_DIR and
# KASTELLON_ASSET_DESTINATION.
execute_process(COMMAND "${KASTELLON_ASSETGEN}" --list
                OUTPUT_VARIABLE outputs
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${KASTELLON_ASSETGEN} --list failed: ${result}")
endif()
string(STRIP "${outputs}" outputs)
string(REPLACE "\n" ";" outputs "${outputs}")
foreach(file IN LISTS outputs)
    get_filename_component(directory "${KASTELLON_ASSET_DESTINATION}/${file}" DIRECTORY)
    # Readable by all, whatever the umask the generator ran under.
    file(INSTALL "${KASTELLON_RUN_DIR}/${file}" DESTINATION "${directory}"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
