#pragma once
// The coin picker's card: title, catalogue line, search field, the list of coin types
// under country headers, and Close. The search field keeps the keyboard: Up and Down
// move the highlight, Enter picks the highlighted coin, Escape closes.

#include <QFrame>

#include <cstddef>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace orlix {

struct CoinPickerRow {
    bool header = false;
    QString text;          // country (header) or coin name
    QString detail;        // second line of a coin row
    std::size_t index = 0; // the coin's position in the catalogue
    bool selected = false; // the coin the selection already holds
};

class CoinPickerCard : public QFrame {
    Q_OBJECT
public:
    // Item data of the list's rows.
    enum Role { HeaderRole = Qt::UserRole + 1, DetailRole, IndexRole, SelectedRole };

    // search is placed in the card (it stays its owner's); host's height bounds the card.
    CoinPickerCard(QLineEdit* search, QWidget* host, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& catalogueLine, const QString& searchHint,
                  const QString& closeText);
    // Replaces the rows. Nothing is highlighted until a key moves; the keys move on from the
    // selected coin, else from the first coin, which Enter picks.
    void setRows(const std::vector<CoinPickerRow>& rows);

    std::function<void(std::size_t index)> onPicked;
    std::function<void()> onClose;

    QListWidget* list() const { return _list; }
    QPushButton* closeButton() const { return _close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveHighlight(int step);
    void pick(QListWidgetItem* item);
    void fitHeight();

    QWidget* _host;
    QLineEdit* _search;
    QLabel* _title;
    QLabel* _catalogue;
    QListWidget* _list;
    QPushButton* _close;
};

} // namespace orlix
