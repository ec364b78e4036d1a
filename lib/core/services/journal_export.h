#pragma once
// The day's report from the journal of documents: a range of days as CSV, one row per item
// with its document's fields, for the shop's own books or the authority that asks for each
// day's purchases; and the command line's request for it (a scheduled job's export).

#include "services/document_journal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orlix {

// The CSV's columns in order, as its header row names them.
inline constexpr std::array<const char*, 25> journalCsvColumns {
    "number",         "kind",           "created_at", "customer_name", "customer_address",
    "customer_email", "customer_phone", "id_number",  "birthdate",     "items_from",
    "total_usd",      "currency",       "total",      "destination",   "shop_number",
    "delivery",       "delivered_at",   "item",       "metal",         "purity",
    "weight",         "unit",           "value_usd",  "value",         "weighted",
};

// The documents as CSV: UTF-8, a header row, CRLF line ends, a field quoted when it holds a
// comma, a quote or a line break. A text that a spreadsheet would take for a formula (starting
// with = + - @, a tab or a carriage return) starts with an apostrophe. A document without items
// has one row with the item's fields empty.
QByteArray journalCsv(const std::vector<JournalDocument>& documents);

// The documents the filter shows, oldest first, with their items.
JournalResult<std::vector<JournalDocument>> documentsMatching(DocumentJournal& journal, const JournalFilter& filter);

// "--export-day 2026-12-15 [--format csv] [--out FILE]" among the program's arguments.
struct DayExport {
    QDate day;
    std::string format = "csv";
    QString out; // empty: standard output
};

struct DayExportRequest {
    std::optional<DayExport> request; // absent: none asked for, or refused
    QString refusal;                  // why the arguments were refused, one line
};
DayExportRequest dayExportFromArguments(const std::vector<std::string>& arguments);

// Writes the day's CSV to the request's file (private to the user: it holds customers' data)
// or appends it to standardOutput; the error in words, or empty.
QString writeDayExport(DocumentJournal& journal, const DayExport& request, QByteArray& standardOutput);

} // namespace orlix
