#pragma once
// The item lines and the request of an invoice for the shop website.

#include "models/combo_item.h"
#include "services/answer_json.h"

#include <optional>
#include <string>

namespace orlix {

// A weight as text: no decimals when whole, otherwise 2 (12 -> "12", 12.5 -> "12.50").
std::string fmtWeight(double weight);
// The weighted-sterling note of an item; absent for an item without a weighted line.
std::optional<std::string> weightedNote(const ComboItem& item);
// Rounded to n decimals the way the texts round: formatted, then read back.
double roundedTo(double value, int decimals);

Json toJson(const WeightedLine& line);
Json toShopLine(const ComboItem& item);
// The request of createInvoice: "v" = 1, then the body's entries in their order.
Json invoiceRequest(const Json& body);

} // namespace orlix
