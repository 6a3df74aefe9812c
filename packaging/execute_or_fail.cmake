# SPDX-License-Identifier: GPL-3.0-or-later
# execute_process that stops CMake with the command's status when the command fails, for the
# CMake 3.18 of Debian 11, which has no COMMAND_ERROR_IS_FATAL. A macro, so that the output
# variables it is given are set where it is called.
macro(execute_or_fail)
    execute_process(${ARGN} RESULT_VARIABLE stokes_execute_status)
    if(NOT stokes_execute_status EQUAL 0)
        string(REPLACE ";" " " stokes_execute_command "${ARGN}")
        message(FATAL_ERROR "Failed (${stokes_execute_status}): ${stokes_execute_command}")
    endif()
endmacro()
