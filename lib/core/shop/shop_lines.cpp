/*
 * Builds the JSON the shop receives for an invoice. Each item becomes a line with rounded amounts
 * and a readable description, and the form gives the customer block. shopBody puts these together
 * with the total, optional images and spot prices, and invoiceRequest adds the version field v.
 */
#include "shop/shop_lines.h"

#include "base/conversions.h"
#include "base/qt_strings.h"

#include <cmath>

namespace orlix {

double roundedTo(double value, int decimals)
{
    // NaN and infinities pass through untouched, since they have no fixed-decimal text.
    if (!std::isfinite(value))
        return value;
    // Rounds by formatting to text and parsing it back, so the number matches the printed
    // decimals; e.g. 1.23456 at 4 gives 1.2346. If parsing fails, the value is kept as it was.
    return parseNumber(fixedDecimals(value, decimals)).value_or(value);
}

AnswerJson toJson(const WeightedLine& line)
{
    AnswerJson json = AnswerJson::object();
    json["style"] = line.style;
    json["share"] = roundedTo(line.share, 4);
    json["pieces"] = line.pieces;
    json["shell"] = line.shell;
    return json;
}

AnswerJson toShopLine(const ComboItem& item)
{
    AnswerJson line = AnswerJson::object();
    line["metal"] = item.shopMetal ? *item.shopMetal : item.metal;
    line["purity"] = item.purity;
    // Only weighted lines have their weight rounded; a plain weight is sent as entered.
    line["weight"] = item.weighted ? roundedTo(item.weight, 4) : item.weight;
    line["unit"] = item.unit;
    line["value"] = roundedTo(item.valueUsd, 2);
    if (item.weighted) {
        // A weighted line's description ends in its weighted note, or in nothing when there is
        // none, and trimmedText drops the trailing space that leaves.
        line["description"] = trimmedText(item.metal + " " + item.purity + " - " + weightedNote(item).value_or(""));
        line["gross_weight"] = roundedTo(item.weighted->grossWeight, 4);
        line["weighted"] = toJson(*item.weighted);
    } else {
        line["description"] =
            trimmedText(item.metal + " " + item.purity + " " + fmtWeight(item.weight) + " " + item.unit);
    }
    return line;
}

AnswerJson invoiceRequest(const AnswerJson& body)
{
    AnswerJson request = AnswerJson::object();
    request["v"] = 1;
    if (body.is_object()) {
        // The caller's keys are written after v, so a v in body replaces the 1.
        for (const auto& [key, value] : body.items())
            request[key] = value;
    }
    return request;
}

AnswerJson shopBody(const InvoiceInputs& inputs, const InvoiceForm& form, const std::string& idem,
                    const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo)
{
    const DocumentKindInfo& kind = documentKindInfo(formDocumentKind(inputs, form));
    AnswerJson customer = AnswerJson::object();
    customer["name"] = trimmedText(form.name);
    customer["address"] = trimmedText(form.address);
    customer["email"] = trimmedText(form.email);
    customer["phone"] = trimmedText(form.phone);
    // The date of birth, like items_from below, is sent only for document kinds that identify the
    // customer; an empty id number is left out.
    if (kind.identifiesCustomer)
        customer["dob"] = trimmedText(form.birthdate);
    if (!trimmedText(form.idNumber).empty())
        customer["id_number"] = trimmedText(form.idNumber);
    AnswerJson lines = AnswerJson::array();
    for (const ComboItem& item : inputs.items)
        lines.push_back(toShopLine(item));

    AnswerJson body = AnswerJson::object();
    body["idem"] = idem;
    body["doc"] = kind.code;
    body["customer"] = customer;
    body["items"] = lines;
    body["total"] = roundedTo(inputs.total, 2);
    body["currency"] = "USD";
    if (kind.identifiesCustomer)
        body["items_from"] = trimmedText(form.itemsFrom);
    if (signature)
        body["signature"] = "data:image/png;base64," + signature->toBase64().toStdString();
    if (photo)
        body["photo"] = photo->toBase64().toStdString();
    // Only when the shop prints them: the prices the document was made at, in US dollars
    // per troy ounce like the total, and when this program received them.
    if (inputs.spotPrices) {
        AnswerJson prices = AnswerJson::object();
        // Re-expressed at its own offset, so the ISO text carries that offset rather than being
        // converted to another zone.
        prices["at"] = inputs.spotPrices->at.toOffsetFromUtc(inputs.spotPrices->at.offsetFromUtc())
                           .toString(Qt::ISODate)
                           .toStdString();
        prices["unit"] = "ozt";
        prices["currency"] = "USD";
        for (const auto& [metal, usd] : inputs.spotPrices->usdPerOzt)
            prices[std::string(baseMetalInfo(metal).feedKey)] = roundedTo(usd, 2);
        body["spot_prices"] = prices;
    }
    return body;
}

} // namespace orlix
