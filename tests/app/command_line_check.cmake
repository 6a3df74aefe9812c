# SPDX-License-Identifier: GPL-3.0-or-later
# The program's answers to its command line, started without any graphical session: what it
# writes on each stream and its status, for a table of arguments and locales.
#   cmake -DPROGRAM=... -DVERSION=... -P command_line_check.cmake
set(help_russian [=[Использование: stokes-demo [параметр Qt]...
Демонстрация измерения вязкости жидкости методом Стокса: шарик падает в трубке
с жидкостью, а окно показывает вязкость и время падения.

  -h, --help       показать эту справку и выйти
  -v, --version    показать версию программы и выйти

Параметры, общие для всех программ на Qt (-platform, -display, -style и другие),
передаются Qt. Подробнее: man stokes-demo, а в папке сборки до установки:
man -l packaging/documents/man/ru/stokes-demo.1
]=])
set(help_english [=[Usage: stokes-demo [Qt option]...
Shows how the viscosity of a liquid is measured by Stokes' method: a ball sinks
down a tube of liquid, and the window shows the viscosity and the fall time.

  -h, --help       show this help and exit
  -v, --version    show the program's version and exit

The options every Qt program takes (-platform, -display, -style and others) are
passed on to Qt. More in: man stokes-demo, or in the build folder before it is
installed: man -l packaging/documents/man/stokes-demo.1
]=])
set(help_both "${help_russian}\n${help_english}")
set(version "stokes-demo ${VERSION}\n")
set(no_session "stokes-demo: программе нужен графический сеанс (дисплей X или Wayland), а его нет
stokes-demo: the program needs a graphical session (an X display or Wayland), and there is none
")
set(russian LANG=ru_RU.UTF-8)
set(english LANG=C.UTF-8)

set(failures "")
# case(<name> LOCALE <VAR=value> STATUS <n> [OUT <text>] [ERR <text>] [INTO <file>]
#      [ARGS <argument>...])
# With INTO, standard output goes to that file (/dev/full: a disk with no room) and OUT is not
# read.
function(case name)
    cmake_parse_arguments(PARSE_ARGV 1 case "" "LOCALE;STATUS;OUT;ERR;INTO" "ARGS")
    if(case_INTO)
        set(into OUTPUT_FILE ${case_INTO})
        set(output "")
    else()
        set(into OUTPUT_VARIABLE output)
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES
                ${case_LOCALE} ${PROGRAM} ${case_ARGS}
        RESULT_VARIABLE status ${into} ERROR_VARIABLE errors TIMEOUT 60)
    set(wrong "")
    if(NOT status STREQUAL case_STATUS)
        string(APPEND wrong "  status ${status}, expected ${case_STATUS}\n")
    endif()
    if(NOT output STREQUAL "${case_OUT}")
        string(APPEND wrong "  standard output:\n${output}  expected:\n${case_OUT}")
    endif()
    if(NOT errors STREQUAL "${case_ERR}")
        string(APPEND wrong "  standard error:\n${errors}  expected:\n${case_ERR}")
    endif()
    if(wrong)
        set(failures "${failures}${name}:\n${wrong}" PARENT_SCOPE)
    endif()
endfunction()

case("help in a Russian locale" LOCALE ${russian} STATUS 0 OUT "${help_russian}" ARGS --help)
case("help in another locale" LOCALE ${english} STATUS 0 OUT "${help_both}" ARGS --help)
case("help in the C locale" LOCALE LC_ALL=C STATUS 0 OUT "${help_both}" ARGS -h)
case("help, short" LOCALE ${russian} STATUS 0 OUT "${help_russian}" ARGS -h)
case("help after Qt's options" LOCALE ${russian} STATUS 0 OUT "${help_russian}"
     ARGS -platform xcb -style=fusion --help)
case("help before an unknown option" LOCALE ${russian} STATUS 0 OUT "${help_russian}"
     ARGS --help --bogus)
case("version" LOCALE ${english} STATUS 0 OUT "${version}" ARGS --version)
case("version, short" LOCALE ${russian} STATUS 0 OUT "${version}" ARGS -v)
case("unknown option in a Russian locale" LOCALE ${russian} STATUS 2
     ERR "stokes-demo: неизвестный параметр «--bogus»; справка: stokes-demo --help\n"
     ARGS --bogus)
case("unknown option in another locale" LOCALE ${english} STATUS 2
     ERR "stokes-demo: unknown option '-x'; see stokes-demo --help\n" ARGS -x)
case("a file name" LOCALE ${english} STATUS 2
     ERR "stokes-demo: unknown option 'no such file.txt'; see stokes-demo --help\n"
     ARGS "no such file.txt")
case("unknown option after a Qt option's value" LOCALE ${english} STATUS 2
     ERR "stokes-demo: unknown option '--bogus'; see stokes-demo --help\n"
     ARGS -style fusion --bogus)
case("unknown option before help" LOCALE ${english} STATUS 2
     ERR "stokes-demo: unknown option '--bogus'; see stokes-demo --help\n"
     ARGS --bogus --help)
# What cannot be written is a failure, said on standard error.
case("help onto a full disk" LOCALE ${english} STATUS 1 INTO /dev/full
     ERR "stokes-demo: could not write the text: No space left on device\n" ARGS --help)
case("help onto a full disk in a Russian locale" LOCALE ${russian} STATUS 1 INTO /dev/full
     ERR "stokes-demo: не удалось вывести текст: No space left on device\n" ARGS -h)
case("version onto a full disk" LOCALE ${english} STATUS 1 INTO /dev/full
     ERR "stokes-demo: could not write the text: No space left on device\n" ARGS --version)
# Qt's options reach Qt: an X display that is not there, named on the command line, leaves the
# program without a graphical session as no display at all does.
case("Qt's -display" LOCALE ${russian} STATUS 1 ERR "${no_session}" ARGS -display :65000)
case("Qt's options with two dashes" LOCALE ${russian} STATUS 1 ERR "${no_session}"
     ARGS --platform xcb --display :65000 -reverse -style=fusion)

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
