#include "shop/shop_lines.h"

#include "conversions.h"
#include "qt_strings.h"

#include <cmath>

namespace orlix {

double roundedTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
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
    line["weight"] = item.weighted ? roundedTo(item.weight, 4) : item.weight;
    line["unit"] = item.unit;
    line["value"] = roundedTo(item.valueUsd, 2);
    if (item.weighted) {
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
        for (const auto& [key, value] : body.items())
            request[key] = value;
    }
    return request;
}

} // namespace orlix
