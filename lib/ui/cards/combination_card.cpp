#include "cards/combination_card.h"

#include "base/conversions.h"
#include "cards/item_inputs_card.h"
#include "qt_text.h"
#include "theme.h"
#include "widgets/buttons.h"
#include "widgets/plain_label.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace orlix {

namespace {

constexpr int columnWidths[] = {23, 10, 12, 12, 25};
constexpr int rowHeight = 26;

// A whole weight shows without decimals, any other with two.
std::string lineWeight(double weight)
{
    return std::floor(weight) == weight ? fixedDecimals(weight, 0) : fixedDecimals(weight, 2);
}

// The view keeps each column's share of the width, except that Purity and then Metal get
// the room their texts need from what Wt, Unit and Value do not use of their shares.
// What a column's texts need is the widest of its cells, kept up to date line by line: an
// added or removed line measures its own five cells only, so adding to a long list costs
// what adding to a short one does.
class LinesView : public QTableView {
public:
    using QTableView::QTableView;

    void follow(QAbstractItemModel* model)
    {
        setModel(model);
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            measureRows(first, last);
            const int lastInSight = rowAt(viewport()->height() - 1);
            (lastInSight >= 0 && first > lastInSight ? _addedBelowSight : _movedInSight) = true;
        });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    forgetRows(first, last);
                    _movedInSight = true;
                });
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { _movedInSight = true; });
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { _movedInSight = true; });
        connect(model, &QAbstractItemModel::modelReset, this, &LinesView::measureAll);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                        return; // a mark or a tooltip: the texts keep their widths
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                        remeasureRow(row);
                });
        measureAll();
    }

    void fitColumns()
    {
        const int width = viewport()->width();
        int widths[5];
        int need[5];
        for (int col = 0; col < 5; ++col) {
            widths[col] = width * columnWidths[col] / 82;
            const int widest = _widthCounts[col].empty() ? 0 : _widthCounts[col].rbegin()->first;
            // The cells' texts with a little room, as the header draws its own.
            need[col] = std::max(horizontalHeader()->sectionSizeHint(col), widest + 4);
        }
        for (const int taker : {1, 0}) {
            for (const int giver : {4, 2, 3}) {
                const int spare = std::max(0, widths[giver] - need[giver]);
                const int moved = std::min(spare, std::max(0, need[taker] - widths[taker]));
                widths[giver] -= moved;
                widths[taker] += moved;
            }
        }
        int used = 0;
        for (int col = 0; col < 4; ++col) {
            setColumnWidth(col, widths[col]);
            used += widths[col];
        }
        setColumnWidth(4, std::max(0, width - used));
    }

    // A line added below the rows in sight changes the scroll bar, not the rows drawn: the
    // list then lays out without repainting every row in sight, which costs as much as
    // all the rest of adding a line.
    void doItemsLayout() override
    {
        const bool rowsInSightKept = _addedBelowSight && !_movedInSight;
        _addedBelowSight = false;
        _movedInSight = false;
        if (!rowsInSightKept) {
            QTableView::doItemsLayout();
            return;
        }
        updateGeometries();
        verticalHeader()->setUpdatesEnabled(true); // held while rows changed, as the table's own layout does
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        fitColumns();
    }

    void changeEvent(QEvent* event) override
    {
        QTableView::changeEvent(event);
        // Another font or style draws every text at another width.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            for (QHash<QString, int>& known : _textWidths)
                known.clear();
            measureAll();
            fitColumns();
        }
    }

private:
    using RowWidths = std::array<int, 5>;

    // A cell's width as the view's own sizeHintForColumn() measures it, once per text.
    int cellWidth(int row, int col)
    {
        const QModelIndex index = model()->index(row, col);
        const QString text = index.data(Qt::DisplayRole).toString();
        const auto known = _textWidths[col].constFind(text);
        if (known != _textWidths[col].cend())
            return *known;
        ensurePolished();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int width = itemDelegateForIndex(index)->sizeHint(option, index).width();
        _textWidths[col].insert(text, width);
        return width;
    }

    RowWidths measure(int row)
    {
        RowWidths widths {};
        for (int col = 0; col < 5; ++col) {
            widths[col] = cellWidth(row, col);
            ++_widthCounts[col][widths[col]];
        }
        return widths;
    }

    void forget(const RowWidths& widths)
    {
        for (int col = 0; col < 5; ++col) {
            const auto count = _widthCounts[col].find(widths[col]);
            if (--count->second == 0)
                _widthCounts[col].erase(count);
        }
    }

    void measureRows(int first, int last)
    {
        std::vector<RowWidths> added;
        for (int row = first; row <= last; ++row)
            added.push_back(measure(row));
        _rowWidths.insert(_rowWidths.begin() + first, added.begin(), added.end());
    }

    void forgetRows(int first, int last)
    {
        for (int row = first; row <= last; ++row)
            forget(_rowWidths[static_cast<std::size_t>(row)]);
        _rowWidths.erase(_rowWidths.begin() + first, _rowWidths.begin() + last + 1);
    }

    void remeasureRow(int row)
    {
        RowWidths& widths = _rowWidths.at(static_cast<std::size_t>(row));
        forget(widths);
        widths = measure(row);
    }

    void measureAll()
    {
        for (std::map<int, int>& counts : _widthCounts)
            counts.clear();
        _rowWidths.clear();
        if (model() && model()->rowCount() > 0)
            measureRows(0, model()->rowCount() - 1);
    }

    std::array<std::map<int, int>, 5> _widthCounts; // per column: a width and how many cells have it
    std::vector<RowWidths> _rowWidths;              // per line, to forget it when it goes
    std::array<QHash<QString, int>, 5> _textWidths; // per column: the width of each text measured
    bool _addedBelowSight = false;                  // since the last layout: lines added below the rows in sight ...
    bool _movedInSight = false;                     // ... and nothing else that moves the rows in sight
};

} // namespace

CombinationCard::CombinationCard(CalculatorController& controller, QWidget* parent)
    : SectionWidget(parent)
    , _controller(controller)
{
    setObjectName(QStringLiteral("combination-section"));
    auto* create = new QWidget(titleBar());
    auto* createRow = new QHBoxLayout(create);
    createRow->setContentsMargins(0, 0, 0, 0);
    createRow->setSpacing(4);
    auto* createText = plainLabel(QStringLiteral("Create: "), create);
    createText->setObjectName(QStringLiteral("cc-create-caption"));
    createRow->addWidget(createText);
    _invoice = smallButton(create, QStringLiteral("Invoice"), theme::blue);
    _invoice->setObjectName(QStringLiteral("cc-invoice"));
    connect(_invoice, &QPushButton::clicked, this, [this] { _controller.openDocument(DocumentKind::invoice); });
    _pawnTicket = smallButton(create, QStringLiteral("PawnTicket"), theme::purple);
    _pawnTicket->setObjectName(QStringLiteral("cc-pawn-ticket"));
    connect(_pawnTicket, &QPushButton::clicked, this, [this] { _controller.openDocument(DocumentKind::pawnTicket); });
    createRow->addWidget(_invoice);
    createRow->addWidget(_pawnTicket);
    setTrailing(create);

    QWidget* content = body();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    _inputs = new ItemInputsCard(_controller, ItemSection::Combo, content);
    column->addWidget(_inputs);
    _add = new QPushButton(QStringLiteral("+"), _inputs);
    _add->setObjectName(QStringLiteral("cc-add"));
    _add->setCursor(Qt::PointingHandCursor);
    connect(_add, &QPushButton::clicked, &_controller, &CalculatorController::addComboItem);
    _inputs->weightRow()->addWidget(_add, 1, 2, Qt::AlignBottom);

    _linesModel = new ComboLinesModel(this);
    auto* linesView = new LinesView(content);
    _lines = linesView;
    _lines->setObjectName(QStringLiteral("cc-lines"));
    linesView->follow(_linesModel);
    _lines->setSelectionMode(QAbstractItemView::NoSelection);
    // Takes the keyboard: Up and Down choose a line, Delete removes the chosen one.
    _lines->setFocusPolicy(Qt::StrongFocus);
    _lines->setTabKeyNavigation(false); // Tab leaves the list for the next control
    _lines->installEventFilter(this);
    _lines->setShowGrid(false);
    _lines->setWordWrap(false);
    _lines->setTextElideMode(Qt::ElideRight);
    _lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lines->verticalHeader()->hide();
    _lines->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _lines->verticalHeader()->setDefaultSectionSize(rowHeight);
    _lines->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _lines->horizontalHeader()->setHighlightSections(false);
    connect(_lines, &QTableView::clicked, this,
            [this](const QModelIndex& index) { _controller.selectComboLine(index.row()); });
    column->addWidget(_lines);
    _empty = plainLabel(content);
    _empty->setObjectName(QStringLiteral("cc-empty"));
    _empty->setAlignment(Qt::AlignCenter);
    column->addWidget(_empty);

    auto* footer = new QHBoxLayout;
    column->addLayout(footer);
    _remove = smallButton(content, QString());
    _remove->setObjectName(QStringLiteral("cc-remove"));
    connect(_remove, &QPushButton::clicked, &_controller, &CalculatorController::removeComboItem);
    _clearAll = smallButton(content, QString());
    _clearAll->setObjectName(QStringLiteral("cc-clear"));
    connect(_clearAll, &QPushButton::clicked, &_controller, &CalculatorController::clearComboItems);
    footer->addWidget(_remove);
    footer->addWidget(_clearAll);
    footer->addStretch(1);
    _totalNote = plainLabel(content);
    _totalNote->setObjectName(QStringLiteral("cc-total-note"));
    _totalNote->setProperty("role", "small");
    _totalNote->hide();
    footer->addWidget(_totalNote);
    _total = plainLabel(content);
    _total->setObjectName(QStringLiteral("cc-total"));
    _total->setProperty("role", "result");
    footer->addWidget(_total);

    connect(&_controller, &CalculatorController::settingsChanged, this, &CombinationCard::sync);
    connect(&_controller, &CalculatorController::pricesChanged, this,
            &CombinationCard::sync); // the lines' values in the display currency
    connect(&_controller, &CalculatorController::priceAgeChanged, this, &CombinationCard::syncFooter);
    connect(&_controller, &CalculatorController::comboLineAdded, this, &CombinationCard::insertLine);
    connect(&_controller, &CalculatorController::comboLineRemoved, this, &CombinationCard::removeLine);
    connect(&_controller, &CalculatorController::comboCleared, this, &CombinationCard::sync);
    connect(&_controller, &CalculatorController::comboReset, this, &CombinationCard::sync);
    connect(&_controller, &CalculatorController::comboSelectionChanged, this,
            [this](int, int now) { _linesModel->setSelected(now); });
    sync();
}

ComboLinesModel::Line CombinationCard::lineTexts(const ComboItem& item) const
{
    // A weighted line shows the sterling weight; its tooltip keeps the weight that was weighed.
    QString tip;
    if (item.weighted) {
        tip = qtText(item.metal) + QLatin1Char('\n') +
            _controller.uiText(item.weighted->shell ? "weightedShellWeight" : "weightedGross") + QStringLiteral(": ") +
            qtText(lineWeight(item.weighted->grossWeight)) + QLatin1Char(' ') + qtText(item.unit);
    }
    return {qtText(item.metal),
            qtText(item.purity),
            qtText(lineWeight(item.weight)),
            qtText(item.unit),
            _controller.displayMoney(item.valueUsd),
            tip};
}

bool CombinationCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _lines || event->type() != QEvent::KeyPress)
        return SectionWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<int> selected = _controller.state().selectedCombo;
    const int count = static_cast<int>(_controller.state().comboItems.size());
    switch (key->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (selected)
            _controller.removeComboItem();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (count == 0)
            return true;
        const int step = key->key() == Qt::Key_Down ? 1 : -1;
        const int row = selected ? std::clamp(*selected + step, 0, count - 1) : (step > 0 ? 0 : count - 1);
        if (row != selected)
            _controller.selectComboLine(row);
        _lines->scrollTo(_linesModel->index(row, 0));
        return true;
    }
    default: return SectionWidget::eventFilter(watched, event);
    }
}

void CombinationCard::sync()
{
    const CalculatorState& s = _controller.state();
    setTitle(_controller.uiText("combCalc"));
    _add->setAccessibleName(_controller.uiText("a11yAddLine"));
    _lines->setAccessibleName(_controller.uiText("a11yComboLines"));

    const char* headingKeys[] = {"colMetal", "colPurity", "wt", "colUnit", "colValue"};
    QStringList headings;
    for (const char* key : headingKeys)
        headings << _controller.uiText(key);
    _linesModel->setHeadings(headings);
    std::vector<ComboLinesModel::Line> lines;
    lines.reserve(s.comboItems.size());
    for (const ComboItem& item : s.comboItems)
        lines.push_back(lineTexts(item));
    _linesModel->setLines(std::move(lines));
    _linesModel->setSelected(s.selectedCombo.value_or(-1));
    static_cast<LinesView*>(_lines)->fitColumns();
    setTextIfChanged(_empty, _controller.uiText("noItems"));
    _remove->setText(_controller.uiText("remove"));
    _clearAll->setText(_controller.uiText("clearAll"));
    syncFooter();
}

void CombinationCard::syncFooter()
{
    const CalculatorState& s = _controller.state();
    _empty->setVisible(s.comboItems.empty());
    // At most 240 high; a short list takes only the room its lines need.
    const int headerHeight = _lines->horizontalHeader()->sizeHint().height();
    const int frame = 2 * _lines->frameWidth(); // the focus ring's border
    const int rowsHeight =
        headerHeight + rowHeight * static_cast<int>(std::min<std::size_t>(s.comboItems.size(), 10)) + frame;
    _lines->setFixedHeight(s.comboItems.empty() ? headerHeight + frame : std::min(240 + frame, rowsHeight));
    setTextIfChanged(_total,
                     _controller.uiText("total") + QLatin1Char(' ') + _controller.displayMoney(_controller.total()));
    // The total is marked while the prices are old; its lines keep their own values.
    const QString staleWords = s.comboItems.empty() ? QString() : _controller.staleWords();
    const QString tone = staleWords.isEmpty() ? QString() : QStringLiteral("stale");
    theme::setTone(_total, tone);
    theme::setTone(_totalNote, tone);
    setTextIfChanged(_totalNote, staleWords);
    _totalNote->setVisible(!staleWords.isEmpty());
}

void CombinationCard::insertLine(int index)
{
    _linesModel->insertLine(index, lineTexts(_controller.state().comboItems.at(static_cast<std::size_t>(index))));
    static_cast<LinesView*>(_lines)->fitColumns();
    syncFooter();
}

void CombinationCard::removeLine(int index)
{
    _linesModel->removeLine(index);
    static_cast<LinesView*>(_lines)->fitColumns();
    syncFooter();
}

} // namespace orlix
