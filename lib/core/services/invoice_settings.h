#pragma once
// Invoice settings and the clean-up of a legacy key of the settings map.

#include <nlohmann/json.hpp>

namespace orlix {

// The map without "invoiceUrl", a key older versions wrote; the given map is not changed.
nlohmann::ordered_json dropLegacyInvoiceUrl(const nlohmann::ordered_json& map);

} // namespace orlix
