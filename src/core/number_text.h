#pragma once

#include <string>

namespace game {

/// value with exactly one decimal, as the match clock and the countdown show it ("35.3", "0.0").
std::string FormatOneDecimal(float value);
/// value in the shortest form that reads back as the same float ("30", "12.5").
std::string FormatGeneral(float value);

} // namespace game
