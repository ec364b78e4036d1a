#include "screens/calculator_screen.h"

#include "i18n.h"
#include "qt_text.h"
#include "screens/calculator_sections.h"
#include "theme.h"
#include "widgets/flow_layout.h"
#include "widgets/overlay_layer.h"
#include "widgets/picker_widget.h"
#include "widgets/section_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orlix {

namespace {

constexpr int columnMaxWidth = 760; // keeps the cards readable on a wide window
constexpr int spotCellWidth = 160;
const char* const spotMetals[] = {"Gold", "Silver", "Platinum", "Palladium"};
const char* const headerLine = "Brackenlow PRECIOUS ORLIX and PAWNSHOP Calculator  V1.2.3";

} // namespace

CalculatorScreen::CalculatorScreen(platform::Platform& platform, CalculatorServices services, QWidget* parent)
    : QWidget(parent)
    , _platform(platform)
    , _controller(new CalculatorController(std::move(services), this))
    , _numSearchCtrl(new QLineEdit(this))
    , _otherNameCtrl(new QLineEdit(this))
    , _otherPurityCtrl(new QLineEdit(this))
    , _otherValueCtrl(new QLineEdit(this))
    , _queryOfferCtrl(new QLineEdit(this))
    , _ucValueCtrl(new QLineEdit)
{
    setObjectName(QStringLiteral("calculator-screen"));
    // Fields that belong to views and sections not on the screen yet stay hidden until a
    // view or section takes them into its own layout.
    for (QLineEdit* field : {_numSearchCtrl, _otherNameCtrl, _otherPurityCtrl, _otherValueCtrl, _queryOfferCtrl})
        field->hide();
    bindField(_ucValueCtrl, CalculatorField::UcValue);
    bindField(_queryOfferCtrl, CalculatorField::QueryOffer);
    bindField(_otherNameCtrl, CalculatorField::OtherName);
    bindField(_otherPurityCtrl, CalculatorField::OtherPurity);
    bindField(_otherValueCtrl, CalculatorField::OtherValue);
    bindField(_numSearchCtrl, CalculatorField::NumSearch);

    _page = new QWidget(this);
    _page->setObjectName(QStringLiteral("page"));
    _page->setAttribute(Qt::WA_StyledBackground);
    auto* pageLayout = new QVBoxLayout(_page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(buildAppHeader());

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("page-scroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("page-column"));
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setMaximumWidth(columnMaxWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(8, 8, 8, 30);
    columnLayout->setSpacing(8);
    _spotSection = buildSpotPricesSection();
    columnLayout->addWidget(_spotSection);
    _meltValuePlace = new QVBoxLayout;
    _meltValuePlace->setContentsMargins(0, 0, 0, 0);
    columnLayout->addLayout(_meltValuePlace);
    _combinationPlace = new QVBoxLayout;
    _combinationPlace->setContentsMargins(0, 0, 0, 0);
    columnLayout->addLayout(_combinationPlace);
    _converterSection = buildUnitConverterSection();
    columnLayout->addWidget(_converterSection);
    columnLayout->addStretch(1);
    centring->addStretch(1);
    centring->addWidget(column, 100);
    centring->addStretch(1);
    _scroll->setWidget(canvas);
    pageLayout->addWidget(_scroll, 1);

    buildMeltValueSection();
    buildCombinationSection();
    wireNumismatics(); // the coin picker view
    wirePrices();      // the trends view

    // What the controller reports: a failure as an alert, a field it changed, and each
    // change with a redraw of what shows it.
    connect(_controller, &CalculatorController::alert, this, &CalculatorScreen::showAlert);
    connect(_controller, &CalculatorController::fieldTextChanged, this, [this](CalculatorField field) {
        QLineEdit* edit = fieldFor(field);
        if (!edit)
            return; // a section's own field follows the controller itself
        const QString text = QString::fromStdString(state().text(field));
        if (edit->text() != text)
            edit->setText(text);
    });
    // The language and the currency are in every text.
    connect(_controller, &CalculatorController::settingsChanged, this, &CalculatorScreen::build);
    connect(_controller, &CalculatorController::pricesChanged, this, [this] {
        syncSpotPrices();
        syncCombinationSection(); // the lines' values in the display currency
    });
    connect(_controller, &CalculatorController::meltResultChanged, this, &CalculatorScreen::syncMeltValueSection);
    connect(_controller, &CalculatorController::itemInputsChanged, this, [this](ItemSection section) {
        if (section == ItemSection::Melt)
            syncMeltValueSection(); // the weighted note belongs to weighted metals only
    });
    connect(_controller, &CalculatorController::converterChanged, this, &CalculatorScreen::syncConverter);
    connect(_controller, &CalculatorController::viewsChanged, this, &CalculatorScreen::syncOverlays);
    connect(_controller, &CalculatorController::comboLineAdded, this, &CalculatorScreen::insertComboLine);
    connect(_controller, &CalculatorController::comboLineRemoved, this, &CalculatorScreen::removeComboLine);
    connect(_controller, &CalculatorController::comboCleared, this, &CalculatorScreen::syncCombinationSection);
    connect(_controller, &CalculatorController::comboReset, this, &CalculatorScreen::syncCombinationSection);
    connect(_controller, &CalculatorController::comboSelectionChanged, this,
            [this](int, int now) { _combo->linesModel->setSelected(now); });
    build();
}

CalculatorScreen::~CalculatorScreen() = default;

void CalculatorScreen::initState()
{
    _controller->initState();
}

void CalculatorScreen::bindField(QLineEdit* edit, CalculatorField field)
{
    connect(edit, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { _controller->setFieldText(field, text.toStdString()); });
}

QLineEdit* CalculatorScreen::fieldFor(CalculatorField field) const
{
    switch (field) {
    case CalculatorField::MvWeight:
    case CalculatorField::CcWeight: return nullptr;
    case CalculatorField::UcValue: return _ucValueCtrl;
    case CalculatorField::QueryOffer: return _queryOfferCtrl;
    case CalculatorField::OtherName: return _otherNameCtrl;
    case CalculatorField::OtherPurity: return _otherPurityCtrl;
    case CalculatorField::OtherValue: return _otherValueCtrl;
    case CalculatorField::NumSearch: break;
    }
    return _numSearchCtrl;
}

// ---- Header ----------------------------------------------------------------------

QWidget* CalculatorScreen::buildAppHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("app-header"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 6, 14, 8);
    row->setSpacing(6);
    auto* line = new QLabel(QString::fromUtf8(headerLine));
    line->setObjectName(QStringLiteral("header-line"));
    row->addWidget(line, 1);
    _setupButton = headerBtn(QString(), [this] { _controller->setViewOpen(View::Setup, true); });
    _setupButton->setObjectName(QStringLiteral("header-setup"));
    row->addWidget(_setupButton);
    _helpButton = new QPushButton(QStringLiteral("?"));
    _helpButton->setObjectName(QStringLiteral("header-help"));
    _helpButton->setCursor(Qt::PointingHandCursor);
    connect(_helpButton, &QPushButton::clicked, this, [this] { _controller->setViewOpen(View::Help, true); });
    row->addWidget(_helpButton);
    _exitButton = new QPushButton(QStringLiteral("✕"));
    _exitButton->setObjectName(QStringLiteral("header-exit"));
    _exitButton->setCursor(Qt::PointingHandCursor);
    connect(_exitButton, &QPushButton::clicked, this, &CalculatorScreen::confirmExit);
    row->addWidget(_exitButton);
    return header;
}

QPushButton* CalculatorScreen::headerBtn(const QString& label, std::function<void()> action)
{
    auto* button = new QPushButton(label);
    button->setProperty("role", "header");
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    return button;
}

void CalculatorScreen::confirmExit()
{
    auto* dialog = new DialogLayer(
        this, uiText("exitTitle"), uiText("exitMsg"),
        {{uiText("cancel"), theme::grey, nullptr, QStringLiteral("exit-cancel")},
         {uiText("exitTitle"), theme::red, [this] { window()->close(); }, QStringLiteral("exit-confirm")}},
        0, 0);
    dialog->setObjectName(QStringLiteral("exit-dialog"));
    showDialog(dialog);
}

void CalculatorScreen::showAlert(const QString& title, const QString& message)
{
    auto* dialog = new DialogLayer(this, title, message,
                                   {{QStringLiteral("OK"), theme::blue, nullptr, QStringLiteral("alert-ok")}}, 0, 0);
    dialog->setObjectName(QStringLiteral("alert-dialog"));
    showDialog(dialog);
}

void CalculatorScreen::showDialog(DialogLayer* dialog)
{
    // One dialog at a time: a newer one replaces an older one that is still open.
    if (_dialog)
        _dialog->deleteLater();
    _dialog = dialog;
    connect(dialog, &DialogLayer::closed, this, [this, dialog] {
        if (_dialog == dialog)
            _dialog = nullptr;
        syncOverlays();
    });
    syncOverlays();
    dialog->raise();
}

// ---- Spot prices -------------------------------------------------------------------

SectionWidget* CalculatorScreen::buildSpotPricesSection()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* cells = new QWidget;
    auto* flow = new FlowLayout(cells, 0, 4);
    for (const char* metal : spotMetals) {
        auto* cell = new QLabel;
        cell->setObjectName(QStringLiteral("spot-") + QString::fromLatin1(metal).toLower());
        cell->setFixedWidth(spotCellWidth);
        flow->addWidget(cell);
        _spotCells.push_back(cell);
    }
    column->addWidget(cells);
    _lastUpdatedLabel = new QLabel;
    _lastUpdatedLabel->setObjectName(QStringLiteral("spot-last-updated"));
    _lastUpdatedLabel->setProperty("role", "small");
    column->addWidget(_lastUpdatedLabel);
    _refreshButton = new QPushButton;
    _refreshButton->setObjectName(QStringLiteral("refresh-prices"));
    _refreshButton->setProperty("role", "primary");
    _refreshButton->setCursor(Qt::PointingHandCursor);
    connect(_refreshButton, &QPushButton::clicked, _controller, &CalculatorController::refreshPrices);
    column->addWidget(_refreshButton, 0, Qt::AlignLeft);

    _trendsButton = smBtn(
        QStringLiteral("Trends"), [this] { _controller->setViewOpen(View::Trends, true); }, theme::blue);
    _trendsButton->setObjectName(QStringLiteral("trends-button"));
    auto* section = new SectionWidget(QString(), body, _trendsButton);
    section->setObjectName(QStringLiteral("spot-prices-section"));
    return section;
}

void CalculatorScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _page->setGeometry(rect());
}

// ---- Unit converter ----------------------------------------------------------------

SectionWidget* CalculatorScreen::buildUnitConverterSection()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);

    auto* valueColumn = new QVBoxLayout;
    valueColumn->setSpacing(3);
    _ucValueCaption = new QLabel;
    _ucValueCaption->setProperty("role", "caption");
    _ucValueCaption->setBuddy(_ucValueCtrl);
    valueColumn->addWidget(_ucValueCaption);
    _ucValueCtrl->setObjectName(QStringLiteral("uc-value"));
    _ucValueCtrl->setPlaceholderText(QStringLiteral("0.00"));
    _ucValueCtrl->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    valueColumn->addWidget(_ucValueCtrl);
    valueColumn->addStretch(1);
    row->addLayout(valueColumn, 2);

    _ucFromPicker = new PickerWidget;
    _ucFromPicker->setObjectName(QStringLiteral("uc-from"));
    _ucFromPicker->setOnChanged([this](const std::optional<QString>& picked) {
        _controller->setConverterUnits(picked ? picked->toStdString() : std::string("ozt"), state().ucTo);
    });
    row->addWidget(_ucFromPicker, 1, Qt::AlignTop);
    _ucToPicker = new PickerWidget;
    _ucToPicker->setObjectName(QStringLiteral("uc-to"));
    _ucToPicker->setOnChanged([this](const std::optional<QString>& picked) {
        _controller->setConverterUnits(state().ucFrom, picked ? picked->toStdString() : std::string("dwt"));
    });
    row->addWidget(_ucToPicker, 1, Qt::AlignTop);
    column->addLayout(row);

    _ucResultLabel = new QLabel;
    _ucResultLabel->setObjectName(QStringLiteral("uc-result"));
    _ucResultLabel->setProperty("role", "result");
    _ucResultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(_ucResultLabel);

    auto* section = new SectionWidget(QString(), body);
    section->setObjectName(QStringLiteral("unit-converter-section"));
    return section;
}

// ---- Views -------------------------------------------------------------------------

void CalculatorScreen::setViewBuilder(View view, ViewBuilder builder)
{
    _viewBuilders[static_cast<std::size_t>(view)] = std::move(builder);
    syncHeader();
    syncOverlays();
}

QWidget* CalculatorScreen::viewLayer(View view) const
{
    return _viewLayers[static_cast<std::size_t>(view)];
}

QWidget* CalculatorScreen::buildOverlay(QWidget* view)
{
    return new OverlayLayer(this, view);
}

void CalculatorScreen::syncOverlays()
{
    bool anyOpen = false;
    for (int i = 0; i < viewCount; ++i) {
        const auto view = static_cast<View>(i);
        auto& layer = _viewLayers[static_cast<std::size_t>(i)];
        const auto& builder = _viewBuilders[static_cast<std::size_t>(i)];
        const bool open = isViewOpen(view) && builder;
        if (open && !layer) {
            layer = builder(*this);
            if (layer) {
                layer->setParent(this);
                layer->setGeometry(rect());
                layer->show();
            }
        } else if (!open && layer) {
            layer->deleteLater();
            layer = nullptr;
        }
        if (layer) {
            layer->raise(); // later views cover earlier ones
            anyOpen = true;
        }
    }
    if (_dialog) {
        _dialog->raise();
        anyOpen = true;
    }
    // The page below a layer takes no keyboard input either.
    _page->setEnabled(!anyOpen);
}

// ---- Makers ------------------------------------------------------------------------

QPushButton* CalculatorScreen::smBtn(const QString& label, std::function<void()> action, std::optional<QColor> colour)
{
    auto* button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    if (colour) {
        button->setProperty("role", "small-coloured");
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; } QPushButton:disabled { background: %2; }")
                                  .arg(colour->name(), colour->lighter(170).name()));
    } else {
        button->setProperty("role", "small");
    }
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

QPushButton* CalculatorScreen::dialogBtn(const QString& label, std::function<void()> action, const QColor& colour)
{
    auto* button = new QPushButton(label);
    button->setProperty("role", "dialog");
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

QLineEdit* CalculatorScreen::modalInput(QLineEdit* field, const QString& hint, Keyboard keyboard)
{
    field->setPlaceholderText(hint);
    switch (keyboard) {
    case Keyboard::Decimal: field->setInputMethodHints(Qt::ImhFormattedNumbersOnly); break;
    case Keyboard::Email: field->setInputMethodHints(Qt::ImhEmailCharactersOnly); break;
    case Keyboard::Phone: field->setInputMethodHints(Qt::ImhDialableCharactersOnly); break;
    case Keyboard::Text: field->setInputMethodHints(Qt::ImhNone); break;
    }
    field->setContentsMargins(0, 0, 0, 8);
    field->show();
    return field;
}

QLabel* CalculatorScreen::modalLabel(const QString& caption)
{
    auto* label = new QLabel(caption);
    label->setProperty("role", "caption");
    label->setContentsMargins(0, 0, 0, 3);
    return label;
}

// ---- Redraw ------------------------------------------------------------------------

void CalculatorScreen::build()
{
    syncHeader();
    syncSpotPrices();
    syncConverter();
    syncMeltValueSection();
    syncCombinationSection();
    syncOverlays();
    Q_EMIT redrawn();
}

void CalculatorScreen::syncHeader()
{
    _setupButton->setText(uiText("setup"));
    _setupButton->setEnabled(static_cast<bool>(_viewBuilders[static_cast<std::size_t>(View::Setup)]));
    _helpButton->setEnabled(static_cast<bool>(_viewBuilders[static_cast<std::size_t>(View::Help)]));
    _trendsButton->setEnabled(static_cast<bool>(_viewBuilders[static_cast<std::size_t>(View::Trends)]));
}

void CalculatorScreen::syncSpotPrices()
{
    const CalculatorState& s = state();
    _spotSection->setTitle(uiText("spotPrices"));
    for (std::size_t i = 0; i < _spotCells.size(); ++i) {
        const auto found = s.spotPrices.find(spotMetals[i]);
        const double price = found == s.spotPrices.end() ? 0.0 : found->second;
        const QString shown = price > 0 ? displayMoney(price) : QStringLiteral("—");
        _spotCells[i]->setText(QString::fromLatin1(spotMetals[i]) + QStringLiteral(": ") + shown);
    }
    _lastUpdatedLabel->setText(uiText("lastUpdated") + QLatin1Char(' ') +
                               (s.lastUpdated ? qtText(*s.lastUpdated) : QStringLiteral("—")));
    _refreshButton->setText(uiText("refreshPrices"));
}

void CalculatorScreen::syncConverter()
{
    const CalculatorState& s = state();
    _converterSection->setTitle(uiText("unitConverter"));
    _ucValueCaption->setText(uiText("value"));
    const QStringList units = qtTexts(converterUnits());
    _ucFromPicker->setDescription(uiText("from"), units, qtText(s.ucFrom));
    _ucToPicker->setDescription(uiText("to"), units, qtText(s.ucTo));
    _ucResultLabel->setText(uiText("result") + QLatin1Char(' ') +
                            (s.ucResult ? qtText(*s.ucResult) : QStringLiteral("—")));
}

} // namespace orlix
