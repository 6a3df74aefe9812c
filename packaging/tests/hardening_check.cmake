# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the packaged program was built with Debian's hardening flags. hardening-check reads
# from the binary that it is position-independent, has a stack protector, and has read-only
# relocations bound at start-up. Fortified calls show in a binary only where the compiler knew
# the size of a buffer passed to the C library, which no call of this program's does, so for
# them the compile commands of the program's sources are read instead.
# Debian 12's flags ask for no control-flow protection (-fcf-protection), so it is not required.
#   cmake -DPROGRAM=... -DCOMPILE_COMMANDS=... -DSOURCE_DIR=... -P hardening_check.cmake
# Branch protection is an arm64 feature that Debian 13's hardening-check asks of amd64 too; the
# option that leaves it out is as new as the check.
set(options --nofortify --nocfprotection)
execute_process(COMMAND hardening-check --help OUTPUT_VARIABLE help ERROR_VARIABLE help)
if(help MATCHES "--nobranchprotection")
    list(APPEND options --nobranchprotection)
endif()
execute_process(COMMAND hardening-check ${options} ${PROGRAM}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "hardening-check failed (${result})")
endif()

# CMake writes each entry's fields one to a line, the command before the file; read line by line,
# as Debian 11's CMake 3.18 has no string(JSON). Only those two lines are read: the file's opening
# "[" would hold the whole list together as one element.
file(STRINGS ${COMPILE_COMMANDS} lines REGEX "^ *\"(command|file)\": ")
set(checked 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^ *\"command\": \"(.*)\",?$")
        set(command "${CMAKE_MATCH_1}")
        continue()
    endif()
    if(NOT line MATCHES "^ *\"file\": \"(.*)\",?$")
        continue()
    endif()
    set(file "${CMAKE_MATCH_1}")
    if(NOT file MATCHES "^${SOURCE_DIR}/(app|ui|experiment)/")
        continue()
    endif()
    foreach(flag "-D_FORTIFY_SOURCE=[1-9]" "-fstack-protector-strong")
        if(NOT command MATCHES " ${flag} ")
            message(FATAL_ERROR "${file} is compiled without ${flag}:\n${command}")
        endif()
    endforeach()
    math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "${COMPILE_COMMANDS} names none of the program's sources")
endif()
message(STATUS "${checked} sources compiled with fortified calls and a stack protector")
