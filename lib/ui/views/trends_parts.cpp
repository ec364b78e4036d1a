/*
 * Builds the widgets below the trends view's range chips. StatBox shows a label over a value; set
 * replaces both, sets the value's tone and decides whether a left-button release inside the box
 * emits tapped. DetailBand holds a card with a label, a price and a recorded date; the card's OK
 * button and a left release on the band outside the card both call onDismiss. RecentTable creates
 * its header and recentRowCount rows of labels once, and setRows fills as many rows as recentRows
 * returns and hides the others.
 */
#include "views/trends_parts.h"

#include "base/conversions.h"
#include "qt_text.h"
#include "theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace orlix {

// ---- Summary box ---------------------------------------------------------------------

StatBox::StatBox(const QString& objectName, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setProperty("role", "stat-box");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    _label = new QLabel(this);
    _label->setObjectName(objectName + QStringLiteral("-label"));
    _label->setProperty("role", "stat-label");
    column->addWidget(_label);
    _value = new QLabel(this);
    _value->setObjectName(objectName + QStringLiteral("-value"));
    _value->setProperty("role", "stat-value");
    column->addWidget(_value);
    setMinimumWidth(120);
}

void StatBox::set(const QString& label, const QString& value, const QString& tone, bool tappable)
{
    setTextIfChanged(_label, label);
    setTextIfChanged(_value, value);
    // Set on every call, so an empty tone replaces whatever tone a previous call gave the value.
    theme::setStyleProperty(_value, "tone", tone);
    _tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    theme::setStyleProperty(this, "tappable", tappable); // a tappable box has an outline
}

QString StatBox::label() const
{
    return _label->text();
}

QString StatBox::value() const
{
    return _value->text();
}

void StatBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release that ends inside the box counts, so a press dragged off the box
    // does not tap. The base handler runs in every case.
    if (_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QFrame::mouseReleaseEvent(event);
}

// ---- Detail card ---------------------------------------------------------------------

DetailBand::DetailBand(std::function<void()> onDismiss, QWidget* parent)
    : QFrame(parent)
    , _onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("trends-detail-band"));
    setAttribute(Qt::WA_StyledBackground);
    auto* bandLayout = new QVBoxLayout(this);
    bandLayout->setContentsMargins(24, 16, 24, 16);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("trends-detail"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setAttribute(Qt::WA_NoMousePropagation); // taps on the card keep it open
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 14, 20, 14);
    cardColumn->setSpacing(6);
    const auto addLabel = [&](const char* name) {
        auto* label = new QLabel(card);
        label->setObjectName(QString::fromLatin1(name));
        cardColumn->addWidget(label, 0, Qt::AlignHCenter);
        return label;
    };
    _label = addLabel("trends-detail-label");
    _price = addLabel("trends-detail-price");
    _date = addLabel("trends-detail-date");
    auto* ok = new QPushButton(QStringLiteral("OK"), card);
    ok->setObjectName(QStringLiteral("trends-detail-ok"));
    ok->setCursor(Qt::PointingHandCursor);
    connect(ok, &QPushButton::clicked, this, [this] { _onDismiss(); });
    cardColumn->addWidget(ok, 0, Qt::AlignHCenter);
    bandLayout->addWidget(card, 0, Qt::AlignCenter);
}

void DetailBand::setDetail(const std::string& label, double price, const std::string& date)
{
    setTextIfChanged(_label, qtText(label));
    setTextIfChanged(_price, qtText(fmtPrice(price)));
    setTextIfChanged(_date, QStringLiteral("Recorded: ") + qtText(fmtDate(date)));
}

// Accepts every press so it does not propagate to the band's parents.
void DetailBand::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

// Only releases over the band itself get here. The card does not pass its mouse events to the
// band, so releases inside the card leave it open.
void DetailBand::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _onDismiss();
}

// ---- Recent prices -------------------------------------------------------------------

RecentTable::RecentTable(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("trends-recent"));
    auto* table = new QGridLayout(this);
    table->setContentsMargins(0, 0, 0, 0);
    table->setHorizontalSpacing(12);
    table->setVerticalSpacing(4);
    const char* const heads[] = {"Date", "Price / ozt", "Change"};
    for (int c = 0; c < 3; ++c) {
        auto* head = new QLabel(QString::fromLatin1(heads[c]), this);
        head->setProperty("role", "table-head");
        table->addWidget(head, 0, c);
    }
    // Every row's three labels exist from the start; setRows only fills, shows or hides them, so
    // the grid's shape never changes.
    for (int r = 0; r < static_cast<int>(_rows.size()); ++r) {
        const QString prefix = QStringLiteral("trends-row-%1-").arg(r);
        Row& row = _rows[static_cast<std::size_t>(r)];
        int c = 0;
        for (QLabel** cell : {&row.date, &row.price, &row.change}) {
            *cell = new QLabel(this);
            table->addWidget(*cell, r + 1, c);
            // Set again for each row but always on columns 0 to 2, which gives the three columns
            // equal width.
            table->setColumnStretch(c++, 1);
        }
        row.date->setObjectName(prefix + QStringLiteral("date"));
        row.price->setObjectName(prefix + QStringLiteral("price"));
        row.change->setObjectName(prefix + QStringLiteral("change"));
    }
}

void RecentTable::setRows(const TrendsStats& stats, const QString& metalTone)
{
    // Asks for at most as many rows as the table has; rows past the returned count are hidden.
    const std::vector<RecentRow> recent = recentRows(stats, _rows.size());
    for (std::size_t r = 0; r < _rows.size(); ++r) {
        Row& row = _rows[r];
        const bool used = r < recent.size();
        row.date->setVisible(used);
        row.price->setVisible(used);
        row.change->setVisible(used);
        if (!used)
            continue;
        const RecentRow& shown = recent[r];
        // shown.index points into stats.inRange, and the record there gives the row's date.
        setTextIfChanged(row.date, qtText(fmtDate(recordDate(*stats.inRange[shown.index]))));
        setTextIfChanged(row.price, qtText(fmtPrice(shown.price)));
        theme::setStyleProperty(row.price, "tone", metalTone);
        QString change = QStringLiteral("—");
        QString tone = QStringLiteral("flat");
        if (shown.difference) {
            // A zero difference counts as up and gets "+" and the up tone. When no percentage is
            // present, the cell is just "+" when up and empty when down. When down, no sign is
            // added here.
            const bool up = *shown.difference >= 0;
            change = up ? QStringLiteral("+") : QString();
            if (shown.changePct)
                change += qtText(fixedDecimals(*shown.changePct, 2)) + QStringLiteral("%");
            tone = up ? QStringLiteral("up") : QStringLiteral("down");
        }
        setTextIfChanged(row.change, change);
        theme::setStyleProperty(row.change, "tone", tone);
    }
}

} // namespace orlix
