#pragma once
// One finished invoice, purchase order or pawn ticket as the page prints it: the record the
// invoice form fills, and the texts derived from it (document type, title, file name, the
// boxes' labels, weights as printed).

#include "base/base_metal.h"
#include "models/combo_item.h"
#include "models/document_kind.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDateTime>

namespace orlix {

// The spot prices a document is made at, when the shop prints them: when this program
// received them and each known base metal's price in US dollars per troy ounce, in the
// metals' order.
struct SpotPricesUsed {
    QDateTime at;
    std::vector<std::pair<BaseMetal, double>> usdPerOzt;
};

struct InvoiceDoc {
    DocumentKind kind = DocumentKind::invoice;
    std::string number; // may be empty
    std::string language = "en";
    std::string companyName;
    std::string companyAddress; // may hold line breaks
    std::string disclaimer;
    std::string customerName;
    std::string customerAddress; // may hold line breaks
    std::string customerEmail;
    std::string customerPhone;
    std::string idNumber;
    std::string birthdate;
    std::string itemsFrom;
    std::vector<ComboItem> items;
    double total = 0; // US dollars
    // US dollars to the display currency's text, as the calculator shows money.
    std::function<std::string(double usd)> formatMoney;
    std::optional<QByteArray> signaturePng;
    std::optional<QByteArray> photo;
    std::string notice;     // where the document goes; may be empty
    std::string spotPrices; // the line under the table ("Spot prices used, …"); empty: none

    // The PDF's file name: the type's prefix and the number without any character outside
    // A-Z, a-z, 0-9, "_" and "-" ("Invoice-1001.pdf", or "Invoice.pdf" when nothing is left).
    std::string fileName() const;
    // The page's title: "PAWN TICKET", "PURCHASE ORDER" or "INVOICE", then "  #" and the
    // number when there is one. Not translated.
    std::string title() const;
};

// The labels of the customer's box and the business's box, in the document's language.
std::pair<std::string, std::string> partyLabels(const InvoiceDoc& doc);

// A weight as printed: no decimals when whole (12), two otherwise (12.50), two for a value
// that is not a number.
std::string fmtWeight(double weight);

// How a weighted line's weight is printed ("gross 24 ozt, est. sterling 2.40 ozt", or
// "shell 3.10 ozt" when the filler was removed); absent for other lines.
std::optional<std::string> weightedNote(const ComboItem& item);

// "Spot prices used, 12/16/2026 10:42 AM: Gold $2250.81 · Silver $28.80 per ozt": the time in
// the page's own US-English form, the words in language, the prices through formatMoney.
std::string spotPricesLine(const SpotPricesUsed& used, const std::string& language,
                           const std::function<std::string(double usd)>& formatMoney);

// The footer line in the document's language, with the program's version.
std::string pdfFooter(const std::string& language);

} // namespace orlix
