// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace experiment {

struct Material {
    std::string_view name;
    double density;  // kg/m³
};

struct Liquid {
    std::string_view name;
    std::int16_t density;    // kg/m³
    double storedViscosity;  // hundredths of a Pa·s
};

// In the order in which Start compares them with the typed names.
inline constexpr std::array<Material, 4> kMaterials{{
    {"Олово", 7270},
    {"Свинец", 11350},
    {"Алюминий", 2700},
    {"Железо", 7880},
}};

inline constexpr std::array<Liquid, 2> kLiquids{{
    {"Масло машинное", 900, 11.3},
    {"Глицерин", 1260, 139.3},
}};

inline constexpr double kGravity = 9.81;  // m/s²
inline constexpr double kStokesFactor = 18;
inline constexpr double kMeasurements = 3;
inline constexpr double kViscosityScale = 100;

}  // namespace experiment
