#pragma once
// One valued line of the combination, fixed when it was added.

#include <optional>
#include <string>

namespace orlix {

struct WeightedLine {
    std::string style;      // weighted style key, e.g. "flatware"
    double share = 0;       // sterling share used, 0 to 1
    int pieces = 1;         // at least 1
    bool shell = false;     // the weight was entered as the shell weight (filler removed)
    double grossWeight = 0; // the weight as entered, in the line's unit
};

struct ComboItem {
    std::string metal;  // choice, built description, or the name typed for an "Other" item
    std::string purity; // may be empty
    double weight = 0;  // weight or count in unit; estimated sterling weight for weighted lines
    std::string unit;
    double valueUsd = 0;
    std::optional<std::string> shopMetal; // reported to the shop instead of metal
    std::optional<WeightedLine> weighted;
};

} // namespace orlix
