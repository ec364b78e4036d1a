// The combination list: items valued one by one and added up, plus hand-valued "Other"
// items.
#include "screens/calculator_screen.h"

#include "cards/item_inputs_card.h"
#include "i18n.h"
#include "qt_text.h"
#include "screens/calculator_sections.h"
#include "theme.h"
#include "widgets/combo_lines_model.h"
#include "widgets/overlay_layer.h"
#include "widgets/section_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace orlix {

namespace {

const QColor purple(0x7B, 0x1F, 0xA2);
const QColor green(0x2E, 0x7D, 0x32);
constexpr int columnWidths[] = {23, 10, 12, 12, 25};

// A whole weight shows without decimals, any other with two.
std::string lineWeight(double weight)
{
    return std::floor(weight) == weight ? fixedDecimals(weight, 0) : fixedDecimals(weight, 2);
}

// The view keeps each column's share of the width.
class LinesView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        const int width = viewport()->width();
        int used = 0;
        for (int col = 0; col < 4; ++col) {
            const int share = width * columnWidths[col] / 82;
            setColumnWidth(col, share);
            used += share;
        }
        setColumnWidth(4, std::max(0, width - used));
    }
};

} // namespace

void CalculatorScreen::buildCombinationSection()
{
    _combo = std::make_unique<ComboSection>();
    ComboSection& c = *_combo;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    c.inputs = new ItemInputsCard(*_controller, ItemSection::Combo, body);
    column->addWidget(c.inputs);
    c.add = new QPushButton(QStringLiteral("+"), c.inputs);
    c.add->setObjectName(QStringLiteral("cc-add"));
    c.add->setCursor(Qt::PointingHandCursor);
    c.add->setStyleSheet(QStringLiteral("QPushButton { background: #2E7D32; color: white; font-size: 20px;"
                                        " font-weight: bold; border: none; border-radius: 18px; min-width: 36px;"
                                        " max-width: 36px; min-height: 36px; max-height: 36px; }"
                                        " QPushButton:focus { border: 2px solid #0B3D91; }"));
    connect(c.add, &QPushButton::clicked, _controller, &CalculatorController::addComboItem);
    c.inputs->weightRow()->addWidget(c.add, 1, 2, Qt::AlignBottom);

    c.linesModel = new ComboLinesModel(this);
    c.lines = new LinesView;
    c.lines->setObjectName(QStringLiteral("cc-lines"));
    c.lines->setModel(c.linesModel);
    c.lines->setSelectionMode(QAbstractItemView::NoSelection);
    c.lines->setFocusPolicy(Qt::NoFocus);
    c.lines->setShowGrid(false);
    c.lines->setWordWrap(false);
    c.lines->setTextElideMode(Qt::ElideRight);
    c.lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.lines->verticalHeader()->hide();
    c.lines->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    c.lines->verticalHeader()->setDefaultSectionSize(26);
    c.lines->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    c.lines->horizontalHeader()->setHighlightSections(false);
    c.lines->setStyleSheet(QStringLiteral("QTableView { border: none; background: white; }"
                                          " QHeaderView::section { background: white; border: none;"
                                          " border-bottom: 1px solid #DADAE2; font-weight: bold; font-size: 12px;"
                                          " padding: 4px; }"));
    connect(c.lines, &QTableView::clicked, this,
            [this](const QModelIndex& index) { _controller->selectComboLine(index.row()); });
    column->addWidget(c.lines);
    c.empty = new QLabel;
    c.empty->setObjectName(QStringLiteral("cc-empty"));
    c.empty->setAlignment(Qt::AlignCenter);
    c.empty->setStyleSheet(QStringLiteral("color: #9E9E9E; padding: 12px;"));
    column->addWidget(c.empty);

    auto* footer = new QHBoxLayout;
    c.remove = smBtn(QString(), [this] { _controller->removeComboItem(); });
    c.remove->setObjectName(QStringLiteral("cc-remove"));
    c.clearAll = smBtn(QString(), [this] { _controller->clearComboItems(); });
    c.clearAll->setObjectName(QStringLiteral("cc-clear"));
    footer->addWidget(c.remove);
    footer->addWidget(c.clearAll);
    footer->addStretch(1);
    c.total = new QLabel;
    c.total->setObjectName(QStringLiteral("cc-total"));
    c.total->setProperty("role", "result");
    footer->addWidget(c.total);
    column->addLayout(footer);

    auto* create = new QWidget;
    auto* createRow = new QHBoxLayout(create);
    createRow->setContentsMargins(0, 0, 0, 0);
    createRow->setSpacing(4);
    auto* createText = new QLabel(QStringLiteral("Create: "));
    createText->setStyleSheet(QStringLiteral("color: #E0C068; font-size: 11px;"));
    createRow->addWidget(createText);
    c.invoice = smBtn(
        QStringLiteral("Invoice"), [this] { _controller->openDocument("invoice"); }, theme::blue);
    c.invoice->setObjectName(QStringLiteral("cc-invoice"));
    c.pawnTicket = smBtn(
        QStringLiteral("PawnTicket"), [this] { _controller->openDocument("pawn"); }, purple);
    c.pawnTicket->setObjectName(QStringLiteral("cc-pawn-ticket"));
    createRow->addWidget(c.invoice);
    createRow->addWidget(c.pawnTicket);
    c.card = new SectionWidget(QString(), body, create);
    c.card->setObjectName(QStringLiteral("combination-section"));
    combinationPlace()->addWidget(c.card);

    setViewBuilder(View::Other, [](CalculatorScreen& screen) { return screen.buildOtherModal(); });
}

ComboLinesModel::Line CalculatorScreen::comboLineTexts(const ComboItem& item) const
{
    return {qtText(item.metal), qtText(item.purity), qtText(lineWeight(item.weight)), qtText(item.unit),
            displayMoney(item.valueUsd)};
}

void CalculatorScreen::syncCombinationSection()
{
    if (!_combo)
        return;
    ComboSection& c = *_combo;
    const CalculatorState& s = state();
    c.card->setTitle(uiText("combCalc"));

    const char* headingKeys[] = {"colMetal", "colPurity", "wt", "colUnit", "colValue"};
    QStringList headings;
    for (const char* key : headingKeys)
        headings << uiText(key);
    c.linesModel->setHeadings(headings);
    std::vector<ComboLinesModel::Line> lines;
    lines.reserve(s.comboItems.size());
    for (const ComboItem& item : s.comboItems)
        lines.push_back(comboLineTexts(item));
    c.linesModel->setLines(std::move(lines));
    c.linesModel->setSelected(s.selectedCombo.value_or(-1));
    c.empty->setText(uiText("noItems"));
    c.remove->setText(uiText("remove"));
    c.clearAll->setText(uiText("clearAll"));
    syncComboFooter();
}

void CalculatorScreen::syncComboFooter()
{
    ComboSection& c = *_combo;
    const CalculatorState& s = state();
    c.empty->setVisible(s.comboItems.empty());
    // At most 240 high; a short list takes only the room its lines need.
    const int headerHeight = c.lines->horizontalHeader()->sizeHint().height();
    const int rowsHeight = headerHeight + 26 * static_cast<int>(std::min<std::size_t>(s.comboItems.size(), 10)) + 2;
    c.lines->setFixedHeight(s.comboItems.empty() ? headerHeight + 2 : std::min(240, rowsHeight));
    c.total->setText(uiText("total") + QLatin1Char(' ') + displayMoney(_controller->total()));
}

void CalculatorScreen::insertComboLine(int index)
{
    _combo->linesModel->insertLine(index, comboLineTexts(state().comboItems.at(static_cast<std::size_t>(index))));
    syncComboFooter();
}

void CalculatorScreen::removeComboLine(int index)
{
    _combo->linesModel->removeLine(index);
    syncComboFooter();
}

QWidget* CalculatorScreen::buildOtherModal()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("other-card"));
    card->setProperty("role", "modal-card");
    card->setFixedWidth(320);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(4);
    auto* title = new QLabel(uiText("addOtherTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    column->addWidget(title);
    column->addWidget(modalLabel(uiText("metalName")));
    _otherNameCtrl->setObjectName(QStringLiteral("other-name"));
    column->addWidget(modalInput(_otherNameCtrl, uiText("otherMetalPlaceholder")));
    column->addWidget(modalLabel(uiText("purity")));
    _otherPurityCtrl->setObjectName(QStringLiteral("other-purity"));
    column->addWidget(modalInput(_otherPurityCtrl, uiText("otherPurityPlaceholder")));
    column->addWidget(modalLabel(uiText("value") + QLatin1Char(' ') + qtText(currencySymbol())));
    _otherValueCtrl->setObjectName(QStringLiteral("other-value"));
    column->addWidget(modalInput(_otherValueCtrl, QStringLiteral("0.00"), Keyboard::Decimal));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* add = dialogBtn(
        uiText("add"), [this] { _controller->addOtherItem(); }, green);
    add->setObjectName(QStringLiteral("other-add"));
    auto* cancel = dialogBtn(
        uiText("cancel"), [this] { _controller->setViewOpen(View::Other, false); }, theme::grey);
    cancel->setObjectName(QStringLiteral("other-cancel"));
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    column->addLayout(buttons);
    auto* layer = new TapOutsideLayer(this, card, [this] { _controller->setViewOpen(View::Other, false); });
    layer->setObjectName(QStringLiteral("other-layer"));
    for (QLineEdit* field : {_otherNameCtrl, _otherPurityCtrl, _otherValueCtrl}) {
        layer->lend(field);
        connect(field, &QLineEdit::returnPressed, layer, [this] { _controller->addOtherItem(); });
    }
    _otherNameCtrl->setFocus();
    return layer;
}

} // namespace orlix
