#include "services/invoice_settings.h"

namespace orlix {

nlohmann::ordered_json dropLegacyInvoiceUrl(const nlohmann::ordered_json& map)
{
    if (!map.is_object() || !map.contains("invoiceUrl"))
        return map;
    nlohmann::ordered_json copy = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map.items()) {
        if (key != "invoiceUrl")
            copy[key] = value;
    }
    return copy;
}

} // namespace orlix
