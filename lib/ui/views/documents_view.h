#pragma once
// "Documents": the journal of every document made, newest first, searched by customer,
// number, ID number, days and kind, with the total of what is shown; a chosen document is
// shown again in the print preview, saved as a file or e-mailed again, and what is shown can
// be exported as CSV. The list reads the journal a page at a time, so that a journal of a
// hundred thousand documents opens at once.

#include "platform/platform.h"
#include "services/document_journal.h"

#include <QAbstractTableModel>
#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orlix {

class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int pageSize = 200;

    DocumentListModel(DocumentJournal& journal, std::string language, QObject* parent = nullptr);

    // Shows the first page of what the filter finds; the error in words, or empty.
    QString setFilter(const JournalFilter& filter);
    const JournalFilter& filter() const { return _filter; }
    const JournalDocument& document(int row) const { return _documents.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    DocumentJournal& _journal;
    std::string _language;
    JournalFilter _filter;
    std::vector<JournalDocument> _documents;
    bool _more = false;
};

class DocumentsView : public QFrame {
    Q_OBJECT
public:
    struct Setup {
        DocumentJournal* journal = nullptr;
        const platform::Platform* platform = nullptr;
        std::string language = "en";
        std::string companyName; // signs the e-mail sent again
        std::function<QString(double usd)> money;
        std::function<void()> onClose;
    };
    DocumentsView(Setup setup, QWidget* parent = nullptr);

    DocumentListModel& model() { return *_model; }

private:
    QString t(const char* key) const;
    void search();
    // The chosen document, or null with the status saying none is chosen.
    const JournalDocument* chosen();
    QByteArray chosenPdf(const JournalDocument& document);
    void showAgain();
    void saveAsFile();
    void emailAgain();
    void exportCsv();
    void say(const QString& text);

    Setup _setup;
    DocumentListModel* _model = nullptr;
    QLineEdit* _search = nullptr;
    QLineEdit* _from = nullptr;
    QLineEdit* _to = nullptr;
    QComboBox* _kind = nullptr;
    QTableView* _list = nullptr;
    QLabel* _summary = nullptr;
    QLabel* _status = nullptr;
};

} // namespace orlix
