// The setup view's counter-scale section: the port (picked from the system's list or typed,
// since a pseudo-terminal or an unusual adapter is not listed), the protocol, the serial
// settings, how long to wait for a steady weight, and a test that shows what the scale says.
#include "views/setup_view.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "services/scale_service.h"
#include "views/setup_rows.h"
#include "widgets/buttons.h"
#include "widgets/plain_label.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace orlix {

namespace {

// Each rate is both the chip's text and the value stored in the baud draft.
const char* const baudRates[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

} // namespace

// Appends this section's widgets to the column. Like the other builders, it registers text
// callbacks in _texts and refill callbacks in _refill, so the section follows language changes and
// drafts loaded from a template.
void SetupView::buildScale(QWidget* content, QBoxLayout* column)
{
    column->addWidget(keyedLabel(content, "setupScale"));
    // The hint starts empty; retranslate fills it once the constructor has built every section.
    column->addWidget(keyed(setupHint(content, QString()), "setupScaleHint"));

    // The port: the listed ones to pick, any path to type, and Refresh for a scale plugged in
    // while the view is open.
    QLabel* portLabel = keyed(setupLabel(content, QString()), "setupScalePort");
    column->addWidget(portLabel);
    auto* portRow = new QHBoxLayout;
    portRow->setSpacing(6);
    // In the white bordered box the calculator's pickers have.
    auto* portBox = new QFrame(content);
    portBox->setObjectName(QStringLiteral("picker-box"));
    auto* portBoxLayout = new QVBoxLayout(portBox);
    portBoxLayout->setContentsMargins(1, 1, 1, 1);
    auto* port = new QComboBox(portBox);
    portBoxLayout->addWidget(port);
    // The delegate is parented to the combo box, so it is deleted with it.
    port->setItemDelegate(new QStyledItemDelegate(port));
    port->setObjectName(QStringLiteral("setup-scale-port"));
    // With NoInsert, a typed path stays only in the edit text and the draft; it never becomes a
    // list item.
    port->setEditable(true);
    port->setInsertPolicy(QComboBox::NoInsert);
    portLabel->setBuddy(port);
    portRow->addWidget(portBox, 1);
    QPushButton* refresh = smallButton(content, QString());
    refresh->setObjectName(QStringLiteral("setup-scale-refresh"));
    _texts.push_back([this, refresh, port] {
        refresh->setText(t("setupScaleRefresh"));
        port->setAccessibleName(t("setupScalePort"));
        // lineEdit() exists only because the combo was made editable above, so both have to be
        // named.
        port->lineEdit()->setAccessibleName(t("setupScalePort"));
    });
    portRow->addWidget(refresh);
    column->addLayout(portRow);
    const auto listPorts = [this, port] {
        const QString typed = qtText(_drafts.scalePort);
        // clear() would emit editTextChanged and overwrite the draft with an empty text or the
        // first port. With signals blocked, the draft keeps its value, which is then put back in
        // the edit. A typed path that is not in the list survives a refresh.
        port->blockSignals(true);
        port->clear();
        port->addItems(ScaleService::availablePorts());
        port->setEditText(typed);
        port->blockSignals(false);
    };
    // Called once now, so the list and the draft's path show when the view opens.
    listPorts();
    connect(refresh, &QPushButton::clicked, this, listPorts);
    connect(port, &QComboBox::editTextChanged, this,
            [this](const QString& text) { _drafts.scalePort = text.toStdString(); });
    _refill.push_back([this, port] {
        // Set only when different, so an unchanged path keeps its cursor position.
        if (port->currentText() != qtText(_drafts.scalePort))
            port->setEditText(qtText(_drafts.scalePort));
    });

    // The choices as chip rows, like the view's other choices.
    const auto addChoice = [this, content, column](const char* labelKey, const QString& name,
                                                   const std::vector<ChipRow::Chip>& chips, std::string& draft) {
        column->addWidget(keyedLabel(content, labelKey));
        // The callback holds a reference to the draft, so the draft must outlive the row; the
        // callers pass members of _drafts.
        auto* row = new ChipRow(content, name, chips, [&draft](const std::string& value) { draft = value; });
        // A pick shows at once; a loaded template too.
        for (const auto& chip : chips) {
            // Copied, because the chips vector is often a temporary that is gone once addChoice
            // returns.
            const std::string value = chip.second;
            connect(row->chip(value), &QPushButton::clicked, row, [row, value] { row->setCurrent(value); });
        }
        // Marks the chip that matches the draft when the row is built.
        row->setCurrent(draft);
        _refill.push_back([row, &draft] { row->setCurrent(draft); });
        column->addWidget(row);
        return row;
    };
    ChipRow* protocol = addChoice("setupScaleProtocol", QStringLiteral("setup-scale-protocol"),
                                  {{QString(), "auto"},
                                   {QStringLiteral("MT-SICS"), "mtsics"},
                                   {QStringLiteral("A&&D"), "and"},
                                   {QStringLiteral("Ohaus"), "ohaus"},
                                   {QStringLiteral("SMA"), "sma"},
                                   {QString(), "continuous"}},
                                  _drafts.scaleProtocol);
    _texts.push_back([this, protocol] {
        // Only the chips created with empty text are translated; the brand names stay as written.
        protocol->chip("auto")->setText(t("setupScaleAuto"));
        protocol->chip("continuous")->setText(t("setupScaleContinuous"));
    });
    std::vector<ChipRow::Chip> bauds;
    for (const char* baud : baudRates)
        bauds.emplace_back(QString::fromLatin1(baud), baud);
    addChoice("setupScaleBaud", QStringLiteral("setup-scale-baud"), bauds, _drafts.scaleBaud);
    addChoice("setupScaleDataBits", QStringLiteral("setup-scale-data-bits"),
              {{QStringLiteral("8"), "8"}, {QStringLiteral("7"), "7"}}, _drafts.scaleDataBits);
    ChipRow* parity = addChoice("setupScaleParity", QStringLiteral("setup-scale-parity"),
                                {{QString(), "none"}, {QString(), "even"}, {QString(), "odd"}}, _drafts.scaleParity);
    _texts.push_back([this, parity] {
        parity->chip("none")->setText(t("setupScaleParityNone"));
        parity->chip("even")->setText(t("setupScaleParityEven"));
        parity->chip("odd")->setText(t("setupScaleParityOdd"));
    });
    addChoice("setupScaleStopBits", QStringLiteral("setup-scale-stop-bits"),
              {{QStringLiteral("1"), "1"}, {QStringLiteral("2"), "2"}}, _drafts.scaleStopBits);

    // The caption starts empty and is then keyed, so retranslate gives it its text.
    QLabel* waitLabel = addFactorRow(content, column, QString(), QStringLiteral("setup-scale-wait"), _drafts.scaleWait);
    keyed(waitLabel, "setupScaleWait");

    // The test reads whatever the scale shows now, with the settings as they stand in the
    // drafts, and says it (or why not) under the button.
    auto* testRow = new QHBoxLayout;
    testRow->setSpacing(8);
    QPushButton* test = smallButton(content, QString());
    test->setObjectName(QStringLiteral("setup-scale-test"));
    _texts.push_back([this, test] { test->setText(t("setupScaleTest")); });
    testRow->addWidget(test);
    QLabel* result = plainLabel(content);
    result->setObjectName(QStringLiteral("setup-scale-result"));
    result->setProperty("role", "setup-hint");
    result->setWordWrap(true);
    testRow->addWidget(result, 1);
    column->addLayout(testRow);
    // Owned by the view through its parent. The one service serves every press of the test button.
    _scaleTest = new ScaleService(this);
    connect(test, &QPushButton::clicked, this, [this, result] {
        // The values come from buildData, where baud, bits and wait are numbers, not the draft's
        // raw strings.
        const SettingsMap m = _drafts.buildData();
        const ScaleSettings settings =
            scaleSettingsOf(m.at("scalePort").get<std::string>(), m.at("scaleProtocol").get<std::string>(),
                            m.at("scaleBaud").get<double>(), m.at("scaleDataBits").get<double>(),
                            m.at("scaleParity").get<std::string>(), m.at("scaleStopBits").get<double>(),
                            m.at("scaleWait").get<double>());
        // An unconfigured setting or a read still running makes the press do nothing, and the last
        // result stays on screen.
        if (!settings.configured() || _scaleTest->busy())
            return;
        // Shown until weighed or failed replaces it.
        result->setText(t("setupScaleTesting"));
        _scaleTest->read(settings, false);
    });
    connect(_scaleTest, &ScaleService::weighed, result, [this, result](const ScaleReading& reading) {
        // Uses the draft language at the moment the answer arrives. With result as the context,
        // the connection ends when the label is destroyed.
        result->setText(scaleReadingText(_drafts.language, reading));
    });
    connect(_scaleTest, &ScaleService::failed, result, [this, result](ScaleError error, const QString& detail) {
        result->setText(scaleErrorText(_drafts.language, error, detail));
    });
    addSeparator(content, column);
}

} // namespace orlix
