# Builds the Debian package with CPack and checks its control fields and contents.
#   cmake -DCPACK_CONFIG=... -DOUTPUT_DIR=... -DCPACK_COMMAND=... -DDPKG_DEB=... -P ...
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

file(REMOVE_RECURSE ${OUTPUT_DIR})
execute_process(COMMAND ${CPACK_COMMAND} -G DEB --config ${CPACK_CONFIG} -B ${OUTPUT_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
file(GLOB package ${OUTPUT_DIR}/stokes-demo_*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${OUTPUT_DIR}, found: ${package}")
endif()

function(control_field name out)
    execute_process(COMMAND ${DPKG_DEB} --field ${package} ${name}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One row per requirement: a control field and a pattern its value must match. Depends is
# computed from the libraries the program links directly; Qt's GUI library may come only
# through its widgets library, so it is not asked for.
set(expected_fields
    "Package=^stokes-demo$"
    "Section=^education$"
    "Maintainer=^stokes-demo developers <noreply@localhost>$"
    "Depends=(^|, )libc6 \\("
    "Depends=(^|, )libstdc\\+\\+6 \\("
    "Depends=(^|, )libqt6core6 \\("
    "Depends=(^|, )libqt6widgets6 \\("
    "Description=^falling-ball viscosity measurement for the physics lab\n .*Stokes' law"
)
foreach(row IN LISTS expected_fields)
    string(FIND "${row}" "=" equals)
    string(SUBSTRING "${row}" 0 ${equals} name)
    math(EXPR pattern_start "${equals} + 1")
    string(SUBSTRING "${row}" ${pattern_start} -1 pattern)
    control_field(${name} value)
    if(NOT value MATCHES "${pattern}")
        message(FATAL_ERROR "${name}: \"${value}\" does not match \"${pattern}\"")
    endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --contents ${package}
    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]\n" entries "${listing}")
set(found)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\\./usr/(.*)\n$" "\\1" entry "${entry}")
    list(APPEND found ${entry})
endforeach()
expect_installed_files("${found}" "in ${package}")
