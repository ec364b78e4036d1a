#pragma once
// The item lines and the request of an invoice for the shop website.

#include "models/combo_item.h"
#include "models/invoice_doc.h" // fmtWeight and weightedNote, printed the same on the page
#include "services/answer_json.h"

#include <optional>
#include <string>

namespace orlix {

// Rounded to n decimals the way the texts round: formatted, then read back.
double roundedTo(double value, int decimals);

AnswerJson toJson(const WeightedLine& line);
AnswerJson toShopLine(const ComboItem& item);
// The request of createInvoice: "v" = 1, then the body's entries in their order.
AnswerJson invoiceRequest(const AnswerJson& body);

} // namespace orlix
