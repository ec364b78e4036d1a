/*
 * Builds the setup panel: a fixed header with the exit button, then a scroll area holding one
 * section per builder, stacked in the order the constructor calls them. Each field writes straight
 * into a string in _drafts, the working copy obtained from SetupWorkflow. Each builder also
 * registers two kinds of callback. The _texts callbacks are re-run by retranslate whenever the
 * language changes. The _refill callbacks are re-run by showDrafts when the workflow replaces the
 * drafts. Saving, loading and exiting go to the workflow, and its signals come back as notices,
 * alerts and refreshed fields. The constructor builds everything first, then fills the texts, then
 * preloads a template, so every callback exists before it is needed.
 */
#include "views/setup_view.h"

#include "base/constants.h"
#include "base/i18n.h"
#include "controllers/calculator_controller.h"
#include "qt_text.h"
#include "state/setup_templates.h"
#include "views/invoice_destination_section.h"
#include "views/setup_rows.h"
#include "widgets/buttons.h"
#include "widgets/flow_layout.h"
#include "widgets/plain_label.h"
#include "widgets/update_tile.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <string_view>

namespace orlix {

namespace {

// Texts that are the same in every language.
const char* const stateLabel = "State";
// Used as a placeholder in the state field below.
const char* const stateHint = "e.g. FL";
const char* const disclaimerLabel = "Disclaimer Text for Purchase Order";
const char* const disclaimerHint = "Text printed above customer signature on PDF...";
const char* const businessTypeLabel = "Business Type";
const char* const pawnExtensionLabel = "Pawn Extension % (30-day):";
const char* const templateDocLabel = "Invoice Template Document";
const char* const templateDocHint =
    "Paste your HTML template here. Use placeholders:\n[Customer]  [Address]  [Email]  [Phone]  [Date]  [Total]  "
    "[Seller]  [SellerAddress]  [Birthdate]  [ItemsFrom]";
const char* const templateDocSample = "<p>Received from <b>[Customer]</b> on [Date]...</p>";

// An empty place kept for a section that the view does not show yet.
void addPlace(QWidget* parent, QBoxLayout* column, const char* name)
{
    auto* place = new QWidget(parent);
    place->setObjectName(QString::fromLatin1(name));
    place->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Zero height with a fixed vertical policy, so an unfilled place adds no space to the column.
    place->setFixedHeight(0);
    column->addWidget(place);
}

} // namespace

// _drafts is initialised from _workflow, so _workflow must be declared before _drafts in the
// class: members are constructed in declaration order.
SetupView::SetupView(CalculatorController& controller, std::function<void()> onClose, Alert alert, QWidget* parent)
    : QFrame(parent)
    , _controller(controller)
    , _onClose(std::move(onClose))
    , _alert(std::move(alert))
    , _workflow(controller)
    , _drafts(_workflow.drafts())
{
    setObjectName(QStringLiteral("setup-view"));
    setMaximumSize(500, 700);
    setMinimumWidth(360);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header sits in the outer column, outside the scroll area, so it stays in view while the
    // sections scroll.
    buildHeader(column);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("setup-scroll"));
    _texts.push_back([this] { _scroll->setAccessibleName(t("setupTitle")); });
    _scroll->setFrameShape(QFrame::NoFrame);
    // The content widget is sized to the viewport's width and the horizontal bar is off, so rows
    // that are too wide are squeezed or wrapped instead of scrolled.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _content = new QWidget(_scroll->viewport());
    _content->setObjectName(QStringLiteral("setup-content"));
    auto* body = new QVBoxLayout(_content);
    body->setContentsMargins(16, 4, 16, 16);
    body->setSpacing(2);
    // The call order here is the top-to-bottom order on screen. Each builder also appends to
    // _texts and _refill, which the constructor relies on being complete before retranslate runs.
    buildTemplateRows(_content, body);
    buildCompany(_content, body);
    buildChoices(_content, body);
    buildTemplateDoc(_content, body);
    buildPercentages(_content, body);
    buildPayFactors(_content, body);
    buildGoldDiscounts(_content, body);
    buildPrices(_content, body);
    buildScale(_content, body);
    // Keeps the sections packed at the top when they are shorter than the viewport.
    body->addStretch(1);
    _scroll->setWidget(_content);
    column->addWidget(_scroll, 1);

    // The scroll follows the focus, so that Tab never walks into a hidden field.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal is application-wide, so focus moving anywhere outside this view's fields is
        // ignored.
        if (!now || !_content->isAncestorOf(now))
            return;
        // The whole field, not only its text cursor (which is all ensureWidgetVisible keeps in
        // sight for a text field).
        const auto showWhole = [this](QWidget* field) {
            // mapTo gives the field's rectangle in the content's coordinates, which ensureVisible
            // expects. For example, a field at y 600 and 30 high has its centre at 615 and a
            // vertical margin of 39, so y 576 to 654 is brought into view.
            const QRect area(field->mapTo(_content, QPoint(0, 0)), field->size());
            _scroll->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + 16, area.height() / 2 + 24);
        };
        showWhole(now);
        // Once more after the focus restyled the field and the scroll area's own step.
        QTimer::singleShot(0, now, [showWhole, now] { showWhole(now); });
    });
    // The passing notice, over the whole layer and deaf to the mouse.
    _toast = plainLabel(parent ? parent : this);
    _toast->setObjectName(QStringLiteral("setup-toast"));
    _toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    _toast->setAlignment(Qt::AlignCenter);
    _toast->hide();

    // Once the workflow replaces the drafts, every field is refilled from them and the header's
    // template name is updated.
    connect(&_workflow, &SetupWorkflow::draftsReplaced, this, &SetupView::showDrafts);
    connect(&_workflow, &SetupWorkflow::templateLabelChanged, this, &SetupView::showTemplateLabel);
    connect(&_workflow, &SetupWorkflow::notice, this, &SetupView::showToast);
    connect(&_workflow, &SetupWorkflow::alert, this, [this](const QString& message) { _alert(message); });

    // Fills every text that the builders created empty, in the draft's language.
    retranslate();
    // The business chips get no selection in buildChoices. This call picks the chip and shows or
    // hides the pawn row.
    showBusinessType();
    // Called last, so any signal it emits finds the connections and the finished widgets.
    _workflow.preloadTemplateA();
}

SetupView::~SetupView() = default;

// Translates into the draft's language, not the running one, so a language pick shows at once in
// this view.
QString SetupView::t(const char* key) const
{
    return qtText(orlix::tr(_drafts.language, key));
}

// The callback keeps the key pointer. Callers pass string literals or the static table's keys,
// which live for the whole program.
QLabel* SetupView::keyed(QLabel* label, const char* key)
{
    _texts.push_back([this, label, key] { setTextIfChanged(label, t(key)); });
    return label;
}

QLabel* SetupView::keyedLabel(QWidget* parent, const char* key)
{
    return keyed(setupLabel(parent, t(key)), key);
}

void SetupView::bind(QLineEdit* edit, std::string& draft)
{
    // The text is set before textChanged is connected, so filling the field does not write back
    // into the draft.
    edit->setText(qtText(draft));
    // Shows the start of a long value rather than its end.
    edit->setCursorPosition(0);
    connect(edit, &QLineEdit::textChanged, this, [&draft](const QString& text) { draft = text.toStdString(); });
    // Enter moves on to the next field, as Tab does.
    connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextPrevChild(true); });
    // The draft is captured by reference, so it must outlive the field. The text is set only when
    // it differs, which avoids moving the cursor and firing textChanged for nothing.
    _refill.push_back([edit, &draft] {
        if (edit->text() != qtText(draft))
            edit->setText(qtText(draft));
    });
}

// Returns the label so that callers with translated captions can pass it to keyed.
QLabel* SetupView::addFactorRow(QWidget* content, QBoxLayout* column, const QString& label, const QString& name,
                                std::string& draft)
{
    const FactorRow row = setupFactorRow(content, label);
    row.field->setObjectName(name);
    bind(row.field, draft);
    column->addWidget(row.row);
    return row.label;
}

void SetupView::bindText(GrowingTextEdit* edit, std::string& draft)
{
    edit->setPlainText(qtText(draft));
    // textChanged carries no text, so the whole plain text is copied into the draft on each
    // change.
    connect(edit, &QTextEdit::textChanged, this, [edit, &draft] { draft = edit->toPlainText().toStdString(); });
    _refill.push_back([edit, &draft] {
        if (edit->toPlainText() != qtText(draft))
            edit->setPlainText(qtText(draft));
    });
}

void SetupView::retranslate()
{
    // Runs every text callback in the order it was registered; none are removed.
    for (const auto& set : _texts)
        set();
}

void SetupView::showTemplateLabel()
{
    setTextIfChanged(_templateLabel, qtText(_drafts.templateLabel));
    // The header label is hidden while no template name is set.
    _templateLabel->setVisible(!_drafts.templateLabel.empty());
}

void SetupView::showDrafts()
{
    // The refills come first. The three chip rows are set separately because they have no refill,
    // and retranslate comes last because the new drafts may carry another language.
    for (const auto& refill : _refill)
        refill();
    _currencyChips->setCurrent(_drafts.currency);
    _languageChips->setCurrent(_drafts.language);
    showBusinessType();
    showTemplateLabel();
    retranslate();
}

void SetupView::showBusinessType()
{
    _businessChips->setCurrent(_drafts.businessType);
    // Only the exact value "PawnShop" shows the row. Hiding it leaves the pawn draft as it is.
    _pawnRow->setVisible(_drafts.businessType == "PawnShop");
}

// ---- Parts ---------------------------------------------------------------------------

void SetupView::buildHeader(QBoxLayout* column)
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("setup-header"));
    // Lets a style-sheet background paint on a plain QWidget.
    header->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 12, 10);
    row->setSpacing(8);
    auto* title = plainLabel(header);
    title->setObjectName(QStringLiteral("setup-title"));
    keyed(title, "setupTitle");
    row->addWidget(title);
    _templateLabel = plainLabel(qtText(_drafts.templateLabel), header);
    _templateLabel->setObjectName(QStringLiteral("setup-template-label"));
    _templateLabel->setVisible(!_drafts.templateLabel.empty());
    row->addWidget(_templateLabel, 1);
    auto* exit = new QPushButton(header);
    exit->setObjectName(QStringLiteral("setup-exit"));
    exit->setCursor(Qt::PointingHandCursor);
    _texts.push_back([this, exit] { exit->setText(t("setupExit")); });
    connect(exit, &QPushButton::clicked, this, &SetupView::handleExit);
    row->addWidget(exit);
    column->addWidget(header);
}

void SetupView::buildTemplateRows(QWidget* content, QBoxLayout* column)
{
    // The save group and the load group wrap onto two lines where a language's words need it.
    auto* buttons = new QWidget(content);
    buttons->setObjectName(QStringLiteral("setup-template-row"));
    auto* flow = new FlowLayout(buttons, 16, 6);
    flow->setContentsMargins(0, 8, 0, 4);
    // Captures by reference, which holds only because it runs inside this function. handle is the
    // member function each button calls with its template name.
    const auto addButtons = [&](const char* key, const char* prefix, void (SetupView::*handle)(const std::string&)) {
        auto* group = new QWidget(buttons);
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        QLabel* label = keyedLabel(group, key);
        label->setContentsMargins(0, 0, 4, 0);
        row->addWidget(label);
        for (const char* name : templateNames) {
            auto* button = new QPushButton(QString::fromLatin1(name), group);
            button->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(name));
            button->setProperty("role", "setup-template");
            button->setCursor(Qt::PointingHandCursor);
            // name points into templateNames and is turned into a std::string only when the
            // handler is called.
            connect(button, &QPushButton::clicked, this, [this, handle, name] { (this->*handle)(name); });
            // "A" alone says nothing to a screen reader: "Save template A".
            _texts.push_back([this, button, key, name] {
                // string_view compares the text of the keys, not their addresses.
                const char* nameKey = std::string_view(key) == "setupSave" ? "a11ySaveTemplate" : "a11yLoadTemplate";
                button->setAccessibleName(qtText(orlix::tr(_drafts.language, nameKey, {{"L", name}})));
            });
            row->addWidget(button);
        }
        flow->addWidget(group);
    };
    addButtons("setupSave", "setup-save-", &SetupView::handleSaveTemplate);
    addButtons("setupLoad", "setup-load-", &SetupView::handleLoadTemplate);
    column->addWidget(buttons);

    auto* descRow = new QWidget(content);
    auto* descLayout = new QHBoxLayout(descRow);
    descLayout->setContentsMargins(0, 0, 0, 0);
    descLayout->setSpacing(8);
    QLabel* descLabel = keyedLabel(descRow, "setupTemplateDesc");
    // A one-line caption, so the field, with stretch 1, takes the rest of the row.
    descLabel->setWordWrap(false);
    descLayout->addWidget(descLabel);
    QLineEdit* desc = setupInput(descRow, QString());
    desc->setObjectName(QStringLiteral("setup-desc"));
    _texts.push_back([this, desc] { desc->setPlaceholderText(t("setupTemplateDescPlaceholder")); });
    descLabel->setBuddy(desc);
    bind(desc, _drafts.desc);
    descLayout->addWidget(desc, 1);
    column->addWidget(descRow);
    addSeparator(content, column);
}

void SetupView::buildCompany(QWidget* content, QBoxLayout* column)
{
    // Each field's label is its buddy: a screen reader names the field after it.
    QLabel* companyLabel = keyedLabel(content, "setupCompanyName");
    column->addWidget(companyLabel);
    QLineEdit* company = setupInput(content, QString());
    companyLabel->setBuddy(company);
    company->setObjectName(QStringLiteral("setup-company"));
    _texts.push_back([this, company] { company->setPlaceholderText(t("setupCompanyNamePlaceholder")); });
    bind(company, _drafts.company);
    column->addWidget(company);

    QLabel* addressLabel = keyedLabel(content, "setupCompanyAddress");
    column->addWidget(addressLabel);
    auto* address = new GrowingTextEdit(3, 0, content);
    addressLabel->setBuddy(address);
    address->setObjectName(QStringLiteral("setup-address"));
    _texts.push_back([this, address] { address->setPlaceholderText(t("setupCompanyAddrPlaceholder")); });
    bindText(address, _drafts.address);
    column->addWidget(address);

    QLabel* stateCaption = setupLabel(content, QString::fromLatin1(stateLabel));
    column->addWidget(stateCaption);
    QLineEdit* state = setupInput(content, QString::fromLatin1(stateHint));
    stateCaption->setBuddy(state);
    state->setObjectName(QStringLiteral("setup-state"));
    state->setFixedWidth(80);
    state->setMaxLength(2);
    bind(state, _drafts.state);
    // Letters are shown in capitals as they are typed.
    connect(state, &QLineEdit::textChanged, this, [state](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = state->cursorPosition();
            state->setText(upper);
            // setText puts the cursor at the end, so the cursor is put back where the user was
            // typing.
            state->setCursorPosition(cursor);
        }
    });
    column->addWidget(state);

    QLabel* disclaimerCaption = setupLabel(content, QString::fromLatin1(disclaimerLabel));
    column->addWidget(disclaimerCaption);
    auto* disclaimer = new GrowingTextEdit(3, 0, content);
    disclaimerCaption->setBuddy(disclaimer);
    disclaimer->setObjectName(QStringLiteral("setup-disclaimer"));
    disclaimer->setPlaceholderText(QString::fromLatin1(disclaimerHint));
    bindText(disclaimer, _drafts.disclaimer);
    column->addWidget(disclaimer);

    // The language is passed as a getter, so the section reads the current draft language each
    // time it asks.
    _invoiceSection = new InvoiceDestinationSection(
        content, _controller.shopClientConfig(), [this] { return _drafts.language; },
        [this](const QString& message) { _alert(message); }, [this](const QString& message) { showToast(message); });
    _invoiceSection->setObjectName(QStringLiteral("setup-invoice-destination"));
    _texts.push_back([this] { _invoiceSection->retranslate(); });
    column->addWidget(_invoiceSection);
    buildRetention(content, column);
    addSeparator(content, column);
}

void SetupView::buildRetention(QWidget* content, QBoxLayout* column)
{
    // Without a journal, neither the button nor the status label is made. removeOldDocuments is
    // reached only through that button, so a journal exists whenever it runs.
    if (!_controller.journal())
        return; // documents are not kept: nothing to keep or remove
    QLabel* caption = keyedLabel(content, "setupKeepDocs");
    column->addWidget(caption);
    auto* row = new QWidget(content);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLineEdit* days = setupInput(row, QStringLiteral("0"));
    caption->setBuddy(days);
    days->setObjectName(QStringLiteral("setup-keep-docs"));
    days->setFixedWidth(80);
    bind(days, _drafts.keepDocs);
    line->addWidget(days);
    _removeOld = smallButton(row, t("setupRemoveOld"));
    _removeOld->setObjectName(QStringLiteral("setup-remove-old"));
    // While a removal waits for its second press, the button keeps its confirm text.
    _texts.push_back([this] {
        if (!_removeBefore)
            _removeOld->setText(t("setupRemoveOld"));
    });
    connect(_removeOld, &QPushButton::clicked, this, &SetupView::removeOldDocuments);
    line->addWidget(_removeOld);
    line->addStretch(1);
    column->addWidget(row);
    _removeStatus = setupHint(content, QString());
    _removeStatus->setObjectName(QStringLiteral("setup-remove-status"));
    _removeStatus->hide();
    column->addWidget(_removeStatus);
    // Another number of days asks for a new count before anything is removed.
    connect(days, &QLineEdit::textChanged, this, [this] {
        // Drops the counted cut-off, so the next press counts again with the new number of days.
        _removeBefore.reset();
        _removeOld->setText(t("setupRemoveOld"));
        _removeStatus->hide();
    });
}

// Works in two presses. The first press counts the documents older than now minus the kept days,
// keeps that cut-off and turns the button into a confirmation. The second press removes the
// documents older than the same cut-off. With 30 days and 12 older documents, the first press says
// 12 and the second removes them.
void SetupView::removeOldDocuments()
{
    DocumentJournal& journal = *_controller.journal();
    const auto say = [this](const QString& text) {
        _removeStatus->setText(text);
        _removeStatus->show();
    };
    if (_removeBefore) {
        // The second press: the documents counted are removed, and how many it were is said.
        const auto removed = journal.removeOlderThan(*_removeBefore);
        _removeBefore.reset();
        _removeOld->setText(t("setupRemoveOld"));
        if (!removed.ok()) {
            say(removed.error);
            return;
        }
        say(qtText(orlix::tr(_drafts.language, "setupRemoved", {{"count", std::to_string(removed.value)}})));
        return;
    }
    // The number comes from buildData and is rounded: 29.6 becomes 30. Zero or less keeps
    // everything, and nothing is counted.
    const long long days = std::llround(_drafts.buildData().at("keepDocumentsDays").get<double>());
    if (days <= 0) {
        say(t("setupRemoveKeepAll"));
        return;
    }
    const QDateTime before = _controller.clock().now().addDays(-days);
    const auto counted = journal.countOlderThan(before);
    if (!counted.ok()) {
        say(counted.error);
        return;
    }
    const TextArgs args {{"count", std::to_string(counted.value)}, {"days", std::to_string(days)}};
    // With nothing to remove, no confirmation is armed.
    if (counted.value == 0) {
        say(qtText(orlix::tr(_drafts.language, "setupRemoveNone", args)));
        return;
    }
    _removeBefore = before;
    _removeOld->setText(qtText(orlix::tr(_drafts.language, "setupRemoveConfirm", args)));
    say(qtText(orlix::tr(_drafts.language, "setupRemoveCount", args)));
}

void SetupView::buildChoices(QWidget* content, QBoxLayout* column)
{
    column->addWidget(keyedLabel(content, "setupCurrency"));
    std::vector<ChipRow::Chip> currencies;
    for (const CurrencyOption& option : currencyOptions())
        currencies.emplace_back(qtText(option.code + " " + option.symbol), option.code);
    _currencyChips =
        new ChipRow(content, QStringLiteral("setup-currency"), currencies, [this](const std::string& code) {
            _drafts.currency = code;
            // Besides storing the code, the callback marks the chip that was picked.
            _currencyChips->setCurrent(code);
        });
    _currencyChips->setCurrent(_drafts.currency);
    column->addWidget(_currencyChips);

    column->addWidget(keyedLabel(content, "setupLanguage"));
    std::vector<ChipRow::Chip> languageChips;
    for (const Language& language : languages())
        languageChips.emplace_back(qtText(std::string(language.name)), std::string(language.code));
    _languageChips =
        new ChipRow(content, QStringLiteral("setup-language"), languageChips, [this](const std::string& code) {
            _drafts.language = code;
            _languageChips->setCurrent(code);
            retranslate(); // the view's own texts switch at once
        });
    _languageChips->setCurrent(_drafts.language);
    column->addWidget(_languageChips);

    column->addWidget(setupLabel(content, QString::fromLatin1(businessTypeLabel)));
    // No chip is marked here; the constructor's showBusinessType does that once all sections
    // exist.
    _businessChips =
        new ChipRow(content, QStringLiteral("setup-business"),
                    {{QStringLiteral("Metals Dealer"), "MetalsDealer"}, {QStringLiteral("Pawn Shop"), "PawnShop"}},
                    [this](const std::string& type) {
                        _drafts.businessType = type;
                        showBusinessType();
                    });
    column->addWidget(_businessChips);

    // Only a pawn shop extends pawns; the draft is kept (and saved) while the row is hidden.
    const FactorRow pawn = setupFactorRow(content, QString::fromLatin1(pawnExtensionLabel));
    _pawnRow = pawn.row;
    _pawnRow->setObjectName(QStringLiteral("setup-pawn-extension-row"));
    pawn.field->setObjectName(QStringLiteral("setup-pawn-extension"));
    bind(pawn.field, _drafts.pawnExt);
    column->addWidget(_pawnRow);

    // Where the update tile goes.
    addPlace(content, column, "setup-update-tile-place");
    // Looks the place up by the object name set on the line before, so the two names must match.
    AppUpdateTile::fillPlace(content->findChild<QWidget*>(QStringLiteral("setup-update-tile-place")),
                             _controller.updates());
}

void SetupView::buildTemplateDoc(QWidget* content, QBoxLayout* column)
{
    QLabel* docCaption = setupLabel(content, QString::fromLatin1(templateDocLabel));
    column->addWidget(docCaption);
    column->addWidget(setupHint(content, QString::fromLatin1(templateDocHint)));
    auto* doc = new GrowingTextEdit(3, 6, content);
    docCaption->setBuddy(doc);
    doc->setObjectName(QStringLiteral("setup-template-doc"));
    doc->setPlaceholderText(QString::fromLatin1(templateDocSample));
    bindText(doc, _drafts.templateDoc);
    column->addWidget(doc);
    addSeparator(content, column);
}

void SetupView::buildPercentages(QWidget* content, QBoxLayout* column)
{
    struct Percentage {
        const char* key;
        // A pointer to a SetupDrafts member, so the one loop binds each row to its own draft
        // string.
        std::string SetupDrafts::*draft;
        const char* name;
    };
    static const Percentage percentages[] = {
        {"setupAuctionPremium", &SetupDrafts::premium, "setup-premium"},
        {"setupNumismaticPct", &SetupDrafts::numismatic, "setup-numismatic"},
        {"setupWatchPct", &SetupDrafts::watch, "setup-watch"},
        {"setupWeightedPct", &SetupDrafts::weighted, "setup-weighted"},
        {"setupFlatwarePct", &SetupDrafts::flatware, "setup-flatware"},
        {"setupKnifePct", &SetupDrafts::knife, "setup-knife"},
        {"setupPad", &SetupDrafts::pad, "setup-pad"},
        {"setupRetailDisc", &SetupDrafts::retail, "setup-retail"},
    };
    for (const Percentage& percentage : percentages) {
        // The caption is set now from t and then keyed, so it follows later language changes.
        keyed(addFactorRow(content, column, t(percentage.key), QString::fromLatin1(percentage.name),
                           _drafts.*percentage.draft),
              percentage.key);
    }
    addSeparator(content, column);
}

void SetupView::buildPayFactors(QWidget* content, QBoxLayout* column)
{
    column->addWidget(keyed(setupHint(content, QString()), "setupPayFactorsHint"));
    // Rows are bound to field.text inside the vector, so each reference holds only while the
    // vector's elements stay where they are.
    for (DraftField& field : _drafts.factorCtrls) {
        if (hasPayFactorRow(field.key))
            addFactorRow(content, column, qtText(payFactorLabel(field.key)), qtText("setup-factor-" + field.key),
                         field.text);
    }
    addSeparator(content, column);
}

void SetupView::buildGoldDiscounts(QWidget* content, QBoxLayout* column)
{
    column->addWidget(keyed(setupHint(content, QString()), "setupGdfHint"));
    for (DraftField& field : _drafts.gdfCtrls) {
        // The caption starts empty and is filled by retranslate with the karat inserted into the
        // translated text.
        QLabel* label = addFactorRow(content, column, QString(), qtText("setup-gdf-" + field.key), field.text);
        // Copied, so the callback owns its own karat string.
        const std::string karat = field.key;
        _texts.push_back([this, label, karat] {
            setTextIfChanged(label, qtText(orlix::tr(_drafts.language, "setupGoldLabel", {{"L", karat}})));
        });
    }
    addSeparator(content, column);
}

void SetupView::buildPrices(QWidget* content, QBoxLayout* column)
{
    keyed(addFactorRow(content, column, t("setupStaleAfter"), QStringLiteral("setup-stale-after"), _drafts.staleAfter),
          "setupStaleAfter");
    keyed(
        addFactorRow(content, column, t("setupAutoRefresh"), QStringLiteral("setup-auto-refresh"), _drafts.autoRefresh),
        "setupAutoRefresh");
    auto* print = new QCheckBox(t("setupPrintSpotPrices"), content);
    print->setObjectName(QStringLiteral("setup-print-spot-prices"));
    print->setCursor(Qt::PointingHandCursor);
    print->setChecked(_drafts.printSpotPrices);
    connect(print, &QCheckBox::toggled, this, [this](bool on) { _drafts.printSpotPrices = on; });
    // setChecked emits toggled only when the state changes, and then it writes back the same
    // value.
    _refill.push_back([this, print] { print->setChecked(_drafts.printSpotPrices); });
    _texts.push_back([this, print] {
        if (print->text() != t("setupPrintSpotPrices"))
            print->setText(t("setupPrintSpotPrices"));
    });
    column->addSpacing(6);
    column->addWidget(print);
}

// ---- Templates and notices ----------------------------------------------------------

void SetupView::handleSaveTemplate(const std::string& name)
{
    _workflow.saveTemplate(name);
}

void SetupView::handleLoadTemplate(const std::string& name)
{
    _workflow.loadTemplate(name);
}

QString SetupView::toast() const
{
    // Empty whenever no notice is showing.
    return _toast->isVisible() ? _toast->text() : QString();
}

void SetupView::showToast(const QString& message)
{
    _toast->setText(message);
    _toast->adjustSize();
    QWidget* host = _toast->parentWidget();
    // Centred across the host, with the notice's bottom edge 80 px above the host's bottom. On a
    // host 500 wide, a notice 200 wide is placed at x 150.
    _toast->move((host->width() - _toast->width()) / 2, host->height() - 80 - _toast->height());
    _toast->raise();
    _toast->show();
    // Each notice clears whatever notice shows 1.5 s after it started.
    QTimer::singleShot(1500, this, [this] {
        _toast->hide();
        _toast->clear();
    });
}

// ---- Exit ----------------------------------------------------------------------------

void SetupView::handleExit()
{
    // A second Escape while the view closes does nothing.
    if (!_workflow.exit())
        return;
    // Runs only after the workflow accepted the exit, and before the close callback.
    _invoiceSection->saveInvoiceSettings({}); // not waited for
    // An empty std::function would throw if called, so it is tested first.
    if (_onClose)
        _onClose();
}

void SetupView::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same path as the exit button; every other key goes to QFrame.
    if (event->key() == Qt::Key_Escape) {
        handleExit();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace orlix
