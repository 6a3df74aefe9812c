# SPDX-License-Identifier: GPL-3.0-or-later
# Every file an installation holds, relative to its prefix: the same list for an install into a
# staging folder and for the Debian and RPM packages; and what the two package checks share.
set(app_id io.github.stokes_demo.StokesDemo)
set(installed_files
    bin/stokes-demo
    share/applications/${app_id}.desktop
    share/metainfo/${app_id}.metainfo.xml
    share/doc/stokes-demo/copyright
    share/doc/stokes-demo/${CHANGELOG}.gz
    share/man/man1/stokes-demo.1.gz
    share/man/ru/man1/stokes-demo.1.gz
    share/icons/hicolor/scalable/apps/${app_id}.svg
)
set(icon_sides 16 24 32 48 64 128 256)
foreach(side IN LISTS icon_sides)
    list(APPEND installed_files share/icons/hicolor/${side}x${side}/apps/${app_id}.png)
endforeach()
if(LINTIAN_OVERRIDE)
    list(APPEND installed_files share/lintian/overrides/stokes-demo)
endif()
list(SORT installed_files)

# Fails unless `found` holds exactly the files above.
function(expect_installed_files found where)
    list(SORT found)
    set(missing ${installed_files})
    list(REMOVE_ITEM missing ${found})
    set(unexpected ${found})
    list(REMOVE_ITEM unexpected ${installed_files})
    if(missing OR unexpected)
        list(JOIN missing "\n  " missing)
        list(JOIN unexpected "\n  " unexpected)
        message(FATAL_ERROR "${where}\nmissing:\n  ${missing}\nnot expected:\n  ${unexpected}")
    endif()
endfunction()

# The regular files of a listing in `ls -l` form (dpkg-deb --contents, rpm -qlpv), each as its
# permissions and its path below /usr: "-rwxr-xr-x bin/stokes-demo".
function(regular_files listing out)
    string(REGEX MATCHALL "(^|\n)-[^\n]*" lines "${listing}")
    set(files)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^\n?(-[rwxsStT-]+) .* \\.?/usr/([^ ]+)$" "\\1 \\2" file "${line}")
        list(APPEND files "${file}")
    endforeach()
    list(SORT files)
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Makes the package of one CPack generator into an empty OUTPUT_DIR and fails unless it is
# PACKAGE alone.
function(make_package generator)
    file(REMOVE_RECURSE ${OUTPUT_DIR})
    execute_process(
        COMMAND ${CPACK_COMMAND} -G ${generator} --config ${CPACK_CONFIG} -B ${OUTPUT_DIR}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cpack failed (${result}):\n${output}")
    endif()
    file(GLOB packages ${OUTPUT_DIR}/*.deb ${OUTPUT_DIR}/*.rpm)
    if(NOT packages STREQUAL PACKAGE)
        message(FATAL_ERROR "expected ${PACKAGE} alone, found: ${packages}")
    endif()
    file(SIZE ${PACKAGE} size)
    message(STATUS "${PACKAGE}: ${size} bytes")
endfunction()
