// The counter scale's part of the calculator: a steady weight read into a weight field.
#include "base/conversions.h"
#include "base/i18n.h"
#include "controllers/calculator_controller.h"

#include <algorithm>

namespace orlix {

// Bundles the state's serial-port and timing fields. readScale calls this on each read, so the
// latest settings always apply.
ScaleSettings CalculatorController::scaleSettings() const
{
    const CalculatorState& s = _state;
    return scaleSettingsOf(s.scalePort, s.scaleProtocol, s.scaleBaud, s.scaleDataBits, s.scaleParity, s.scaleStopBits,
                           s.scaleWait);
}

// The service is created on first use, and its two connections are made once along with it. Both
// handlers clear the pending field and stop the waiting state, so either outcome ends the wait.
ScaleService& CalculatorController::scale()
{
    if (!_scale) {
        _scale = std::make_unique<ScaleService>();
        connect(_scale.get(), &ScaleService::weighed, this, [this](const ScaleReading& reading) {
            // Takes and clears the target field in one step. A reading that arrives after
            // cancelScale finds no field and is dropped.
            const auto field = std::exchange(_scaleField, std::nullopt);
            Q_EMIT scaleWaitingChanged(false);
            if (field)
                fillFromScale(*field, reading);
        });
        connect(_scale.get(), &ScaleService::failed, this, [this](ScaleError error, const QString& detail) {
            _scaleField.reset();
            Q_EMIT scaleWaitingChanged(false);
            Q_EMIT alert(uiText("scaleTitle"), scaleErrorText(_state.language, error, detail));
        });
    }
    return *_scale;
}

// Only the two weight fields and the converter's value field can be filled. A request while
// another read is pending is ignored.
void CalculatorController::readScale(CalculatorField field)
{
    const bool weightField =
        field == CalculatorField::MvWeight || field == CalculatorField::CcWeight || field == CalculatorField::UcValue;
    if (!weightField || !scaleConfigured() || _scaleField)
        return;
    _scaleField = field;
    Q_EMIT scaleWaitingChanged(true);
    scale().read(scaleSettings());
}

void CalculatorController::cancelScale()
{
    if (!_scaleField)
        return;
    _scaleField.reset();
    if (_scale)
        _scale->cancel();
    Q_EMIT scaleWaitingChanged(false);
}

// The converter field takes the reading's unit as its from-unit and keeps ucTo. An item field
// accepts the reading only if the metal offers that unit; otherwise the user is alerted and
// nothing is written.
void CalculatorController::fillFromScale(CalculatorField field, const ScaleReading& reading)
{
    const std::optional<FieldWeight> weight = fieldWeight(reading);
    if (!weight)
        return; // the service refuses such a unit before it gets here
    if (field == CalculatorField::UcValue) {
        setConverterUnits(weight->unit, _state.ucTo);
        setFieldText(field, weight->text);
        return;
    }
    // A metal counted in pieces or coin sizes has no weight unit to fill.
    const ItemSection section = field == CalculatorField::MvWeight ? ItemSection::Melt : ItemSection::Combo;
    const std::vector<std::string> units = unitItemsForMetal(_state.metal(section));
    if (std::find(units.begin(), units.end(), weight->unit) == units.end()) {
        Q_EMIT alert(uiText("scaleTitle"),
                     QString::fromStdString(orlix::tr(_state.language, "scaleUnitNotOffered",
                                                      {{"metal", _state.metal(section)}, {"unit", weight->unit}})));
        return;
    }
    // The unit is set before the text, so the field never shows a number against the old unit.
    setUnit(section, weight->unit);
    setFieldText(field, weight->text);
}

} // namespace orlix
