// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace experiment {

// Each row is also an entry of the list of its combo box (`ro1`, `ro2`): the list is made from
// the table, at the row's place in the list, from 0.
struct Material {
    std::string_view name;
    double density;  // kg/m³
    int listPlace;
};

struct Liquid {
    std::string_view name;
    std::int16_t density;    // kg/m³
    double storedViscosity;  // hundredths of a Pa·s
    int listPlace;
};

// In the order in which Start compares them with the typed names.
inline constexpr std::array<Material, 4> kMaterials{{
    {"Олово", 7270, 2},
    {"Свинец", 11350, 3},
    {"Алюминий", 2700, 0},
    {"Железо", 7880, 1},
}};

inline constexpr std::array<Liquid, 2> kLiquids{{
    {"Масло машинное", 900, 11.3, 1},
    {"Глицерин", 1260, 139.3, 0},
}};

// Whether the rows' list places are 0, 1, 2... each once.
template <typename Row, std::size_t N>
constexpr bool hasListPlaces(const std::array<Row, N>& rows) {
    for (std::size_t place = 0; place < N; ++place) {
        int found = 0;
        for (const Row& row : rows) {
            found += row.listPlace == static_cast<int>(place) ? 1 : 0;
        }
        if (found != 1) {
            return false;
        }
    }
    return true;
}
static_assert(hasListPlaces(kMaterials) && hasListPlaces(kLiquids));

// The names of the rows in the order of their list.
template <typename Row, std::size_t N>
std::vector<std::string> listOf(const std::array<Row, N>& rows) {
    std::vector<std::string> list(N);
    for (const Row& row : rows) {
        list[static_cast<std::size_t>(row.listPlace)] = std::string(row.name);
    }
    return list;
}

inline constexpr double kGravity = 9.81;  // m/s²
inline constexpr double kStokesFactor = 18;
inline constexpr double kMeasurements = 3;
inline constexpr double kViscosityScale = 100;

}  // namespace experiment
