#include "widgets/coin_picker.h"

#include "theme.h"
#include "widgets/plain_label.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace orlix {

namespace {

constexpr int headerHeight = 26;
constexpr int rowHeight = 46; // a coin whose name takes one line
// The text of a coin row leaves this much room on its left and right (the chevron).
constexpr int textLeft = 12;
constexpr int textRight = 30;

// A coin's name as drawn: bold for the coin already chosen.
QFont nameFont(const QFont& base, bool chosen)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setBold(chosen);
    return font;
}

// How far a name of more than one line pushes its row down. Names of one series differ at their
// end ("..., No Motto" and "..., With Motto"), so a name is never cut: it wraps at its words.
int extraNameHeight(const QFont& font, const QString& name, int width)
{
    const QFontMetrics metrics(font);
    if (width <= 0 || metrics.horizontalAdvance(name) <= width)
        return 0;
    const int wrapped = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, name).height();
    const int lines = std::max(1, qRound(double(wrapped) / metrics.lineSpacing()));
    return (lines - 1) * metrics.lineSpacing();
}

// Country headers, and coin rows with the name above the details and a chevron.
class CoinRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.data(CoinPickerCard::HeaderRole).toBool())
            return {option.rect.width(), headerHeight};
        // A row is as wide as the list shows it.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const int width = (view ? view->viewport()->width() : option.rect.width()) - textLeft - textRight;
        const QFont font = nameFont(option.font, index.data(CoinPickerCard::SelectedRole).toBool());
        return {option.rect.width(), rowHeight + extraNameHeight(font, index.data(Qt::DisplayRole).toString(), width)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const QRect area = option.rect;
        QFont font = option.font;
        if (index.data(CoinPickerCard::HeaderRole).toBool()) {
            painter->fillRect(area, theme::pickerHeader);
            font.setPixelSize(13);
            font.setBold(true);
            painter->setFont(font);
            painter->setPen(theme::pickerHeaderText);
            painter->drawText(area.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              index.data(Qt::DisplayRole).toString());
            painter->restore();
            return;
        }
        const bool selected = index.data(CoinPickerCard::SelectedRole).toBool();
        const bool highlighted = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(area, theme::pickerChosen);
        if (highlighted)
            painter->fillRect(area, selected ? theme::pickerChosenHighlighted : theme::pickerHighlighted);
        painter->setPen(theme::pickerRule);
        painter->drawLine(area.bottomLeft(), area.bottomRight());

        const QRect text = area.adjusted(textLeft, 4, -textRight, -4);
        font = nameFont(option.font, selected);
        painter->setFont(font);
        painter->setPen(theme::pickerName);
        const QString name = index.data(Qt::DisplayRole).toString();
        const int extra = extraNameHeight(font, name, text.width());
        const QRect nameRect(text.left(), text.top(), text.width(), (text.height() - extra) / 2 + 2 + extra);
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, name);
        QFont small = option.font;
        small.setPixelSize(11);
        painter->setFont(small);
        painter->setPen(theme::pickerDetail);
        const QFontMetrics smallMetrics(small);
        const QRect detailRect(text.left(), nameRect.bottom(), text.width(), text.bottom() - nameRect.bottom());
        painter->drawText(
            detailRect, Qt::AlignLeft | Qt::AlignVCenter,
            smallMetrics.elidedText(index.data(CoinPickerCard::DetailRole).toString(), Qt::ElideRight, text.width()));
        // The chevron.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme::pickerChevron, 1.6));
        const QPointF centre(area.right() - 16, area.center().y());
        painter->drawPolyline(QPolygonF({centre + QPointF(-3, -5), centre + QPointF(2, 0), centre + QPointF(-3, 5)}));
        painter->restore();
    }
};

// A magnifying glass for the search field.
QIcon searchIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::searchIcon, 3));
    painter.drawEllipse(QRectF(5, 5, 16, 16));
    painter.drawLine(QPointF(19, 19), QPointF(27, 27));
    return QIcon(pixmap);
}

} // namespace

CoinPickerCard::CoinPickerCard(QLineEdit* search, QWidget* host, QWidget* parent)
    : QFrame(parent)
    , _host(host)
    , _search(search)
    , _title(plainLabel(this))
    , _catalogue(plainLabel(this))
    , _list(new QListWidget(this))
    , _close(new QPushButton(this))
{
    setObjectName(QStringLiteral("coin-picker-card"));
    setProperty("role", "view-card");
    setMinimumWidth(360);
    setMaximumWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(8);

    _title->setObjectName(QStringLiteral("coin-picker-title"));
    column->addWidget(_title);
    _catalogue->setObjectName(QStringLiteral("coin-picker-catalogue"));
    _catalogue->setProperty("role", "small");
    _catalogue->setWordWrap(true);
    column->addWidget(_catalogue);

    if (!search->property("orlixSearchIcon").toBool()) {
        search->addAction(searchIcon(), QLineEdit::LeadingPosition);
        search->setProperty("orlixSearchIcon", true);
    }
    search->setClearButtonEnabled(true);
    column->addWidget(search);
    search->show();
    search->installEventFilter(this);

    _list->setObjectName(QStringLiteral("coin-picker-list"));
    _list->setItemDelegate(new CoinRowDelegate(_list));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setUniformItemSizes(false);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setWordWrap(true); // long names take a second line; rows are laid out again as the width changes
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setFocusPolicy(Qt::NoFocus); // the search field keeps the keyboard
    _list->setMouseTracking(true);
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(item); });
    column->addWidget(_list, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _close->setObjectName(QStringLiteral("coin-picker-close"));
    _close->setProperty("role", "dialog");
    _close->setCursor(Qt::PointingHandCursor);
    connect(_close, &QPushButton::clicked, this, [this] {
        if (onClose)
            onClose();
    });
    buttons->addWidget(_close);
    buttons->addStretch(1);
    column->addLayout(buttons);

    installEventFilter(this);
    if (_host)
        _host->installEventFilter(this);
    fitHeight();
}

void CoinPickerCard::setTexts(const QString& title, const QString& catalogueLine, const QString& searchHint,
                              const QString& closeText)
{
    _title->setText(title);
    _catalogue->setText(catalogueLine);
    _search->setPlaceholderText(searchHint);
    _search->setAccessibleName(searchHint); // the field has no label: its hint names it
    _close->setText(closeText);
}

void CoinPickerCard::setRows(const std::vector<CoinPickerRow>& rows)
{
    _list->setUpdatesEnabled(false);
    _list->clear();
    QListWidgetItem* firstCoin = nullptr;
    QListWidgetItem* chosen = nullptr;
    for (const CoinPickerRow& row : rows) {
        auto* item = new QListWidgetItem(row.text);
        item->setData(HeaderRole, row.header);
        if (row.header) {
            item->setFlags(Qt::NoItemFlags);
        } else {
            item->setData(DetailRole, row.detail);
            item->setData(IndexRole, static_cast<qulonglong>(row.index));
            item->setData(SelectedRole, row.selected);
            item->setToolTip(row.text + QLatin1Char('\n') + row.detail);
            if (!firstCoin)
                firstCoin = item;
            if (row.selected && !chosen)
                chosen = item;
        }
        _list->addItem(item);
    }
    // Nothing is highlighted until the person moves (the chosen coin has its own look); the
    // keys move on from the chosen coin, else from the first coin, which Enter picks.
    if (QListWidgetItem* start = chosen ? chosen : firstCoin) {
        _list->setCurrentItem(start, QItemSelectionModel::NoUpdate);
        _list->scrollToItem(start);
    }
    _list->setUpdatesEnabled(true);
}

void CoinPickerCard::moveHighlight(int step)
{
    const int count = _list->count();
    if (count == 0)
        return;
    const int direction = step > 0 ? 1 : -1;
    const int target = std::clamp(_list->currentRow() + step, 0, count - 1);
    // The nearest coin at or beyond the target, else the nearest before it (headers are skipped).
    for (const int way : {direction, -direction}) {
        for (int row = target; row >= 0 && row < count; row += way) {
            if (!_list->item(row)->data(HeaderRole).toBool()) {
                _list->setCurrentRow(row);
                _list->scrollToItem(_list->item(row));
                if (row == 1 && direction < 0)
                    _list->scrollToTop(); // show the header above the first coin
                return;
            }
        }
    }
}

void CoinPickerCard::pick(QListWidgetItem* item)
{
    if (!item || item->data(HeaderRole).toBool() || !onPicked)
        return;
    onPicked(static_cast<std::size_t>(item->data(IndexRole).toULongLong()));
}

void CoinPickerCard::fitHeight()
{
    if (!_host)
        return;
    const int most = static_cast<int>(_host->height() * 0.8); // at most 80 % of the screen
    setMaximumHeight(most);
    // The list takes what the title, search and Close leave, so a long list fills the card.
    _list->setMinimumHeight(std::clamp(most - 200, 80, 520));
}

bool CoinPickerCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _host && event->type() == QEvent::Resize) {
        fitHeight();
        return false;
    }
    if ((watched == _search || watched == this) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            if (onClose)
                onClose();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: pick(_list->currentItem()); return true;
        case Qt::Key_Down: moveHighlight(1); return true;
        case Qt::Key_Up: moveHighlight(-1); return true;
        case Qt::Key_PageDown: moveHighlight(8); return true;
        case Qt::Key_PageUp: moveHighlight(-8); return true;
        default: break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace orlix
