#pragma once

// The figures of the typical road worked out from the model's formulas
// (tC + 273; exp(-3828.3 / T) * 808000; I * 3580 / 1000 / Gm;
// G = I*l / (a*b*U) * 1000), each stored to 40 significant bits. The keys
// of the stretches a test only passes through are the scripted student's
// (support/student.h).

#include <cstdint>
#include <string_view>

#include "support/dialogue.h"
#include "support/student.h"

namespace road {

inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kF1 = 0x3B;

// Voltages shown (4:2) for I = 5 at 25, 30, ... 80 degrees C.
inline constexpr std::string_view kVoltagesAt5mA[12] = {
    "8.41", "6.80", "5.54", "4.54", "3.75", "3.11",
    "2.60", "2.18", "1.84", "1.56", "1.33", "1.14"};

// Table rows with the nominal dimensions, the same for every current.
inline constexpr std::string_view kTableRows[12] = {
    "25.000000.......2129.190818...298.000000....0.003356.......7.663497",
    "30.000000.......2631.970592...303.000000....0.003300.......7.875488",
    "35.000000.......3231.158853...308.000000....0.003247.......8.080596",
    "40.000000.......3940.847848...313.000000....0.003195.......8.279151",
    "45.000000.......4776.495221...318.000000....0.003145.......8.471462",
    "50.000000.......5754.972847...323.000000....0.003096.......8.657820",
    "55.000000.......6894.610117...328.000000....0.003049.......8.838495",
    "60.000000.......8215.231317...333.000000....0.003003.......9.013745",
    "65.000000.......9738.186842...338.000000....0.002959.......9.183810",
    "70.000000.......11486.378047...343.000000....0.002915.......9.348917",
    "75.000000.......13484.275603...348.000000....0.002874.......9.509280",
    "80.000000.......15757.931290...353.000000....0.002833.......9.665099"};

}  // namespace road
