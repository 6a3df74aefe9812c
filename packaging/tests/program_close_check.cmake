# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the installed program offscreen with the closing helper preloaded and checks that its
# main window painted, was closed, and that the program then ended by itself with status 0.
#   cmake -DPROGRAM=... -DHELPER=... [-DARGUMENTS=<list>] -P program_close_check.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{LD_PRELOAD} ${HELPER})
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS} TIMEOUT 60
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${PROGRAM} did not end cleanly (${result}):\n${output}")
endif()
if(NOT output MATCHES "closed form1 ")
    message(FATAL_ERROR "the main window was not the one closed:\n${output}")
endif()
