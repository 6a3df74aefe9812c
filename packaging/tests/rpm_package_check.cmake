# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the RPM package with CPack and checks it against the Debian package: the same files
# with the same permissions, requirements computed from the libraries the program links, and
# the scriptlets that refresh the icon cache.
#   cmake -DCPACK_CONFIG=... -DOUTPUT_DIR=... -DCPACK_COMMAND=... -DRPM=... -DPACKAGE=...
#         -DDPKG_DEB=... -DDEBIAN_PACKAGE=... -P rpm_package_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../execute_or_fail.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

make_package(RPM)

function(query out)
    execute_process(COMMAND ${RPM} --query --package ${ARGN} ${PACKAGE}
        OUTPUT_VARIABLE value ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "rpm --query ${ARGN} failed (${result}):\n${errors}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

query(header --queryformat "%{NAME} %{VERSION} %{RELEASE} %{ARCH} %{LICENSE}")
if(NOT header MATCHES "^stokes-demo 2\\.0 1 [^ ]+ GPL-3\\.0-or-later$")
    message(FATAL_ERROR "unexpected name, version, release, architecture or licence: ${header}")
endif()

# rpm -qlp with -v lists like ls -l, so files and folders can be told apart.
query(listing --list --verbose)
regular_files("${listing}" rpm_files)
execute_or_fail(COMMAND ${DPKG_DEB} --contents ${DEBIAN_PACKAGE}
    OUTPUT_VARIABLE debian_listing)
regular_files("${debian_listing}" debian_files)
if(NOT rpm_files STREQUAL debian_files)
    list(JOIN rpm_files "\n  " rpm_files)
    list(JOIN debian_files "\n  " debian_files)
    message(FATAL_ERROR "the packages differ:\nRPM:\n  ${rpm_files}\nDebian:\n  ${debian_files}")
endif()
# Folders other packages share (the icon theme's, the manual's) belong to no single package.
string(REGEX MATCHALL "(^|\n)d[^\n]*" folders "${listing}")
string(REGEX REPLACE "(^|\n)d[^\n]* " "\\1" folders "${folders}")
string(STRIP "${folders}" folders)
if(NOT folders STREQUAL "/usr/share/doc/stokes-demo")
    message(FATAL_ERROR "the package owns folders other than its documentation's:\n${folders}")
endif()

query(requires --requires)
message(STATUS "Requires:\n${requires}")
foreach(library libc\\.so\\.6 libstdc\\+\\+\\.so\\.6
        libQt${QT_MAJOR}Core\\.so\\.${QT_MAJOR} libQt${QT_MAJOR}Widgets\\.so\\.${QT_MAJOR})
    if(NOT requires MATCHES "(^|\n)${library}\\(")
        message(FATAL_ERROR "Requires names no ${library}:\n${requires}")
    endif()
endforeach()

# The fonts by the capability the distributions' font packages provide, Qt's translations
# recommended under either of their names.
foreach(font liberationsans liberationserif)
    if(NOT requires MATCHES "(^|\n)font\\(${font}\\)(\n|$)")
        message(FATAL_ERROR "Requires names no font(${font}):\n${requires}")
    endif()
endforeach()
query(recommends --recommends)
message(STATUS "Recommends:\n${recommends}")
if(NOT recommends MATCHES "^\\(qt${QT_MAJOR}-qttranslations or qt${QT_MAJOR}-translations\\)\n?$")
    message(FATAL_ERROR "Recommends names not Qt's translations:\n${recommends}")
endif()

query(scripts --scripts)
string(REGEX MATCH "postinstall scriptlet[^\n]*\n(.*)postuninstall scriptlet[^\n]*\n(.*)$" _
    "${scripts}")
foreach(scriptlet "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    if(NOT scriptlet MATCHES "command -v gtk-update-icon-cache")
        message(FATAL_ERROR "the post-install and post-uninstall scriptlets must refresh the "
                            "icon cache:\n${scripts}")
    endif()
endforeach()
