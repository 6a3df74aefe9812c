# SPDX-License-Identifier: GPL-3.0-or-later
# The committed icon file of the Windows build must be what the pictures give today, but for the
# rounding of translucent pixels (icon_file_compare).
#   cmake -DTOOL=<windows_icon> -DCOMPARE=<icon_file_compare> -DCOMMITTED=<stokes-demo.ico>
#         -DOUTPUT=<fresh.ico> "-DARGUMENTS=<side;drawing;...>" -P windows_icon_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../execute_or_fail.cmake)
execute_or_fail(COMMAND ${TOOL} ${OUTPUT} ${ARGUMENTS})
execute_process(COMMAND ${COMPARE} ${OUTPUT} ${COMMITTED} RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "${COMMITTED} is not what the pictures give now; write it anew with "
                        "cmake --build <build folder> --target windows_icon_update")
endif()
