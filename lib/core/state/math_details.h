#pragma once
// The explanation of the last melt-value calculation, shown by the math view.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orlix {

struct MathDetails {
    std::string time;                                      // local time of day, US English ("3:07 PM")
    std::vector<std::pair<std::string, std::string>> rows; // label, value
    std::string formula;
    std::string result;
    std::optional<std::string> auctionMaxBid;
};

} // namespace orlix
