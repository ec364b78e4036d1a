/*
 * Turns journal documents into CSV text and writes one local day of them for the --export-day
 * command-line option. dayExportFromArguments checks the options. writeDayExport then gathers that
 * day through documentsMatching, which pages through DocumentJournal::find with items, renders it
 * with journalCsv, and sends it to standard output or to a file that is replaced only once fully
 * written. journalCsv writes one row per item, repeating the document's own fields on each row.
 */
#include "services/journal_export.h"

#include "base/conversions.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace orlix {

namespace {

// A text from the customer or the clerk, made safe to open in a spreadsheet: one that starts
// like a formula is kept as text by a leading apostrophe.
std::string textCell(const std::string& value)
{
    // Only the first character is checked, so "=SUM(A1)" becomes "'=SUM(A1)" and "-5" also gains
    // the apostrophe.
    if (!value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos)
        return "'" + value;
    return value;
}

void appendField(QByteArray& out, const std::string& value)
{
    // A field is quoted only when it holds a comma, quote or line break. Inside the quotes each
    // quote is doubled, so a"b is written as "a""b".
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        out.append(value.data(), static_cast<qsizetype>(value.size()));
        return;
    }
    out.append('"');
    for (const char c : value) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

void appendRow(QByteArray& out, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendField(out, fields[i]);
    }
    out.append("\r\n");
}

std::string isoTime(const QDateTime& time)
{
    // Moving the time to a fixed offset makes the ISO text carry that offset. An invalid time,
    // such as an unset deliveredAt, gives an empty cell.
    return time.isValid() ? time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate).toStdString()
                          : std::string();
}

} // namespace

QByteArray journalCsv(const std::vector<JournalDocument>& documents)
{
    QByteArray out;
    // The header row's order must match the seventeen document fields below followed by the eight
    // item cells.
    appendRow(out, std::vector<std::string>(journalCsvColumns.begin(), journalCsvColumns.end()));
    for (const JournalDocument& document : documents) {
        const std::vector<std::string> fields {
            textCell(document.number),           documentKindInfo(document.kind).code,
            isoTime(document.createdAt),         textCell(document.customerName),
            textCell(document.customerAddress),  textCell(document.customerEmail),
            textCell(document.customerPhone),    textCell(document.idNumber),
            textCell(document.birthdate),        textCell(document.itemsFrom),
            fixedDecimals(document.totalUsd, 2), textCell(document.currency),
            textCell(document.totalText),        destinationValue(document.destination),
            textCell(document.shopNumber),       journalDeliveryValue(document.delivery),
            isoTime(document.deliveredAt),
        };
        const auto row = [&out, &fields](std::vector<std::string> item) {
            std::vector<std::string> cells = fields;
            cells.insert(cells.end(), item.begin(), item.end());
            appendRow(out, cells);
        };
        // A document without items still gets one row, with its eight item cells empty, so every
        // document appears in the export.
        if (document.items.empty())
            row(std::vector<std::string>(8));
        for (std::size_t i = 0; i < document.items.size(); ++i) {
            const JournalItem& item = document.items[i];
            // Items are numbered from 1 within their own document; weighted goes out as stored,
            // without textCell.
            row({std::to_string(i + 1), textCell(item.metal), textCell(item.purity), shortestDecimal(item.weight),
                 textCell(item.unit), fixedDecimals(item.valueUsd, 2), textCell(item.valueText), item.weighted});
        }
    }
    return out;
}

JournalResult<std::vector<JournalDocument>> documentsMatching(DocumentJournal& journal, const JournalFilter& filter)
{
    JournalResult<std::vector<JournalDocument>> result;
    // Documents are fetched 500 at a time with their items, and a page shorter than 500 is the
    // last. A day of exactly 500 documents therefore costs one more, empty call.
    constexpr int page = 500;
    for (int offset = 0;; offset += page) {
        auto found = journal.find(filter, offset, page, true);
        if (!found.ok()) {
            result.error = found.error;
            // On any failure the documents read so far are dropped, so the caller never receives
            // part of a day.
            result.value.clear();
            return result;
        }
        const bool last = static_cast<int>(found.value.size()) < page;
        std::move(found.value.begin(), found.value.end(), std::back_inserter(result.value));
        if (last)
            break;
    }
    // find gives newest first, so reversing lists the day oldest first.
    std::reverse(result.value.begin(), result.value.end()); // the day as it went
    return result;
}

DayExportRequest dayExportFromArguments(const std::vector<std::string>& arguments)
{
    DayExportRequest result;
    std::optional<std::string> day;
    DayExport request;
    bool asked = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Arguments after "--" are ignored, other options are skipped without complaint, and a
        // repeated option keeps its last value.
        if (argument == "--")
            break;
        if (argument != "--export-day" && argument != "--format" && argument != "--out")
            continue;
        if (i + 1 >= arguments.size()) {
            result.refusal = QStringLiteral("the option \"%1\" needs a value").arg(QString::fromStdString(argument));
            return result;
        }
        const std::string& value = arguments[++i];
        if (argument == "--export-day") {
            asked = true;
            day = value;
        } else if (argument == "--format") {
            request.format = value;
        } else {
            request.out = QString::fromStdString(value);
        }
    }
    // Without --export-day, result.request stays empty. A format other than csv, or any --out, is
    // refused as having nothing to go with.
    if (!asked) {
        if (request.format != "csv" || !request.out.isEmpty())
            result.refusal = QStringLiteral("--format and --out go with --export-day");
        return result;
    }
    request.day = QDate::fromString(QString::fromStdString(*day), Qt::ISODate);
    // Besides parsing, the day text must be exactly ten characters long.
    if (!request.day.isValid() || day->size() != 10) {
        result.refusal = QStringLiteral("\"%1\" is not a day written as YYYY-MM-DD").arg(QString::fromStdString(*day));
        return result;
    }
    if (request.format != "csv") {
        result.refusal =
            QStringLiteral("the format \"%1\" is not known; \"csv\" is").arg(QString::fromStdString(request.format));
        return result;
    }
    result.request = request;
    return result;
}

QString writeDayExport(DocumentJournal& journal, const DayExport& request, QByteArray& standardOutput)
{
    // Setting from and to to the same day selects that whole local day, both ends included.
    JournalFilter day;
    day.from = request.day;
    day.to = request.day;
    const auto documents = documentsMatching(journal, day);
    if (!documents.ok())
        return documents.error;
    const QByteArray csv = journalCsv(documents.value);
    // With no --out the CSV is appended to standardOutput for the caller to print, and nothing is
    // written to disk.
    if (request.out.isEmpty()) {
        standardOutput.append(csv);
        return {};
    }
    const QString where = QDir::toNativeSeparators(request.out);
    QSaveFile file(request.out);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1 cannot be written: %2").arg(where, file.errorString());
    // The file is readable and writable by its owner only, as rows carry customers' names,
    // addresses and ID numbers.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // commit() alone would rename a file cut short by a full disk over the target.
    if (file.write(csv) != csv.size() || !file.flush())
        return QStringLiteral("%1 cannot be written: %2").arg(where, file.errorString());
    // Only commit puts the file in place. Any earlier return leaves the target untouched, and
    // QSaveFile discards its temporary file.
    if (!file.commit())
        return QStringLiteral("%1 cannot be written: %2").arg(where, file.errorString());
    return {};
}

} // namespace orlix
