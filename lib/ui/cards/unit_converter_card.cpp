/*
 * Builds a converter card with a value field, two unit pickers and a result label, all reading and
 * writing through the controller. Typed text goes to setFieldText, and the controller's copy of
 * the field is written back only when it differs from what the field already shows. Each picker
 * sends both units at once, taking the other one from the current state, so a change to one never
 * resets the other. sync runs on converterChanged and settingsChanged and rewrites captions, unit
 * lists and the result.
 */
#include "cards/unit_converter_card.h"

#include "base/constants.h"
#include "qt_text.h"
#include "widgets/picker_widget.h"
#include "widgets/plain_label.h"
#include "widgets/scale_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orlix {

UnitConverterCard::UnitConverterCard(CalculatorController& controller, QWidget* parent)
    : SectionWidget(parent)
    , _controller(controller)
{
    setObjectName(QStringLiteral("unit-converter-section"));
    QWidget* content = body();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);

    auto* valueColumn = new QVBoxLayout;
    valueColumn->setSpacing(3);
    row->addLayout(valueColumn, 2);
    _valueCaption = plainLabel(content);
    _valueCaption->setProperty("role", "caption");
    valueColumn->addWidget(_valueCaption);
    _value = new QLineEdit(content);
    _value->setObjectName(QStringLiteral("uc-value"));
    _value->setPlaceholderText(QStringLiteral("0.00"));
    _value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The caption's mnemonic moves focus to the value field.
    _valueCaption->setBuddy(_value);
    valueColumn->addWidget(_value);
    attachScaleButton(_controller, CalculatorField::UcValue, QStringLiteral("uc-scale"), _value, valueColumn);
    valueColumn->addStretch(1);
    connect(_value, &QLineEdit::textChanged, this,
            [this](const QString& text) { _controller.setFieldText(CalculatorField::UcValue, text.toStdString()); });
    // Other fields' changes are ignored; for this field the text is pushed back only when
    // different, so setText does not re-fire textChanged with the same text or move the cursor
    // while the user types.
    connect(&_controller, &CalculatorController::fieldTextChanged, this, [this](CalculatorField changed) {
        if (changed != CalculatorField::UcValue)
            return;
        const QString text = qtText(_controller.state().text(CalculatorField::UcValue));
        if (_value->text() != text)
            _value->setText(text);
    });

    _from = new PickerWidget(content);
    _from->setObjectName(QStringLiteral("uc-from"));
    _from->setOnChanged([this](const std::optional<QString>& picked) {
        // A cleared pick falls back to "ozt" for the from unit, while the to unit is kept as it is
        // in the state.
        _controller.setConverterUnits(picked ? picked->toStdString() : std::string("ozt"), _controller.state().ucTo);
    });
    row->addWidget(_from, 1, Qt::AlignTop);
    _to = new PickerWidget(content);
    _to->setObjectName(QStringLiteral("uc-to"));
    _to->setOnChanged([this](const std::optional<QString>& picked) {
        // A cleared pick falls back to "dwt" for the to unit, keeping the from unit as the state
        // has it.
        _controller.setConverterUnits(_controller.state().ucFrom, picked ? picked->toStdString() : std::string("dwt"));
    });
    row->addWidget(_to, 1, Qt::AlignTop);

    _result = plainLabel(content);
    _result->setObjectName(QStringLiteral("uc-result"));
    _result->setProperty("role", "result");
    // Selectable so the result can be copied with the mouse.
    _result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(_result);

    connect(&_controller, &CalculatorController::converterChanged, this, &UnitConverterCard::sync);
    connect(&_controller, &CalculatorController::settingsChanged, this, &UnitConverterCard::sync);
    sync();
}

void UnitConverterCard::sync()
{
    const CalculatorState& s = _controller.state();
    setTitle(_controller.uiText("unitConverter"));
    setTextIfChanged(_valueCaption, _controller.uiText("value"));
    // Both pickers get the same unit list; the third argument is each one's current pick from the
    // state.
    const QStringList units = qtTexts(converterUnits());
    _from->setDescription(_controller.uiText("from"), units, qtText(s.ucFrom));
    _to->setDescription(_controller.uiText("to"), units, qtText(s.ucTo));
    // Shows a dash until the converter has produced a result.
    setTextIfChanged(_result,
                     _controller.uiText("result") + QLatin1Char(' ') +
                         (s.ucResult ? qtText(*s.ucResult) : QStringLiteral("—")));
}

} // namespace orlix
