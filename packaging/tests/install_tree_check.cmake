# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder under /usr, as a distribution would, and checks that
# exactly the expected files arrive and that every PNG icon has the size its folder names.
#   cmake -DBUILD_DIR=... -DSTAGING_DIR=... -P install_tree_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

file(REMOVE_RECURSE ${STAGING_DIR})
set(ENV{DESTDIR} ${STAGING_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "install failed (${result}):\n${output}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${STAGING_DIR}/usr ${STAGING_DIR}/*)
expect_installed_files("${found}" "installed into ${STAGING_DIR}/usr")

# A PNG starts with an 8-byte signature and the IHDR chunk's length and name; width and height
# follow as big-endian 32-bit numbers.
function(hex32 value out)
    math(EXPR hex "${value}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING ${hex} 2 -1 hex)
    string(LENGTH ${hex} length)
    math(EXPR padding "8 - ${length}")
    string(REPEAT 0 ${padding} zeros)
    string(TOLOWER ${zeros}${hex} hex)
    set(${out} ${hex} PARENT_SCOPE)
endfunction()

foreach(side IN LISTS icon_sides)
    set(png ${STAGING_DIR}/usr/share/icons/hicolor/${side}x${side}/apps/${app_id}.png)
    file(READ ${png} header OFFSET 0 LIMIT 24 HEX)
    hex32(${side} side_hex)
    if(NOT header STREQUAL "89504e470d0a1a0a0000000d49484452${side_hex}${side_hex}")
        message(FATAL_ERROR "${png}: not a ${side} × ${side} PNG (header ${header})")
    endif()
endforeach()
