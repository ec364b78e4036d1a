/*
 * Shows the documents stored in the journal in a table, filtered by text, a day range and a kind,
 * with a count-and-total line and actions to show, save, email again or export as CSV.
 * DocumentListModel loads one page at a time: setFilter resets it to the first pageSize rows, and
 * the table view calls canFetchMore and fetchMore to append further pages as it scrolls.
 * DocumentsView::search rebuilds the filter from the fields on every edit and hands it to both the
 * model and the journal's summarize. The actions read the selected row through chosen and its PDF
 * through chosenPdf, and all report through say to one status label.
 */
#include "views/documents_view.h"

#include "base/i18n.h"
#include "documents/invoice_output.h"
#include "models/invoice_texts.h"
#include "qt_text.h"
#include "services/journal_export.h"
#include "widgets/buttons.h"
#include "widgets/plain_label.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace orlix {

namespace {

// The enum order is the table's column order; columnCount, placed last, equals the number of
// columns (six) and sizes columnKeys.
enum Column { dateColumn, numberColumn, kindColumn, customerColumn, idColumn, totalColumn, columnCount };
// Translation keys for the header texts, indexed by Column.
const char* const columnKeys[columnCount] = {"docsDate",     "docsNumber", "docsKind",
                                             "docsCustomer", "docsId",     "docsTotal"};

// A day typed as YYYY-MM-DD; absent when empty, and unreadable as null.
std::optional<QDate> typedDay(const QLineEdit* field, bool& unreadable)
{
    // Surrounding spaces are ignored, so a field holding only spaces counts as empty.
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Needs the ISO form: a text in another form, or a day that does not exist, gives an invalid
    // QDate.
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // The flag is only ever set, never cleared, so the caller resets it once and checks it after
    // both fields are read.
    if (!day.isValid())
        unreadable = true;
    // An unreadable day still comes back as a present but invalid QDate; callers must check the
    // flag rather than the optional.
    return day;
}

// Writes bytes whole to path, private to the user (a document holds the customer's data).
QString writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. An empty return
    // means success; otherwise the text is the error to show.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Restricts the file to owner read and write.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // commit() alone would rename a file cut short by a full disk over the target.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return file.errorString();
    // An empty string signals success to the callers.
    return {};
}

} // namespace

// Keeps a reference to the journal, which must outlive the model. The language selects the header
// and kind words.
DocumentListModel::DocumentListModel(DocumentJournal& journal, std::string language, QObject* parent)
    : QAbstractTableModel(parent)
    , _journal(journal)
    , _language(std::move(language))
{
}

// Replaces the rows inside a model reset, so the view drops its cached rows and selection. The
// return is the journal's error text, empty on success.
QString DocumentListModel::setFilter(const JournalFilter& filter)
{
    beginResetModel();
    _filter = filter;
    // The first page: offset 0, at most pageSize documents.
    auto found = _journal.find(_filter, 0, pageSize);
    _documents = std::move(found.value);
    // More pages are assumed only after a successful, full page. With exactly pageSize matches
    // this stays true, and the next fetchMore gets nothing and turns it off.
    _more = found.ok() && static_cast<int>(_documents.size()) == pageSize;
    endResetModel();
    return found.error;
}

// A flat table: only the root has rows.
int DocumentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_documents.size());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Column::columnCount);
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const
{
    // Checked against the loaded rows, because at() would throw past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const JournalDocument& document = _documents.at(static_cast<std::size_t>(index.row()));
    // Only the total column asks for right alignment, so amounts line up on their last digit.
    if (role == Qt::TextAlignmentRole && index.column() == totalColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Display and accessible text are the same, so a screen reader reads what is shown.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    // Minutes, not seconds, to keep the column narrow.
    case dateColumn: return document.createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case numberColumn: return qtText(document.number);
    case kindColumn: return qtText(docWord(_language, document.kind));
    case customerColumn: return qtText(document.customerName);
    case idColumn: return qtText(document.idNumber);
    case totalColumn: return qtText(document.totalText);
    default: return {};
    }
}

// Only the column headers have text; the row header is hidden by the view.
QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return qtText(orlix::tr(_language, columnKeys[section]));
}

// True while the last page came back full, so the view keeps asking as it scrolls.
bool DocumentListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && _more;
}

// Loads the next page at offset rowCount(). With 50 rows loaded and 20 returned, rows 50 to 69 are
// inserted, and _more becomes false whenever fewer than pageSize came back. A failed find also
// stops further fetches; its error is not shown.
void DocumentListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !_more)
        return;
    auto found = _journal.find(_filter, rowCount(), pageSize);
    _more = found.ok() && static_cast<int>(found.value.size()) == pageSize;
    // Nothing to insert: beginInsertRows with last below first must not be called.
    if (found.value.empty())
        return;
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + static_cast<int>(found.value.size()) - 1);
    // Documents are moved in, not copied.
    std::move(found.value.begin(), found.value.end(), std::back_inserter(_documents));
    endInsertRows();
}

DocumentsView::DocumentsView(Setup setup, QWidget* parent)
    : QFrame(parent)
    , _setup(std::move(setup))
{
    setObjectName(QStringLiteral("documents-view"));
    // The size range keeps the view between these bounds when its container lays it out.
    setMinimumSize(560, 420);
    setMaximumSize(900, 700);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("documents-header"));
    // Without this attribute, a plain QWidget does not paint the sheet's documents-header
    // background.
    header->setAttribute(Qt::WA_StyledBackground);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 10, 10);
    auto* title = plainLabel(t("documentsTitle"), header);
    title->setObjectName(QStringLiteral("documents-title"));
    headerRow->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), header);
    close->setObjectName(QStringLiteral("documents-close"));
    close->setAccessibleName(t("close"));
    close->setCursor(Qt::PointingHandCursor);
    // The close button only calls onClose; what closing means is left to the owner.
    connect(close, &QPushButton::clicked, this, [this] {
        if (_setup.onClose)
            _setup.onClose();
    });
    headerRow->addWidget(close);
    column->addWidget(header);

    auto* body = new QWidget(this);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(12, 10, 12, 12);
    rows->setSpacing(8);
    auto* filters = new QHBoxLayout;
    _search = new QLineEdit(body);
    _search->setObjectName(QStringLiteral("docs-search"));
    _search->setPlaceholderText(t("docsSearch"));
    _search->setAccessibleName(t("docsSearch"));
    _search->setClearButtonEnabled(true);
    filters->addWidget(_search, 3);
    _from = new QLineEdit(body);
    _from->setObjectName(QStringLiteral("docs-from"));
    _from->setAccessibleName(t("docsFrom"));
    _to = new QLineEdit(body);
    _to->setObjectName(QStringLiteral("docs-to"));
    _to->setAccessibleName(t("docsTo"));
    // The same setup for both day fields; each hint is its accessible name followed by the format.
    for (QLineEdit* day : {_from, _to}) {
        day->setPlaceholderText(day->accessibleName() + QStringLiteral(": YYYY-MM-DD"));
        // Wide enough for its hint, so that the clerk sees which day and how to write it.
        day->setMinimumWidth(day->fontMetrics().horizontalAdvance(day->placeholderText()) + 24);
        // Ten characters, the length of YYYY-MM-DD.
        day->setMaxLength(10);
        filters->addWidget(day, 1);
    }
    _kind = new QComboBox(body);
    _kind->setObjectName(QStringLiteral("docs-kind"));
    _kind->setAccessibleName(t("docsKind"));
    // -1 stands for all kinds; search treats any negative value as no kind filter.
    _kind->addItem(t("docsAllKinds"), -1);
    // Each kind's item data is its enum value as an int, read back in search.
    for (const DocumentKind kind : {DocumentKind::invoice, DocumentKind::purchaseOrder, DocumentKind::pawnTicket})
        _kind->addItem(qtText(docWord(_setup.language, kind)), static_cast<int>(kind));
    filters->addWidget(_kind, 1);
    rows->addLayout(filters);

    // Parented to the view, so it is deleted along with the view.
    _model = new DocumentListModel(*_setup.journal, _setup.language, this);
    _list = new QTableView(body);
    _list->setObjectName(QStringLiteral("docs-list"));
    _list->setAccessibleName(t("documentsTitle"));
    _list->setModel(_model);
    _list->setSelectionBehavior(QAbstractItemView::SelectRows);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setTabKeyNavigation(false); // Tab walks the view's controls, as elsewhere
    _list->verticalHeader()->hide();
    _list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The customer column takes the spare width; the others fit their contents.
    _list->horizontalHeader()->setSectionResizeMode(customerColumn, QHeaderView::Stretch);
    // Enter on a document shows it again.
    connect(_list, &QTableView::activated, this, [this] { showAgain(); });
    rows->addWidget(_list, 1);

    _summary = plainLabel(QString(), body);
    _summary->setObjectName(QStringLiteral("docs-summary"));
    rows->addWidget(_summary);
    _status = plainLabel(QString(), body);
    _status->setObjectName(QStringLiteral("docs-status"));
    _status->setWordWrap(true);
    // Hidden until say gets text.
    _status->hide();
    rows->addWidget(_status);

    auto* actions = new QHBoxLayout;
    // Each row gives a button its text key, its object name and the member function it triggers.
    const struct {
        const char* key;
        const char* name;
        void (DocumentsView::*action)();
    } buttons[] = {
        {"docsShow", "docs-show", &DocumentsView::showAgain},
        {"docsSave", "docs-save", &DocumentsView::saveAsFile},
        {"docsEmail", "docs-email", &DocumentsView::emailAgain},
        {"docsExport", "docs-export", &DocumentsView::exportCsv},
    };
    for (const auto& button : buttons) {
        QPushButton* press = smallButton(body, t(button.key));
        press->setObjectName(QString::fromLatin1(button.name));
        // clicked's bool argument is dropped, since the actions take none.
        connect(press, &QPushButton::clicked, this, button.action);
        actions->addWidget(press);
    }
    actions->addStretch(1);
    rows->addLayout(actions);
    column->addWidget(body, 1);

    connect(_search, &QLineEdit::textChanged, this, &DocumentsView::search);
    connect(_from, &QLineEdit::textChanged, this, &DocumentsView::search);
    connect(_to, &QLineEdit::textChanged, this, &DocumentsView::search);
    // Every keystroke or kind change reruns the search.
    connect(_kind, &QComboBox::currentIndexChanged, this, &DocumentsView::search);
    // Fills the list and the summary before the view is first shown.
    search();
    _search->setFocus(Qt::OtherFocusReason);
}

QString DocumentsView::t(const char* key) const
{
    return qtText(orlix::tr(_setup.language, key));
}

// An empty text also hides the label, so say(QString()) clears an earlier message.
void DocumentsView::say(const QString& text)
{
    _status->setText(text);
    _status->setVisible(!text.isEmpty());
}

// Builds the filter from all four controls and applies it to the model and to the summary.
void DocumentsView::search()
{
    JournalFilter filter;
    filter.text = _search->text().trimmed().toStdString();
    bool unreadable = false;
    filter.from = typedDay(_from, unreadable);
    filter.to = typedDay(_to, unreadable);
    if (unreadable) {
        say(t("docsBadDay"));
        return; // the list stays as it was until the day reads
    }
    // Negative item data means all kinds.
    if (const int kind = _kind->currentData().toInt(); kind >= 0)
        filter.kind = static_cast<DocumentKind>(kind);
    // The model's error takes precedence over the summary's; only one message is shown.
    QString error = _model->setFilter(filter);
    const auto summary = _setup.journal->summarize(filter);
    if (error.isEmpty())
        error = summary.error;
    say(error);
    // Without a money formatter, the total shows two decimals: 1234.5 becomes "1234.50".
    _summary->setText(qtText(orlix::tr(
        _setup.language, "docsSummary",
        {{"count", std::to_string(summary.value.count)},
         {"total",
          (_setup.money ? _setup.money(summary.value.totalUsd) : QString::number(summary.value.totalUsd, 'f', 2))
              .toStdString()}})));
    // Selects the first row so the actions work at once. An empty list selects nothing, and the
    // actions then say docsNoneChosen.
    if (_model->rowCount() > 0)
        _list->selectRow(0);
}

// Points into the model's vector. A reset or fetchMore can invalidate it, so callers use it only
// right away, before returning.
const JournalDocument* DocumentsView::chosen()
{
    const QModelIndexList rows = _list->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        say(t("docsNoneChosen"));
        return nullptr;
    }
    return &_model->document(rows.first().row());
}

// An empty return means failure and a message already shown. A stored but empty PDF counts as none
// and shows docsNoPdf.
QByteArray DocumentsView::chosenPdf(const JournalDocument& document)
{
    const auto pdf = _setup.journal->pdf(document.id);
    if (!pdf.ok() || pdf.value.isEmpty()) {
        say(pdf.ok() ? t("docsNoPdf") : pdf.error);
        return {};
    }
    return pdf.value;
}

// Clears any old message before handing over. The error callback may come later, so it checks
// through QPointer that the view still exists.
void DocumentsView::showAgain()
{
    const JournalDocument* document = chosen();
    if (!document)
        return;
    const QByteArray pdf = chosenPdf(*document);
    if (pdf.isEmpty())
        return;
    say(QString());
    InvoiceOutput(*_setup.platform)
        .show(this, pdf, qtText(document->fileName), [self = QPointer<DocumentsView>(this)](const QString& error) {
            if (self && !error.isEmpty())
                self->say(error);
        });
}

// The PDF is captured by value, so the bytes outlive this call until the user picks a path. A
// cancelled chooser delivers no path and does nothing.
void DocumentsView::saveAsFile()
{
    const JournalDocument* document = chosen();
    if (!document)
        return;
    const QByteArray pdf = chosenPdf(*document);
    if (pdf.isEmpty())
        return;
    // Without a file chooser on this platform, there is nowhere to save.
    if (!_setup.platform->fileChooser) {
        say(t("docsNoFileChooser"));
        return;
    }
    // Suggests the user's Documents folder with the document's own file name.
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(qtText(document->fileName));
    _setup.platform->fileChooser->saveFile(
        this, t("docsSave"), suggested, {QStringLiteral("PDF (*.pdf)")},
        [self = QPointer<DocumentsView>(this), pdf](const std::optional<QString>& path) {
            if (!self || !path)
                return;
            const QString error = writeFile(*path, pdf);
            self->say(error.isEmpty() ? qtText(orlix::tr(self->_setup.language, "docsSaved",
                                                         {{"path", QDir::toNativeSeparators(*path).toStdString()}}))
                                      : error);
        });
}

// Rebuilds the mail text for the document's kind and number. With no customer email on record, the
// recipient list is left empty.
void DocumentsView::emailAgain()
{
    const JournalDocument* document = chosen();
    if (!document)
        return;
    const QByteArray pdf = chosenPdf(*document);
    if (pdf.isEmpty())
        return;
    const EmailText mail = emailText(_setup.language, document->kind, document->number, _setup.companyName, {});
    QStringList recipients;
    if (!document->customerEmail.empty())
        recipients << qtText(document->customerEmail);
    say(QString());
    InvoiceOutput(*_setup.platform)
        .email(this, pdf, qtText(document->fileName), qtText(mail.body), qtText(mail.subject), recipients,
               [self = QPointer<DocumentsView>(this)](const EmailOutcome& outcome) {
                   // The output error is shown in preference to the mail error; success shows
                   // nothing.
                   if (!self)
                       return;
                   if (!outcome.error.isEmpty())
                       self->say(outcome.error);
                   else if (!outcome.mailError.isEmpty())
                       self->say(outcome.mailError);
               });
}

// Exports the model's current filter, which is the last one search applied; while a typed day is
// unreadable, that filter is still the previous one.
void DocumentsView::exportCsv()
{
    if (!_setup.platform->fileChooser) {
        say(t("docsNoFileChooser"));
        return;
    }
    const JournalFilter filter = _model->filter();
    // The name uses the filter's start day, or today when there is none.
    const QString name =
        QStringLiteral("documents-%1.csv")
            .arg(filter.from ? filter.from->toString(Qt::ISODate) : QDate::currentDate().toString(Qt::ISODate));
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name);
    _setup.platform->fileChooser->saveFile(
        this, t("docsExport"), suggested, {QStringLiteral("CSV (*.csv)")},
        [self = QPointer<DocumentsView>(this), filter](const std::optional<QString>& path) {
            if (!self || !path)
                return;
            // Queries the journal again once a path is chosen, instead of using the rows the model
            // has loaded.
            const auto documents = documentsMatching(*self->_setup.journal, filter);
            QString error = documents.error;
            if (error.isEmpty())
                error = writeFile(*path, journalCsv(documents.value));
            self->say(error.isEmpty() ? qtText(orlix::tr(self->_setup.language, "docsSaved",
                                                         {{"path", QDir::toNativeSeparators(*path).toStdString()}}))
                                      : error);
        });
}

} // namespace orlix
