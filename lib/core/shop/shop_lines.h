#pragma once
// The item lines and the request of an invoice for the shop website.

#include "base/answer_json.h"
#include "models/combo_item.h"
#include "models/invoice_doc.h" // fmtWeight and weightedNote, printed the same on the page
#include "models/invoice_form.h"

#include <optional>
#include <string>

namespace orlix {

// Rounded to n decimals the way the texts round: formatted, then read back.
double roundedTo(double value, int decimals);

AnswerJson toJson(const WeightedLine& line);
AnswerJson toShopLine(const ComboItem& item);
// The request of createInvoice: "v" = 1, then the body's entries in their order.
AnswerJson invoiceRequest(const AnswerJson& body);

// The body the paired shop website receives for the document, in its key order: the
// idempotency key, the type, the customer, the lines, the total in US dollars, and the
// purchase order's origin, signature and photo where there are any, and the spot prices
// used when the shop prints them ("spot_prices").
AnswerJson shopBody(const InvoiceInputs& inputs, const InvoiceForm& form, const std::string& idem,
                    const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo);

} // namespace orlix
