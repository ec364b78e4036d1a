#pragma once
// The journal of every document Orlix makes: the document's record, its items and its PDF,
// kept so that a shop can find, show and report any document again. DocumentJournal is the
// seam a journal on a shared server can stand behind; SqliteJournal keeps it in one file
// private to the user.

#include "models/document_kind.h"
#include "models/invoice_destination.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace orlix {

struct JournalItem {
    std::string metal;
    std::string purity;
    double weight = 0;
    std::string unit;
    double valueUsd = 0;
    std::string valueText; // the value as the page printed it
    std::string weighted;  // a weighted line's details as JSON text; empty for other lines
    bool operator==(const JournalItem&) const = default;
};

// How the document was handed over, once it was.
enum class JournalDelivery { pending, shown, emailed, shared, kept, failed };
const char* journalDeliveryValue(JournalDelivery delivery);
std::optional<JournalDelivery> journalDeliveryFromValue(const std::string& value);

struct JournalDocument {
    qint64 id = 0; // the journal's own key, given when the document is added
    std::string number;
    DocumentKind kind = DocumentKind::invoice;
    QDateTime createdAt;
    std::string language = "en";
    std::string customerName;
    std::string customerAddress;
    std::string customerEmail;
    std::string customerPhone;
    std::string idNumber;
    std::string birthdate;
    std::string itemsFrom;
    std::vector<JournalItem> items;
    double totalUsd = 0;
    std::string currency = "USD"; // the display currency the page showed money in
    std::string totalText;
    InvoiceDestination destination = InvoiceDestination::device;
    std::string shopNumber; // the shop website's number when it was posted there
    JournalDelivery delivery = JournalDelivery::pending;
    QDateTime deliveredAt;
    std::string fileName;
    QByteArray pdf; // read only by pdf()
};

// Which documents to show. text matches a part of the customer's name, or the whole number or
// ID number; from and to are local days, both included.
struct JournalFilter {
    std::string text;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<DocumentKind> kind;
};

struct JournalSummary {
    qint64 count = 0;
    double totalUsd = 0;
};

// A value, or why it could not be had (in words, for the clerk).
template <typename T> struct JournalResult {
    T value {};
    QString error;
    bool ok() const { return error.isEmpty(); }
};

class DocumentJournal {
public:
    virtual ~DocumentJournal() = default;
    // Writes the document with its items and PDF in one transaction and sets its id.
    virtual QString add(JournalDocument& document) = 0;
    // Where the document finally went and how that went.
    virtual QString setDelivery(qint64 id, InvoiceDestination destination, JournalDelivery delivery,
                                const QDateTime& at) = 0;
    // Documents newest first, without their PDF; items only when asked for.
    virtual JournalResult<std::vector<JournalDocument>> find(const JournalFilter& filter, int offset, int limit,
                                                             bool withItems = false) = 0;
    // How many documents the filter shows and their total.
    virtual JournalResult<JournalSummary> summarize(const JournalFilter& filter) = 0;
    virtual JournalResult<QByteArray> pdf(qint64 id) = 0;
    // Documents made before the given time, and their removal with their items.
    virtual JournalResult<qint64> countOlderThan(const QDateTime& before) = 0;
    virtual JournalResult<qint64> removeOlderThan(const QDateTime& before) = 0;
};

// The journal in one SQLite file (0600 in a folder made 0700), written ahead (WAL) so that a
// crash never leaves half a document; its schema carries its version. Opened on first use.
class SqliteJournal final : public DocumentJournal {
public:
    static constexpr int schemaVersion = 1;

    explicit SqliteJournal(QString path = defaultPath());
    ~SqliteJournal() override;
    SqliteJournal(const SqliteJournal&) = delete;
    SqliteJournal& operator=(const SqliteJournal&) = delete;

    // journal.sqlite in the user's data folder.
    static QString defaultPath();
    const QString& path() const { return _path; }

    // Opens (creating when missing) and brings the schema up to date; empty when ready.
    QString open();

    QString add(JournalDocument& document) override;
    QString setDelivery(qint64 id, InvoiceDestination destination, JournalDelivery delivery,
                        const QDateTime& at) override;
    JournalResult<std::vector<JournalDocument>> find(const JournalFilter& filter, int offset, int limit,
                                                     bool withItems = false) override;
    JournalResult<JournalSummary> summarize(const JournalFilter& filter) override;
    JournalResult<QByteArray> pdf(qint64 id) override;
    JournalResult<qint64> countOlderThan(const QDateTime& before) override;
    JournalResult<qint64> removeOlderThan(const QDateTime& before) override;

private:
    QString _path;
    QString _connection;
    bool _open = false;
};

} // namespace orlix
