# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on: a
# stack protector, fortified C library calls, and read-only relocations bound at start-up. They
# go into every build of the program, so the one that the tests run is the one that is packaged
# and no second compile is needed for the package. The build type keeps the choice of
# optimisation and debug information.
option(STOKES_HARDENING "Compile and link with dpkg-buildflags' hardening flags" ON)

# Windows: Debian's flags are for ELF (the PE linker rejects -z relro and -z now). The program gets
# the PE hardening that fits: a relocatable image at a 64-bit random base, data never executed,
# and mingw's stack protector (libssp, linked in statically like the runtimes).
if(WIN32)
    if(STOKES_HARDENING)
        add_compile_options(-fstack-protector-strong)
        add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--high-entropy-va
                         LINKER:--nxcompat)
        message(STATUS "Hardening flags: -fstack-protector-strong --dynamicbase --high-entropy-va "
                       "--nxcompat")
    endif()
    return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT STOKES_HARDENING OR NOT DPKG_BUILDFLAGS)
    return()
endif()

foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_or_fail(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
                ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
    set(hardening_${kind} ${flags})
endforeach()

set(shown ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS})
list(JOIN shown " " shown)
message(STATUS "Hardening flags: ${shown}")

# Fortified calls need an optimising build; unoptimised, glibc only warns that they are off.
list(TRANSFORM hardening_CPPFLAGS REPLACE "^(-D_FORTIFY_SOURCE.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
add_compile_options(${hardening_CPPFLAGS} ${hardening_CXXFLAGS})
add_link_options(${hardening_LDFLAGS})

