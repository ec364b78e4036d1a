#pragma once
// One line of the combination list, as the tests of documents write them.

#include "models/combo_item.h"

#include <string>
#include <utility>

namespace orlix::testing {

inline ComboItem line(std::string metal, std::string purity, double weight, std::string unit, double valueUsd)
{
    ComboItem item;
    item.metal = std::move(metal);
    item.purity = std::move(purity);
    item.weight = weight;
    item.unit = std::move(unit);
    item.valueUsd = valueUsd;
    return item;
}

} // namespace orlix::testing
