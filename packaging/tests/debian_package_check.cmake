# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack, checks its control fields and contents, and unpacks it
# into <OUTPUT_DIR>/contents for the checks that look at the packaged program.
#   cmake -DCPACK_CONFIG=... -DOUTPUT_DIR=... -DCPACK_COMMAND=... -DDPKG_DEB=... -DPACKAGE=...
#         -DMAINTAINER=... -P debian_package_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../execute_or_fail.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

make_package(DEB)

function(control_field name out)
    execute_or_fail(COMMAND ${DPKG_DEB} --field ${PACKAGE} ${name}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

control_field(Maintainer maintainer)
if(NOT maintainer STREQUAL MAINTAINER)
    message(FATAL_ERROR "Maintainer: \"${maintainer}\", expected \"${MAINTAINER}\"")
endif()
control_field(Depends depends)
message(STATUS "Depends: ${depends}")

string(REPLACE "." "\\." VERSION_PATTERN "${VERSION}")
string(REPLACE "+" "\\+" VERSION_PATTERN "${VERSION_PATTERN}")

# One row per requirement: a control field and a pattern its value must match. Depends is
# computed from the libraries the program links directly; Qt's GUI library may come only
# through its widgets library, so it is not asked for.
set(expected_fields
    "Package=^stokes-demo$"
    "Version=^${VERSION_PATTERN}$"
    "Section=^education$"
    "Depends=(^|, )libc6 \\("
    "Depends=(^|, )libstdc\\+\\+6 \\("
    "Depends=(^|, )fonts-liberation(, |$)"
    "Recommends=^${QT_TRANSLATIONS}$"
    "Description=^falling-ball viscosity measurement for the physics lab\n .*Stokes' law"
)
foreach(library IN LISTS QT_PACKAGES)
    list(APPEND expected_fields "Depends=(^|, )${library} \\(")
endforeach()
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

execute_or_fail(COMMAND ${DPKG_DEB} --contents ${PACKAGE} OUTPUT_VARIABLE listing)
regular_files("${listing}" files)
list(TRANSFORM files REPLACE "^[^ ]+ " "")
expect_installed_files("${files}" "in ${PACKAGE}")

execute_or_fail(COMMAND ${DPKG_DEB} --extract ${PACKAGE} ${OUTPUT_DIR}/contents)
