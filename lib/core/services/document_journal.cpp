#include "services/document_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>

namespace orlix {

namespace {

// Pairs each delivery state with the text stored in the delivery column. Both lookups below scan
// this table, so a state without an entry here is stored as "pending".
constexpr struct {
    JournalDelivery delivery;
    const char* value;
} deliveryValues[] = {
    {JournalDelivery::pending, "pending"}, {JournalDelivery::shown, "shown"}, {JournalDelivery::emailed, "emailed"},
    {JournalDelivery::shared, "shared"},   {JournalDelivery::kept, "kept"},   {JournalDelivery::failed, "failed"},
};

// Each schema version is the list of statements that makes it from the one before; a file
// is brought up one version at a time, each in its own transaction.
const std::vector<std::vector<const char*>> migrations {
    // 1: documents and their items.
    {
        "CREATE TABLE documents ("
        " id INTEGER PRIMARY KEY,"
        " number TEXT NOT NULL,"
        " kind TEXT NOT NULL,"
        " created_at INTEGER NOT NULL," // milliseconds since 1970, UTC
        " language TEXT NOT NULL,"
        " customer_name TEXT NOT NULL,"
        " customer_folded TEXT NOT NULL," // the name case-folded, for a search that ignores case
        " customer_address TEXT NOT NULL,"
        " customer_email TEXT NOT NULL,"
        " customer_phone TEXT NOT NULL,"
        " id_number TEXT NOT NULL,"
        " birthdate TEXT NOT NULL,"
        " items_from TEXT NOT NULL,"
        " total_usd REAL NOT NULL,"
        " currency TEXT NOT NULL,"
        " total_text TEXT NOT NULL,"
        " destination TEXT NOT NULL,"
        " shop_number TEXT NOT NULL,"
        " delivery TEXT NOT NULL,"
        " delivered_at INTEGER,"
        " file_name TEXT NOT NULL)",
        // The PDFs apart, so that a search or a total reads only the small rows above.
        "CREATE TABLE pdfs ("
        " document_id INTEGER PRIMARY KEY REFERENCES documents(id) ON DELETE CASCADE,"
        " pdf BLOB NOT NULL)",
        "CREATE TABLE items ("
        " document_id INTEGER NOT NULL REFERENCES documents(id) ON DELETE CASCADE,"
        " position INTEGER NOT NULL,"
        " metal TEXT NOT NULL,"
        " purity TEXT NOT NULL,"
        " weight REAL NOT NULL,"
        " unit TEXT NOT NULL,"
        " value_usd REAL NOT NULL,"
        " value_text TEXT NOT NULL,"
        " weighted TEXT NOT NULL,"
        " PRIMARY KEY (document_id, position))",
        "CREATE INDEX documents_number ON documents(number)",
        // With the total, so that the total of a range of days is read from the index alone.
        "CREATE INDEX documents_created ON documents(created_at, total_usd)",
        "CREATE INDEX documents_customer ON documents(customer_folded)",
        "CREATE INDEX documents_id_number ON documents(id_number)",
    },
};

// Every column of a document but its PDF, in the order readDocument takes them.
constexpr const char* documentColumns =
    "id, number, kind, created_at, language, customer_name, customer_address, customer_email, customer_phone, "
    "id_number, birthdate, items_from, total_usd, currency, total_text, destination, shop_number, delivery, "
    "delivered_at, file_name";

// The std::string to QString direction, used when binding values; the overload below converts a
// column read back.
QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

std::string text(const QVariant& value)
{
    return value.toString().toStdString();
}

// Takes the columns strictly in documentColumns order through the next() counter, so adding or
// moving a column in either place shifts every later field. Stored codes that are not recognised
// fall back to invoice, device and pending instead of failing the read. Times are stored as UTC
// milliseconds and come back as local time.
JournalDocument readDocument(const QSqlQuery& query)
{
    JournalDocument document;
    int column = 0;
    // Each call reads the current column and then advances, so the statements below must stay in
    // column order.
    const auto next = [&query, &column] { return query.value(column++); };
    document.id = next().toLongLong();
    document.number = text(next());
    document.kind = documentKindFromCode(text(next())).value_or(DocumentKind::invoice);
    document.createdAt = QDateTime::fromMSecsSinceEpoch(next().toLongLong()).toLocalTime();
    document.language = text(next());
    document.customerName = text(next());
    document.customerAddress = text(next());
    document.customerEmail = text(next());
    document.customerPhone = text(next());
    document.idNumber = text(next());
    document.birthdate = text(next());
    document.itemsFrom = text(next());
    document.totalUsd = next().toDouble();
    document.currency = text(next());
    document.totalText = text(next());
    document.destination = destinationFromValue(text(next())).value_or(InvoiceDestination::device);
    document.shopNumber = text(next());
    document.delivery = journalDeliveryFromValue(text(next())).value_or(JournalDelivery::pending);
    // delivered_at is the one nullable column. A NULL leaves deliveredAt as a default, invalid
    // QDateTime, which is what add() turns back into NULL.
    const QVariant deliveredAt = next();
    if (!deliveredAt.isNull())
        document.deliveredAt = QDateTime::fromMSecsSinceEpoch(deliveredAt.toLongLong()).toLocalTime();
    document.fileName = text(next());
    return document;
}

// The milliseconds at the start of the local day, on the same scale as created_at, so whole local
// days compare directly with stored times.
qint64 dayStart(const QDate& day)
{
    return day.startOfDay().toMSecsSinceEpoch();
}

// The filter as a WHERE clause of fixed words and its values, bound in order: the clerk's
// text never becomes SQL.
struct Condition {
    // Either empty or " WHERE ..." with a leading space, so that it can be appended right after
    // the table name.
    QString sql;
    // One value per ?, in the order the placeholders appear in sql.
    QVariantList values;
};

// Builds the clause from whichever filter fields are set, joined with AND; an empty filter gives
// an empty clause, which matches every document. A range from day D to day D becomes created_at >=
// start of D and < start of D+1, so the last day is included whole.
Condition condition(const JournalFilter& filter)
{
    QStringList parts;
    Condition result;
    if (!filter.text.empty()) {
        // Case-folded by Qt, so that "müller" finds "MÜLLER" (SQLite folds only ASCII).
        QString pattern = text(filter.text).toCaseFolded();
        // Backslash is doubled first; if it were done last, the backslashes just added before %
        // and _ would be doubled too. For example, 50%_a becomes 50\%\_a, which LIKE then matches
        // literally.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        // Three questions, each answered by its own index, rather than one OR that reads every row.
        parts << QStringLiteral("id IN (SELECT id FROM documents WHERE customer_folded LIKE ? ESCAPE '\\' "
                                "UNION ALL SELECT id FROM documents WHERE number = ? "
                                "UNION ALL SELECT id FROM documents WHERE id_number = ?)");
        // The name is matched as a contains-pattern on the folded text. The number and the ID
        // number are matched exactly as typed, unfolded, in the order of the three ? above.
        result.values << QStringLiteral("%") + pattern + QStringLiteral("%") << text(filter.text) << text(filter.text);
    }
    if (filter.from) {
        parts << QStringLiteral("created_at >= ?");
        result.values << dayStart(*filter.from);
    }
    // The upper end is exclusive at the start of the following day, so the whole of the "to" day
    // is included.
    if (filter.to) {
        parts << QStringLiteral("created_at < ?");
        result.values << dayStart(filter.to->addDays(1));
    }
    if (filter.kind) {
        parts << QStringLiteral("kind = ?");
        // Kinds are stored by their code text, the same text that add() writes.
        result.values << QString::fromLatin1(documentKindInfo(*filter.kind).code);
    }
    if (!parts.isEmpty())
        result.sql = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return result;
}

// Formats the message as "what: driver message", with the driver's text trimmed of surrounding
// whitespace.
QString failure(const QString& what, const QSqlError& error)
{
    return QStringLiteral("%1: %2").arg(what, error.text().trimmed());
}

} // namespace

// An unlisted state is written as "pending", so the stored column always holds one of the table's
// texts.
const char* journalDeliveryValue(JournalDelivery delivery)
{
    for (const auto& entry : deliveryValues) {
        if (entry.delivery == delivery)
            return entry.value;
    }
    return "pending";
}

// Text not found in the table gives no value; readDocument then falls back to pending.
std::optional<JournalDelivery> journalDeliveryFromValue(const std::string& value)
{
    for (const auto& entry : deliveryValues) {
        if (value == entry.value)
            return entry.delivery;
    }
    return std::nullopt;
}

// Only names the connection here; nothing touches the file until the first method that needs it.
// The shared atomic counter gives each journal a distinct connection name, so two journals opened
// on the same path keep separate Qt connections.
SqliteJournal::SqliteJournal(QString path)
    : _path(std::move(path))
{
    static std::atomic<int> made {0};
    _connection = QStringLiteral("orlix-journal-%1").arg(++made);
}

SqliteJournal::~SqliteJournal()
{
    // database(_connection, false) fetches the registered connection without opening it. The
    // connection is then closed and unregistered, so the name is not left registered after the
    // journal is gone.
    if (QSqlDatabase::contains(_connection)) {
        QSqlDatabase::database(_connection, false).close();
        QSqlDatabase::removeDatabase(_connection);
    }
}

// journal.sqlite in the application's writable data folder.
QString SqliteJournal::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/journal.sqlite");
}

// Returns early once the journal has opened successfully. Every failing return leaves _open false,
// so the next call starts again from the folder check.
QString SqliteJournal::open()
{
    if (_open)
        return {};
    const QString where = QDir::toNativeSeparators(_path);
    const QFileInfo info(_path);
    const QString folder = info.absolutePath();
    // Customers' ID numbers and birth dates: the folder and the file are the user's alone.
    if (!QFileInfo::exists(folder)) {
        // The owner-only mode is set only on a folder made here; a folder that already exists
        // keeps its mode.
        if (!QDir().mkpath(folder))
            return QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    if (!info.exists()) {
        // Made private before the first byte is written; SQLite's side files take its mode.
        QFile file(_path);
        // NewOnly makes this fail rather than truncate if the file appeared between the check
        // above and this open.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return QStringLiteral("The journal %1 cannot be made: %2").arg(where, file.errorString());
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return QStringLiteral("The journal %1 cannot be opened: Qt's SQLite driver is not installed.").arg(where);
    // Reuses the connection that an earlier failed attempt registered, rather than adding a second
    // one under the same name.
    QSqlDatabase db = QSqlDatabase::contains(_connection)
        ? QSqlDatabase::database(_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    db.setDatabaseName(_path);
    // Another counter's program holding the file briefly is waited for, not reported.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return failure(QStringLiteral("The journal %1 cannot be opened").arg(where), db.lastError());
    QSqlQuery query(db);
    // Reports the query's last error and closes the database, so a failed open leaves the
    // connection closed.
    const auto bad = [&db, &query, &where](const QString& what) {
        const QString error = failure(QStringLiteral("The journal %1 %2").arg(where, what), query.lastError());
        db.close();
        return error;
    };
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
        return bad(QStringLiteral("cannot be read"));
    if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        db.close();
        return QStringLiteral("The journal %1 cannot be written ahead (WAL).").arg(where);
    }
    // A document is on the disk when its transaction ends, even if the power fails next.
    // A removed document's personal data is overwritten, not left in the file's free pages.
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")) ||
        !query.exec(QStringLiteral("PRAGMA foreign_keys=ON")) || !query.exec(QStringLiteral("PRAGMA secure_delete=ON")))
        return bad(QStringLiteral("cannot be set up"));
    // user_version holds the schema version of the file. A new, empty file reads 0, so every
    // migration runs on it.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return bad(QStringLiteral("cannot be read"));
    int version = query.value(0).toInt();
    // A file from a newer schema is closed untouched rather than downgraded or read with unknown
    // columns.
    if (version > schemaVersion) {
        db.close();
        return QStringLiteral("The journal %1 was written by a newer Orlix (schema %2; this one knows up to %3) and "
                              "is left as it is.")
            .arg(where)
            .arg(version)
            .arg(schemaVersion);
    }
    // migrations[v] brings version v to v + 1. For example, a file at 0 runs migrations[0] and is
    // stamped 1, and the statements and the stamp commit or roll back together.
    for (; version < schemaVersion; ++version) {
        if (!db.transaction())
            return bad(QStringLiteral("cannot be brought up to date"));
        bool done = true;
        // With && the first failing statement stops the rest from running, and the loop falls
        // through to the rollback.
        for (const char* statement : migrations.at(static_cast<std::size_t>(version)))
            done = done && query.exec(QString::fromLatin1(statement));
        // The version is stamped inside the same transaction, so a crash mid-step leaves the old
        // number with none of that step's changes.
        done = done && query.exec(QStringLiteral("PRAGMA user_version=%1").arg(version + 1));
        if (!done) {
            const QString error = bad(QStringLiteral("cannot be brought up to date"));
            db.rollback();
            return error;
        }
        if (!db.commit())
            return failure(QStringLiteral("The journal %1 cannot be brought up to date").arg(where), db.lastError());
    }
    _open = true;
    return {};
}

// document is both input and output: its id is set only after the commit succeeds. Any failed
// insert rolls back the whole transaction, so no document is left without its PDF or some of its
// lines.
QString SqliteJournal::add(JournalDocument& document)
{
    if (QString error = open(); !error.isEmpty())
        return error;
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    if (!db.transaction())
        return failure(QStringLiteral("The journal cannot be written"), db.lastError());
    QSqlQuery query(db);
    // Rolls back before building the message, so an error never leaves the transaction open.
    const auto fail = [&db](const QSqlError& error) {
        db.rollback();
        return failure(QStringLiteral("The journal cannot be written"), error);
    };
    query.prepare(QStringLiteral(
        "INSERT INTO documents (number, kind, created_at, language, customer_name, customer_folded, customer_address, "
        "customer_email, customer_phone, id_number, birthdate, items_from, total_usd, currency, total_text, "
        "destination, shop_number, delivery, delivered_at, file_name) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Values in the order of the column list above. customer_folded is folded here the same way
    // condition() folds the search text, so that name searches ignore case. An invalid delivery
    // time binds a typed null, which stores SQL NULL.
    for (const QVariant& value :
         QVariantList {text(document.number),
                       QString::fromLatin1(documentKindInfo(document.kind).code),
                       document.createdAt.toMSecsSinceEpoch(),
                       text(document.language),
                       text(document.customerName),
                       text(document.customerName).toCaseFolded(),
                       text(document.customerAddress),
                       text(document.customerEmail),
                       text(document.customerPhone),
                       text(document.idNumber),
                       text(document.birthdate),
                       text(document.itemsFrom),
                       document.totalUsd,
                       text(document.currency),
                       text(document.totalText),
                       text(destinationValue(document.destination)),
                       text(document.shopNumber),
                       QString::fromLatin1(journalDeliveryValue(document.delivery)),
                       document.deliveredAt.isValid() ? QVariant(document.deliveredAt.toMSecsSinceEpoch())
                                                      : QVariant(QMetaType(QMetaType::LongLong)),
                       text(document.fileName)})
        query.addBindValue(value);
    if (!query.exec())
        return fail(query.lastError());
    // The new row's id, its INTEGER PRIMARY KEY, which links the PDF and the items to it.
    const qint64 id = query.lastInsertId().toLongLong();
    QSqlQuery pdf(db);
    pdf.prepare(QStringLiteral("INSERT INTO pdfs (document_id, pdf) VALUES (?, ?)"));
    pdf.addBindValue(id);
    // The pdf column is NOT NULL, so an empty array is stored in place of a null one.
    pdf.addBindValue(document.pdf.isNull() ? QByteArray("") : document.pdf);
    if (!pdf.exec())
        return fail(pdf.lastError());
    QSqlQuery item(db);
    item.prepare(QStringLiteral("INSERT INTO items (document_id, position, metal, purity, weight, unit, value_usd, "
                                "value_text, weighted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Positions count from 0 in the order of document.items. Together with document_id they form
    // the primary key, and they set the order in which find reads the lines back.
    int position = 0;
    for (const JournalItem& line : document.items) {
        for (const QVariant& value :
             QVariantList {id, position++, text(line.metal), text(line.purity), line.weight, text(line.unit),
                           line.valueUsd, text(line.valueText), text(line.weighted)})
            item.addBindValue(value);
        if (!item.exec())
            return fail(item.lastError());
    }
    // A failed commit is rolled back as well, and document.id stays unchanged.
    if (!db.commit())
        return fail(db.lastError());
    document.id = id;
    return {};
}

// A single UPDATE, so it needs no explicit transaction. An id that matches no row changes nothing
// and still returns success.
QString SqliteJournal::setDelivery(qint64 id, InvoiceDestination destination, JournalDelivery delivery,
                                   const QDateTime& at)
{
    if (QString error = open(); !error.isEmpty())
        return error;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("UPDATE documents SET destination = ?, delivery = ?, delivered_at = ? WHERE id = ?"));
    query.addBindValue(text(destinationValue(destination)));
    query.addBindValue(QString::fromLatin1(journalDeliveryValue(delivery)));
    query.addBindValue(at.toMSecsSinceEpoch());
    query.addBindValue(id);
    if (!query.exec())
        return failure(QStringLiteral("The journal cannot be written"), query.lastError());
    return {};
}

// Returns one page, newest first, with ties on created_at broken by the higher id first. For
// example, offset 20 and limit 20 give the 21st to 40th newest matching documents. If an item
// query fails partway, the result keeps the documents already read alongside the error.
JournalResult<std::vector<JournalDocument>> SqliteJournal::find(const JournalFilter& filter, int offset, int limit,
                                                                bool withItems)
{
    JournalResult<std::vector<JournalDocument>> result;
    if (result.error = open(); !result.ok())
        return result;
    const QSqlDatabase db = QSqlDatabase::database(_connection, false);
    const Condition where = condition(filter);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // where.sql carries its own leading space, so it can sit directly after the table name.
    query.prepare(QStringLiteral("SELECT %1 FROM documents%2 ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?")
                      .arg(QString::fromLatin1(documentColumns), where.sql));
    for (const QVariant& value : where.values)
        query.addBindValue(value);
    // Limit and offset are bound last because their ? come after the filter's placeholders.
    query.addBindValue(limit);
    query.addBindValue(offset);
    if (!query.exec()) {
        result.error = failure(QStringLiteral("The journal cannot be read"), query.lastError());
        return result;
    }
    while (query.next())
        result.value.push_back(readDocument(query));
    if (!withItems)
        return result;
    QSqlQuery items(db);
    items.setForwardOnly(true);
    items.prepare(QStringLiteral("SELECT metal, purity, weight, unit, value_usd, value_text, weighted FROM items "
                                 "WHERE document_id = ? ORDER BY position"));
    // One prepared statement serves every document, run once per id, with the lines ordered by
    // position.
    for (JournalDocument& document : result.value) {
        items.addBindValue(document.id);
        if (!items.exec()) {
            result.error = failure(QStringLiteral("The journal cannot be read"), items.lastError());
            return result;
        }
        while (items.next()) {
            // Columns are taken in the order of the SELECT list above.
            document.items.push_back({text(items.value(0)), text(items.value(1)), items.value(2).toDouble(),
                                      text(items.value(3)), items.value(4).toDouble(), text(items.value(5)),
                                      text(items.value(6))});
        }
    }
    return result;
}

// The count and the USD total for the same filter that find uses. SQLite's TOTAL gives 0.0 rather
// than NULL when nothing matches, so an empty match reads as zero documents and zero dollars.
JournalResult<JournalSummary> SqliteJournal::summarize(const JournalFilter& filter)
{
    JournalResult<JournalSummary> result;
    if (result.error = open(); !result.ok())
        return result;
    const Condition where = condition(filter);
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("SELECT COUNT(*), TOTAL(total_usd) FROM documents%1").arg(where.sql));
    for (const QVariant& value : where.values)
        query.addBindValue(value);
    if (!query.exec() || !query.next()) {
        result.error = failure(QStringLiteral("The journal cannot be read"), query.lastError());
        return result;
    }
    result.value = {query.value(0).toLongLong(), query.value(1).toDouble()};
    return result;
}

// Separates a failed read from a missing row: an unknown id gives its own message instead of an
// empty array.
JournalResult<QByteArray> SqliteJournal::pdf(qint64 id)
{
    JournalResult<QByteArray> result;
    if (result.error = open(); !result.ok())
        return result;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("SELECT pdf FROM pdfs WHERE document_id = ?"));
    query.addBindValue(id);
    if (!query.exec())
        result.error = failure(QStringLiteral("The journal cannot be read"), query.lastError());
    else if (!query.next())
        result.error = QStringLiteral("The journal holds no such document.");
    else
        result.value = query.value(0).toByteArray();
    return result;
}

// Uses the same strict created_at < before bound as removeOlderThan, so the count shown matches
// the rows that removal would take.
JournalResult<qint64> SqliteJournal::countOlderThan(const QDateTime& before)
{
    JournalResult<qint64> result;
    if (result.error = open(); !result.ok())
        return result;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM documents WHERE created_at < ?"));
    query.addBindValue(before.toMSecsSinceEpoch());
    if (!query.exec() || !query.next())
        result.error = failure(QStringLiteral("The journal cannot be read"), query.lastError());
    else
        result.value = query.value(0).toLongLong();
    return result;
}

// Deletes the matching documents; their PDFs and items go through ON DELETE CASCADE, which works
// only because open() turns foreign_keys on. secure_delete makes SQLite overwrite the freed data.
JournalResult<qint64> SqliteJournal::removeOlderThan(const QDateTime& before)
{
    JournalResult<qint64> result;
    if (result.error = open(); !result.ok())
        return result;
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    QSqlQuery query(db);
    // The items go with their documents (ON DELETE CASCADE), in the same transaction.
    query.prepare(QStringLiteral("DELETE FROM documents WHERE created_at < ?"));
    query.addBindValue(before.toMSecsSinceEpoch());
    if (!query.exec()) {
        result.error = failure(QStringLiteral("The journal cannot be written"), query.lastError());
        return result;
    }
    // Counts only the rows deleted from documents. SQLite does not count the rows that cascade
    // from pdfs and items.
    result.value = query.numRowsAffected();
    return result;
}

} // namespace orlix
