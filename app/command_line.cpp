// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QLocale>
#include <QStringList>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace app {
namespace {

// The options that every Qt program takes, as QGuiApplication, QApplication and the platform
// plugins read them; each also with two dashes. Those of the first list take the next argument
// as their value.
constexpr std::array<std::string_view, 15> kQtOptionsWithValue = {
    "-platform",
    "-platformpluginpath",
    "-platformtheme",
    "-plugin",
    "-qwindowgeometry",
    "-qwindowicon",
    "-qwindowtitle",
    "-session",
    "-display",
    "-geometry",
    "-title",
    "-icon",
    "-name",
    "-style",
    "-stylesheet",
};
// None of these is followed by a value, so the scan goes on with the very next argument: in
// "-reverse file" the word "file" is checked by itself and refused.
constexpr std::array<std::string_view, 6> kQtOptions = {
    "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync", "-testability",
};
// Written as -style=fusion.
constexpr std::array<std::string_view, 5> kQtOptionsJoined = {
    "-style=", "-stylesheet=", "-qmljsdebugger=", "-dialogs=", "-fontengine=",
};

// The match is exact, so "-style=fusion" is not found under "-style" and is left to the prefix
// test. N is deduced, which lets one function take lists of different lengths.
template <std::size_t N>
bool isOneOf(std::string_view option, const std::array<std::string_view, N>& options) {
    for (const std::string_view known : options) {
        if (option == known) {
            return true;
        }
    }
    return false;
}

template <std::size_t N>
bool startsWithOneOf(std::string_view option, const std::array<std::string_view, N>& options) {
    for (const std::string_view known : options) {
        // substr stops at the end of a shorter option, so "-st" is compared whole with "-style="
        // and fails without reading past its end. An empty value, as in "-style=", still matches.
        if (option.substr(0, known.size()) == known) {
            return true;
        }
    }
    return false;
}

// Whether the user reads Russian: the language of the messages of the locale (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG on Linux; the display language on Windows).
bool readsRussian() {
    const QStringList languages = QLocale::system().uiLanguages();
    // Only the most preferred language counts, with or without a territory ("ru", "ru-RU"). An
    // empty list counts as not Russian.
    return !languages.isEmpty() && languages.front().startsWith(QStringLiteral("ru"));
}

constexpr const char* kHelpRussian =
    "Использование: stokes-demo [параметр Qt]...\n"
    "Демонстрация измерения вязкости жидкости методом Стокса: шарик падает в трубке\n"
    "с жидкостью, а окно показывает вязкость и время падения.\n"
    "\n"
    "  -h, --help       показать эту справку и выйти\n"
    "  -v, --version    показать версию программы и выйти\n"
    "\n"
    "Параметры, общие для всех программ на Qt (-platform, -display, -style и другие),\n"
    "передаются Qt. Подробнее: man stokes-demo, а в папке сборки до установки:\n"
    "man -l packaging/documents/man/ru/stokes-demo.1\n";

constexpr const char* kHelpEnglish =
    "Usage: stokes-demo [Qt option]...\n"
    "Shows how the viscosity of a liquid is measured by Stokes' method: a ball sinks\n"
    "down a tube of liquid, and the window shows the viscosity and the fall time.\n"
    "\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    show the program's version and exit\n"
    "\n"
    "The options every Qt program takes (-platform, -display, -style and others) are\n"
    "passed on to Qt. More in: man stokes-demo, or in the build folder before it is\n"
    "installed: man -l packaging/documents/man/stokes-demo.1\n";

// What --help and --version print reaches standard output in full, or the program says it did
// not and fails: a shell that sends it to a full disk or a closed pipe must not see success.
int printed() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return 0;
    }
    const int error = errno;
    if (readsRussian()) {
        std::fprintf(stderr, "stokes-demo: не удалось вывести текст: %s\n", std::strerror(error));
    } else {
        std::fprintf(stderr, "stokes-demo: could not write the text: %s\n", std::strerror(error));
    }
    return 1;
}

int printHelp() {
    std::fputs(kHelpRussian, stdout);
    if (!readsRussian()) {
        std::fputs("\n", stdout);
        std::fputs(kHelpEnglish, stdout);
    }
    return printed();
}

int printVersion() {
    std::fputs("stokes-demo " STOKES_VERSION "\n", stdout);
    return printed();
}

int refuse(std::string_view argument) {
    // A string_view need not end in a null character, which %s relies on, so the text is copied
    // into a string first.
    const std::string shown(argument);
    if (readsRussian()) {
        std::fprintf(stderr,
                     "stokes-demo: неизвестный параметр «%s»; справка: stokes-demo --help\n",
                     shown.c_str());
    } else {
        std::fprintf(stderr, "stokes-demo: unknown option '%s'; see stokes-demo --help\n",
                     shown.c_str());
    }
    return 2;
}

}  // namespace

// Scans from left to right and stops at the first argument that settles the matter: "--help
// --bogus" prints the help, "--bogus --help" is refused. With no arguments the loop never runs and
// the window opens.
std::optional<int> answerCommandLine(int argc, const char* const argv[]) {
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "-h" || argument == "--help" || argument == "-?") {
            return printHelp();
        }
        if (argument == "-v" || argument == "--version") {
            return printVersion();
        }
        // Qt reads "--platform" as "-platform".
        std::string_view option = argument;
        // Just one dash is dropped, so "---platform" becomes "--platform" and is refused.
        if (option.substr(0, 2) == "--") {
            option.remove_prefix(1);
        }
        if (isOneOf(option, kQtOptionsWithValue)) {
            // Steps over the value unchecked: in "-title --help" the second word is a title and
            // prints no help. If the value is absent, the loop simply ends.
            ++at;
        } else if (!isOneOf(option, kQtOptions) && !startsWithOneOf(option, kQtOptionsJoined)) {
            // Passes the argument as typed, so the message shows both dashes.
            return refuse(argument);
        }
    }
    return std::nullopt;
}

}  // namespace app
