/*
 * Builds the calculator's main screen from the top down and connects it to the controller. The
 * constructor makes five hidden line edits and keeps each one in step with the controller in both
 * directions: bindField sends typed text in, and fieldTextChanged writes the controller's text
 * back. It then builds the header, the centred scrolling column of four cards, and the ViewStack
 * whose builders the wire calls register. Controller signals drive the alerts, the focus move to a
 * field that needs fixing, Qt's translator and the redraw. build runs syncHeader, then the stack's
 * sync, then emits redrawn, once at the end of construction and again after each settings change.
 */
#include "screens/calculator_screen.h"

#include "base/i18n.h"
#include "cards/combination_card.h"
#include "cards/melt_value_card.h"
#include "cards/spot_prices_card.h"
#include "cards/unit_converter_card.h"
#include "qt_text.h"
#include "qt_translations.h"
#include "theme.h"
#include "widgets/buttons.h"
#include "widgets/keyboard_walk.h"
#include "widgets/plain_label.h"
#include "widgets/view_layer.h"

#include <QFrame>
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
// Shown as it stands and never translated, unlike the header's buttons, which syncHeader retitles
// in the current language.
const char* const headerLine = "Brackenlow PRECIOUS ORLIX and PAWNSHOP Calculator  V1.2.3";

} // namespace

// Members initialise in their declaration order, so the controller exists before the fields and
// the cards that are handed a reference to it.
CalculatorScreen::CalculatorScreen(platform::Platform& platform, CalculatorServices services, QWidget* parent)
    : QWidget(parent)
    , _platform(platform)
    , _controller(new CalculatorController(std::move(services), this))
    , _numSearchCtrl(new QLineEdit(this))
    , _otherNameCtrl(new QLineEdit(this))
    , _otherPurityCtrl(new QLineEdit(this))
    , _otherValueCtrl(new QLineEdit(this))
    , _queryOfferCtrl(new QLineEdit(this))
{
    setObjectName(QStringLiteral("calculator-screen"));
    // Fields that belong to views not on the screen yet stay hidden until a view takes
    // them into its own layout.
    for (QLineEdit* field : {_numSearchCtrl, _otherNameCtrl, _otherPurityCtrl, _otherValueCtrl, _queryOfferCtrl})
        field->hide();
    // Each keystroke reaches the controller, which may then emit fieldTextChanged for the same
    // field; the equality check in that handler keeps the echo from going round again.
    bindField(_queryOfferCtrl, CalculatorField::QueryOffer);
    bindField(_otherNameCtrl, CalculatorField::OtherName);
    bindField(_otherPurityCtrl, CalculatorField::OtherPurity);
    bindField(_otherValueCtrl, CalculatorField::OtherValue);
    bindField(_numSearchCtrl, CalculatorField::NumSearch);

    // Built top-down: every widget is made under its final parent.
    _page = new QWidget(this);
    _page->setObjectName(QStringLiteral("page"));
    _page->setAttribute(Qt::WA_StyledBackground);
    auto* pageLayout = new QVBoxLayout(_page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    buildAppHeader();
    wireUpdateBanner(); // between the header and the cards

    // widgetResizable makes the canvas follow the viewport's width, and with the horizontal bar
    // off a narrow window squeezes the column rather than scrolling sideways.
    _scroll = new QScrollArea(_page);
    _scroll->setObjectName(QStringLiteral("page-scroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget(_scroll->viewport());
    canvas->setObjectName(QStringLiteral("page-column"));
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(canvas);
    column->setMaximumWidth(columnMaxWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(8, 8, 8, 30);
    columnLayout->setSpacing(8);
    _spotPrices = new SpotPricesCard(*_controller, column);
    columnLayout->addWidget(_spotPrices);
    _meltValue = new MeltValueCard(*_controller, column);
    columnLayout->addWidget(_meltValue);
    _combination = new CombinationCard(*_controller, column);
    columnLayout->addWidget(_combination);
    _converter = new UnitConverterCard(*_controller, column);
    columnLayout->addWidget(_converter);
    columnLayout->addStretch(1);
    // The two side stretches of 1 around the column's 100 centre the column once it reaches
    // columnMaxWidth: in a 1000 pixel wide viewport the column stops at 760 and the remaining 240
    // is split evenly between the two sides.
    centring->addStretch(1);
    centring->addWidget(column, 100);
    centring->addStretch(1);
    _scroll->setWidget(canvas);
    pageLayout->addWidget(_scroll, 1);

    // The views over the page; the header's buttons work while their view can be built.
    _viewStack = new ViewStack(*_controller, this, _page);
    // Connected before the wire calls register their builders, because every registration may call
    // syncHeader, which already needs the header buttons, _scroll and _spotPrices to exist.
    connect(_viewStack, &ViewStack::buildersChanged, this, &CalculatorScreen::syncHeader);
    wireMeltViews(); // the math and query views
    _viewStack->setBuilder(View::Other, [this] { return buildOtherView(); });
    wireNumismatics(); // the coin picker view
    wirePrices();      // the trends view
    wireSetup();       // the setup view
    wireHelp();        // the help view
    wireInvoice();     // the invoice view
    wireDocuments();   // the journal's documents view
    wireScale();       // the counter scale's key and waiting dialog

    // What the controller reports: a failure as an alert, and a field it changed.
    connect(_controller, &CalculatorController::alert, this, &CalculatorScreen::showAlert);
    // The field that caused an alert takes the focus first, so it has it again once the alert
    // closes, whether Enter in it or a button with the mouse asked.
    connect(_controller, &CalculatorController::fieldToFix, this, [this](CalculatorField field) {
        // MvWeight and CcWeight have no field owned by the screen (fieldFor returns null for
        // them), so the cards' inputs are looked up by object name among the screen's descendants;
        // UcValue gets no focus at all.
        QLineEdit* edit = fieldFor(field);
        if (!edit && field == CalculatorField::MvWeight)
            edit = findChild<QLineEdit*>(QStringLiteral("mv-weight"));
        if (!edit && field == CalculatorField::CcWeight)
            edit = findChild<QLineEdit*>(QStringLiteral("cc-weight"));
        // A field of a closed view is hidden, so it is left alone rather than given an invisible
        // focus.
        if (edit && edit->isVisible())
            edit->setFocus(Qt::OtherFocusReason);
    });
    connect(_controller, &CalculatorController::fieldTextChanged, this, [this](CalculatorField field) {
        QLineEdit* edit = fieldFor(field);
        if (!edit)
            return; // a card's own field follows the controller itself
        // Skipping an equal text keeps the cursor and undo history of the field being typed in,
        // since QLineEdit::setText resets both.
        const QString text = QString::fromStdString(state().text(field));
        if (edit->text() != text)
            edit->setText(text);
    });
    // Qt's own dialogs and menus (the file chooser, the print preview, a field's edit menu)
    // speak the program's language as well.
    auto* qtTexts = new QtTranslations(this);
    // Applied once now and then again on every settings change; setLanguage returns early when the
    // language is the same as before.
    qtTexts->setLanguage(state().language);
    // With qtTexts as the context, the connection ends when the translator object is destroyed.
    connect(_controller, &CalculatorController::settingsChanged, qtTexts,
            [this, qtTexts] { qtTexts->setLanguage(state().language); });
    // The language is in the header's and the open views' texts.
    connect(_controller, &CalculatorController::settingsChanged, this, &CalculatorScreen::build);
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

// Maps a controller field to the line edit the screen owns for it. Card-owned fields give null.
// NumSearch breaks out of the switch to the final return, which also covers any value outside the
// enum.
QLineEdit* CalculatorScreen::fieldFor(CalculatorField field) const
{
    switch (field) {
    case CalculatorField::MvWeight:
    case CalculatorField::CcWeight:
    case CalculatorField::UcValue: return nullptr;
    case CalculatorField::QueryOffer: return _queryOfferCtrl;
    case CalculatorField::OtherName: return _otherNameCtrl;
    case CalculatorField::OtherPurity: return _otherPurityCtrl;
    case CalculatorField::OtherValue: return _otherValueCtrl;
    case CalculatorField::NumSearch: break;
    }
    return _numSearchCtrl;
}

// ---- Header ----------------------------------------------------------------------

void CalculatorScreen::buildAppHeader()
{
    auto* header = new QWidget(_page);
    header->setObjectName(QStringLiteral("app-header"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 6, 14, 8);
    row->setSpacing(6);
    auto* line = plainLabel(QString::fromUtf8(headerLine), header);
    line->setObjectName(QStringLiteral("header-line"));
    row->addWidget(line, 1);
    // The header buttons only ask the controller to open a view. Their texts start empty and are
    // filled in by syncHeader; help and exit show fixed signs instead.
    _documentsButton = headerBtn(header, QString(), [this] { _controller->setViewOpen(View::Documents, true); });
    _documentsButton->setObjectName(QStringLiteral("header-documents"));
    row->addWidget(_documentsButton);
    _setupButton = headerBtn(header, QString(), [this] { _controller->setViewOpen(View::Setup, true); });
    _setupButton->setObjectName(QStringLiteral("header-setup"));
    row->addWidget(_setupButton);
    _helpButton = new QPushButton(QStringLiteral("?"), header);
    _helpButton->setObjectName(QStringLiteral("header-help"));
    _helpButton->setCursor(Qt::PointingHandCursor);
    connect(_helpButton, &QPushButton::clicked, this, [this] { _controller->setViewOpen(View::Help, true); });
    row->addWidget(_helpButton);
    _exitButton = new QPushButton(QStringLiteral("✕"), header);
    _exitButton->setObjectName(QStringLiteral("header-exit"));
    _exitButton->setCursor(Qt::PointingHandCursor);
    connect(_exitButton, &QPushButton::clicked, this, &CalculatorScreen::confirmExit);
    row->addWidget(_exitButton);
    _page->layout()->addWidget(header);
}

QPushButton* CalculatorScreen::headerBtn(QWidget* parent, const QString& label, std::function<void()> action)
{
    auto* button = new QPushButton(label, parent);
    // The "role" property lets the style sheet style header buttons as a group.
    button->setProperty("role", "header");
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    return button;
}

void CalculatorScreen::confirmExit()
{
    // Cancel has no action, and confirming closes the top-level window. The dialog is handed to
    // the view stack, which shows it.
    auto* dialog = new DialogLayer(
        this, uiText("exitTitle"), uiText("exitMsg"),
        {{uiText("cancel"), theme::grey, nullptr, QStringLiteral("exit-cancel")},
         {uiText("exitTitle"), theme::red, [this] { window()->close(); }, QStringLiteral("exit-confirm")}},
        0, 0);
    dialog->setObjectName(QStringLiteral("exit-dialog"));
    _viewStack->showDialog(dialog);
}

void CalculatorScreen::showAlert(const QString& title, const QString& message)
{
    auto* dialog = new DialogLayer(this, title, message,
                                   {{QStringLiteral("OK"), theme::blue, nullptr, QStringLiteral("alert-ok")}}, 0, 0);
    dialog->setObjectName(QStringLiteral("alert-dialog"));
    _viewStack->showDialog(dialog);
}

void CalculatorScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // _page is not in a layout of the screen, so it is resized by hand to fill the screen on every
    // resize.
    _page->setGeometry(rect());
}

bool CalculatorScreen::focusNextPrevChild(bool next)
{
    // The walk stays inside the top scope (the page, or the open view or dialog), so Tab never
    // reaches widgets covered by a view. It returns false when no widget took the focus.
    return walkFocus(_viewStack->keyboardScope(), next) != nullptr;
}

// ---- Views -------------------------------------------------------------------------

QWidget* CalculatorScreen::buildViewLayer(QWidget* view)
{
    return new ViewLayer(this, view);
}

// ---- Makers ------------------------------------------------------------------------

QPushButton* CalculatorScreen::dialogBtn(QWidget* parent, const QString& label, std::function<void()> action,
                                         const QColor& colour)
{
    QPushButton* button = dialogButton(parent, label, colour);
    // An empty action is allowed; the click then does nothing here.
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

QLineEdit* CalculatorScreen::viewInput(QLineEdit* field, const QString& hint, Keyboard keyboard)
{
    field->setPlaceholderText(hint);
    switch (keyboard) {
    case Keyboard::Decimal: field->setInputMethodHints(Qt::ImhFormattedNumbersOnly); break;
    case Keyboard::Email: field->setInputMethodHints(Qt::ImhEmailCharactersOnly); break;
    case Keyboard::Phone: field->setInputMethodHints(Qt::ImhDialableCharactersOnly); break;
    case Keyboard::Text: field->setInputMethodHints(Qt::ImhNone); break;
    }
    field->setContentsMargins(0, 0, 0, 8);
    // Shown here because the constructor hides the shared fields until a view lays them out. The
    // bottom margin of 8 spaces the field from the next row.
    field->show();
    return field;
}

QLabel* CalculatorScreen::viewLabel(QWidget* parent, const QString& caption)
{
    auto* label = plainLabel(caption, parent);
    label->setProperty("role", "caption");
    label->setContentsMargins(0, 0, 0, 3);
    return label;
}

// The close lambda serves both the tap outside the card and the grey button. Names come from
// form.name: for "query" the parts are "query-layer", "query-card" and "query-title", and each
// button is "query-" followed by its text's key.
TapOutsideLayer* CalculatorScreen::buildFormView(const FormView& form)
{
    const View view = form.view;
    const auto close = [this, view] { _controller->setViewOpen(view, false); };
    const QString name = QString::fromLatin1(form.name) + QLatin1Char('-');
    auto* layer = new TapOutsideLayer(this, nullptr, close);
    layer->setObjectName(name + QStringLiteral("layer"));
    auto* card = new QFrame(layer);
    card->setObjectName(name + QStringLiteral("card"));
    card->setProperty("role", "view-card");
    card->setFixedWidth(320);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(form.spacing);
    auto* title = plainLabel(uiText(form.titleKey), card);
    title->setObjectName(name + QStringLiteral("title"));
    column->addWidget(title);
    form.fill(card, column);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch(1);
    auto* action = dialogBtn(card, uiText(form.actionKey), form.action, theme::green);
    action->setObjectName(name + QString::fromLatin1(form.actionKey));
    buttons->addWidget(action);
    auto* closeButton = dialogBtn(card, uiText(form.closeKey), close, theme::grey);
    closeButton->setObjectName(name + QString::fromLatin1(form.closeKey));
    buttons->addWidget(closeButton);
    buttons->addStretch(1);
    layer->setView(card);
    return layer;
}

// ---- Redraw ------------------------------------------------------------------------

void CalculatorScreen::build()
{
    // The header is synced first, then the views, and redrawn comes last, so listeners see the
    // state already applied.
    syncHeader();
    _viewStack->sync();
    Q_EMIT redrawn();
}

void CalculatorScreen::syncHeader()
{
    _setupButton->setText(uiText("setup"));
    // The buttons that show a sign, and the scrolling page, told to a screen reader in words.
    _helpButton->setAccessibleName(uiText("a11yHelp"));
    _exitButton->setAccessibleName(uiText("exitTitle"));
    _scroll->setAccessibleName(uiText("a11yCalculator"));
    // Setup and help are disabled until their view has a builder, while documents is hidden
    // instead; the spot prices card is told whether a trends view can be opened.
    _setupButton->setEnabled(_viewStack->hasBuilder(View::Setup));
    _documentsButton->setText(uiText("documentsTitle"));
    // Shown where documents are kept: a calculator without a journal has nothing to list.
    _documentsButton->setVisible(_viewStack->hasBuilder(View::Documents));
    _helpButton->setEnabled(_viewStack->hasBuilder(View::Help));
    _spotPrices->setTrendsAvailable(_viewStack->hasBuilder(View::Trends));
}

} // namespace orlix
