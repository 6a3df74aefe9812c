// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

// One measured figure as one line: what was measured, its ratio to what it is measured against,
// the goal and whether it was met, then the raw values the ratio came from.
struct Figure {
    std::string name;
    double ratio = 0;
    std::string against;  // what the ratio is taken against, e.g. "baseline"
    std::string goal;     // e.g. "<= 1.10"
    bool met = false;
    std::string detail;
};

inline void printFigure(const Figure& figure) {
    std::printf("%-34s %8.3f x %-22s goal %-16s %-7s %s\n", figure.name.c_str(), figure.ratio,
                figure.against.c_str(), figure.goal.c_str(), figure.met ? "met" : "MISSED",
                figure.detail.c_str());
    std::fflush(stdout);
}

// A figure whose goal is a ratio of at most `limit`.
inline Figure atMost(std::string name, double ratio, std::string against, double limit,
                     std::string detail) {
    char goal[32];
    std::snprintf(goal, sizeof goal, "<= %.3g", limit);
    return {std::move(name), ratio, std::move(against), goal, ratio <= limit, std::move(detail)};
}

// printf into a std::string, for the detail column.
template <typename... Args>
std::string format(const char* format, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace bench
