# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program without a graphical session and checks all it says and its status.
#   cmake -DPROGRAM=... -DCASE=no_display|unreachable_display -P no_display_check.cmake
set(environment --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM --unset=DISPLAY)
if(CASE STREQUAL "unreachable_display")
    # A display number far above any that Xvfb or a desktop takes.
    list(APPEND environment DISPLAY=:65000)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROGRAM}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
set(expected "stokes-demo: программе нужен графический сеанс (дисплей X или Wayland), а его нет
stokes-demo: the program needs a graphical session (an X display or Wayland), and there is none
")
if(NOT status STREQUAL "1")
    message(FATAL_ERROR "status ${status}, expected 1; standard error:\n${errors}")
endif()
if(NOT errors STREQUAL expected)
    message(FATAL_ERROR "standard error:\n${errors}\nexpected:\n${expected}")
endif()
if(NOT output STREQUAL "")
    message(FATAL_ERROR "standard output, expected none:\n${output}")
endif()
