# Makes the Windows installer from the finished windows-dist folder:
#   cmake -DKASTELLON_DIST_DIR=... -DKASTELLON_INSTALLER_FILE=... -DKASTELLON_ICON_FILE=...
#         -DKASTELLON_LICENSE_FILE=... -DKASTELLON_VERSION=X.Y[.Z] -DMAKENSIS=...
#         -DTEMPLATE=installer.nsi.in -DSCRIPT=out.nsi -P make_installer.cmake
# The uninstaller deletes each file the installer put in, by name, so the
# list is taken from the folder as it is when the installer is made.
file(GLOB_RECURSE pictures RELATIVE ${KASTELLON_DIST_DIR} ${KASTELLON_DIST_DIR}/Bilder/*)
file(GLOB sounds RELATIVE ${KASTELLON_DIST_DIR} ${KASTELLON_DIST_DIR}/sound*.wav)
file(GLOB demos RELATIVE ${KASTELLON_DIST_DIR} ${KASTELLON_DIST_DIR}/demos/*.kdemo)
set(programs)
foreach(program Kastellon.exe KastellonClassic.exe)
    if(EXISTS ${KASTELLON_DIST_DIR}/${program})
        list(APPEND programs ${program})
    endif()
endforeach()
if(NOT pictures OR NOT sounds OR NOT programs)
    message(FATAL_ERROR "${KASTELLON_DIST_DIR} lacks the executables, their pictures or their sounds")
endif()
list(SORT pictures)
list(SORT sounds)
list(SORT demos)

# The installer lists each file by name, in this order (a folder read by
# makensis itself would come in the file system's order), and the
# uninstaller deletes each by name.
set(installs "")
set(deletes "")
set(folders "")
set(bytes 0)
set(last_folder "")
foreach(file ${programs} ${pictures} ${sounds} ${demos})
    file(SIZE ${KASTELLON_DIST_DIR}/${file} size)
    math(EXPR bytes "${bytes} + ${size}")
    string(REPLACE "/" "\\" windows_path "${file}")
    get_filename_component(folder ${file} DIRECTORY)
    if(NOT folder STREQUAL last_folder)
        string(REPLACE "/" "\\" windows_folder "\\${folder}")
        if(NOT folder)
            set(windows_folder "")
        endif()
        string(APPEND installs "    SetOutPath \"$INSTDIR${windows_folder}\"\n")
        set(last_folder "${folder}")
    endif()
    string(APPEND installs "    File \"${KASTELLON_DIST_DIR}/${file}\"\n")
    string(APPEND deletes "    Delete \"$INSTDIR\\${windows_path}\"\n")
    get_filename_component(folder ${file} DIRECTORY)
    while(folder)
        list(APPEND folders ${folder})
        get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
endforeach()
# The deepest folders first, each removed only when empty.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder ${folders})
    string(REPLACE "/" "\\" windows_path "${folder}")
    string(APPEND deletes "    RMDir \"$INSTDIR\\${windows_path}\"\n")
endforeach()
string(REGEX REPLACE "\n$" "" KASTELLON_UNINSTALL_DELETES "${deletes}")

# A Start menu entry for each executable, the recommended one first; the
# demo files open with the recommended one, which plays them back.
set(shortcuts "")
set(unshortcuts "")
if(EXISTS ${KASTELLON_DIST_DIR}/Kastellon.exe)
    string(APPEND shortcuts
        "    CreateShortcut \"$SMPROGRAMS\\Kastellon.lnk\" \"$INSTDIR\\Kastellon.exe\" \"\" "
        "\"$INSTDIR\\Kastellon.exe\" 0\n"
        "    WriteRegStr HKLM \"Software\\Classes\\.kdemo\" \"\" \"Kastellon.Demo\"\n"
        "    WriteRegStr HKLM \"Software\\Classes\\Kastellon.Demo\" \"\" \"Kastellon demo\"\n"
        "    WriteRegStr HKLM \"Software\\Classes\\Kastellon.Demo\\DefaultIcon\" \"\" "
        "\"$INSTDIR\\Kastellon.exe,0\"\n"
        "    WriteRegStr HKLM \"Software\\Classes\\Kastellon.Demo\\shell\\open\\command\" \"\" "
        "'\"$INSTDIR\\Kastellon.exe\" --playback \"%1\"'\n"
        "    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'\n")
    string(APPEND unshortcuts
        "    Delete \"$SMPROGRAMS\\Kastellon.lnk\"\n"
        "    ReadRegStr $0 HKLM \"Software\\Classes\\.kdemo\" \"\"\n"
        "    StrCmp $0 \"Kastellon.Demo\" 0 +2\n"
        "    DeleteRegKey HKLM \"Software\\Classes\\.kdemo\"\n"
        "    DeleteRegKey HKLM \"Software\\Classes\\Kastellon.Demo\"\n"
        "    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'\n")
endif()
if(EXISTS ${KASTELLON_DIST_DIR}/KastellonClassic.exe)
    string(APPEND shortcuts
        "    CreateShortcut \"$SMPROGRAMS\\Kastellon (classic DirectX).lnk\" "
        "\"$INSTDIR\\KastellonClassic.exe\" \"\" \"$INSTDIR\\KastellonClassic.exe\" 0\n")
    string(APPEND unshortcuts "    Delete \"$SMPROGRAMS\\Kastellon (classic DirectX).lnk\"\n")
endif()
# The registry's icon and the game's entry name the recommended executable
# when there is one.
list(GET programs 0 KASTELLON_MAIN_PROGRAM)
string(REGEX REPLACE "\n$" "" KASTELLON_SHORTCUTS "${shortcuts}")
string(REGEX REPLACE "\n$" "" KASTELLON_UNINSTALL_SHORTCUTS "${unshortcuts}")
string(REGEX REPLACE "\n$" "" KASTELLON_INSTALL_FILES "${installs}")
math(EXPR KASTELLON_INSTALLED_KB "(${bytes} + 1023) / 1024")

string(REPLACE "." ";" parts "${KASTELLON_VERSION}.0.0")
list(GET parts 0 KASTELLON_VERSION_MAJOR)
list(GET parts 1 KASTELLON_VERSION_MINOR)
list(GET parts 2 KASTELLON_VERSION_PATCH)
configure_file(${TEMPLATE} ${SCRIPT} @ONLY)
get_filename_component(out_dir ${KASTELLON_INSTALLER_FILE} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND ${MAKENSIS} -V2 -NOCD ${SCRIPT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "makensis failed on ${SCRIPT}")
endif()
