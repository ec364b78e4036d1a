/*
 * Derives the printable texts of a document from its record. File name and title come from the
 * kind's table entry and the number, box labels and footer come from translation, and weight and
 * spot-price lines come from their numbers.
 */
#include "models/invoice_doc.h"

#include "base/conversions.h"
#include "base/i18n.h"

#include <QLocale>

#include <cmath>

namespace orlix {

std::string InvoiceDoc::fileName() const
{
    const std::string prefix = documentKindInfo(kind).filePrefix;
    std::string cleaned;
    // Filters byte by byte, so every byte of a non-ASCII character is dropped as well; the number
    // "INV 10/01" becomes "INV1001" in the file name.
    for (const char c : number) {
        const bool kept =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (kept)
            cleaned += c;
    }
    return cleaned.empty() ? prefix + ".pdf" : prefix + "-" + cleaned + ".pdf";
}

std::string InvoiceDoc::title() const
{
    std::string text = documentKindInfo(kind).title;
    if (!number.empty())
        text += "  #" + number;
    return text;
}

std::pair<std::string, std::string> partyLabels(const InvoiceDoc& doc)
{
    // The pair is (customer box, business box); on a purchase order the shop is buying, so the
    // customer's box carries the seller label.
    if (doc.kind == DocumentKind::purchaseOrder)
        return {tr(doc.language, "pdfPoSeller"), tr(doc.language, "pdfPoBuyer")};
    return {tr(doc.language, "pdfBuyer"), tr(doc.language, "pdfSeller")};
}

std::string fmtWeight(double weight)
{
    // NaN and infinities fail isfinite and take the two-decimal branch; 12.0 prints "12" and 12.5
    // prints "12.50".
    const bool whole = std::isfinite(weight) && weight == std::floor(weight);
    return fixedDecimals(weight, whole ? 0 : 2);
}

std::optional<std::string> weightedNote(const ComboItem& item)
{
    if (!item.weighted)
        return std::nullopt;
    // A shell line prints only its entered weight. Any other weighted line takes its gross weight
    // from the selection and prints item.weight as the estimated sterling.
    if (item.weighted->shell)
        return "shell " + fmtWeight(item.weight) + " " + item.unit;
    return "gross " + fmtWeight(item.weighted->grossWeight) + " " + item.unit + ", est. sterling " +
        fmtWeight(item.weight) + " " + item.unit;
}

std::string pdfFooter(const std::string& language)
{
    return tr(language, "pdfFooter", {{"version", "V" ORLIX_VERSION}});
}

std::string spotPricesLine(const SpotPricesUsed& used, const std::string& language,
                           const std::function<std::string(double usd)>& formatMoney)
{
    std::string prices;
    // Prices are joined with " · " in the vector's order; an empty vector leaves the prices slot
    // empty.
    for (const auto& [metal, usd] : used.usdPerOzt) {
        if (!prices.empty())
            prices += " · ";
        prices += std::string(baseMetalInfo(metal).name) + " " + formatMoney(usd);
    }
    // The same form as the page's date, whatever the language.
    const std::string time = QLocale(QLocale::English, QLocale::UnitedStates)
                                 .toString(used.at, QStringLiteral("MM/dd/yyyy hh:mm AP"))
                                 .toStdString();
    return tr(language, "pdfSpotPricesUsed", {{"time", time}, {"prices", prices}});
}

} // namespace orlix
