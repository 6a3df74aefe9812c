// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace experiment {

// A material or a liquid is one row of its table, and its table is also the list of its combo box
// (`ro1`, `ro2`), row by row. Start compares the typed name with every row; the names are
// distinct, so at most one row matches and the order of the comparisons cannot be seen.
struct Material {
    std::string_view name;
    double density;  // kg/m³
};

struct Liquid {
    std::string_view name;
    std::int16_t density;    // kg/m³
    double storedViscosity;  // hundredths of a Pa·s
};

inline constexpr Material kMaterials[] = {
    {"Алюминий", 2700},
    {"Железо", 7880},
    {"Олово", 7270},
    {"Свинец", 11350},
};

inline constexpr Liquid kLiquids[] = {
    {"Глицерин", 1260, 139.3},
    {"Масло машинное", 900, 11.3},
};

// Whether no two rows have the same name.
template <typename Row, std::size_t N>
constexpr bool hasDistinctNames(const Row (&rows)[N]) {
    for (std::size_t row = 0; row < N; ++row) {
        for (std::size_t other = row + 1; other < N; ++other) {
            if (rows[row].name == rows[other].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(hasDistinctNames(kMaterials) && hasDistinctNames(kLiquids));

// The names of the rows, in the table's order.
template <typename Row, std::size_t N>
std::vector<std::string> listOf(const Row (&rows)[N]) {
    std::vector<std::string> list;
    list.reserve(N);
    for (const Row& row : rows) {
        list.emplace_back(row.name);
    }
    return list;
}

inline constexpr double kGravity = 9.81;  // m/s²
inline constexpr double kStokesFactor = 18;
inline constexpr double kMeasurements = 3;
inline constexpr double kViscosityScale = 100;

}  // namespace experiment
