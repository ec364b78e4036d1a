/*
 * Builds the weighted-sterling controls and ties them to a WeightedSel. Picker changes, shell box
 * clicks and typing in the share and pieces fields write into the selection, then call edited,
 * which forwards to onEdited. Labels, choices and enabled states change only in sync, which
 * recomputes the styles for the setup and refills every text from the selection and language. Free
 * functions compose the note text and the weight field's caption.
 */
#include "widgets/weighted_rows.h"

#include "base/constants.h"
#include "base/conversions.h"
#include "base/i18n.h"
#include "qt_text.h"
#include "widgets/picker_widget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orlix {

namespace {

// Binds a field to a text controller both ways.
void bind(QLineEdit* field, TextController* controller, const std::function<void()>& onEdit)
{
    field->setText(controller->text());
    // textEdited fires only on user edits and not on setText, so the controller-to-field path
    // below cannot loop back here.
    QObject::connect(field, &QLineEdit::textEdited, controller, [controller, onEdit](const QString& text) {
        controller->setText(text);
        onEdit();
    });
    QObject::connect(controller, &TextController::textChanged, field, [field](const QString& text) {
        // The comparison skips setText when the change came from this same field, which would
        // otherwise reset its cursor.
        if (field->text() != text)
            field->setText(text);
    });
}

} // namespace

std::string weightedNote(const WeightedStyle& style, bool shell, const std::string& language)
{
    std::string note = style.description;
    // Example: shareLow 0.3 and shareHigh 0.5 append the estimate text and "30–50%"; a ticked
    // shell box drops this part.
    if (style.hasFiller && style.presetShare && !shell)
        note += " · " + tr(language, "weightedEstimate") + " " + fixedDecimals(style.shareLow * 100, 0) + "–" +
            fixedDecimals(style.shareHigh * 100, 0) + "%";
    if (style.fromSetup && !shell)
        note += " · " + tr(language, "weightedFromSetup") + ": " + sharePctText(style.share) + "%";
    // The typical content always ends up on a second line after the newline.
    return note + "\n" + tr(language, "watchTypical") + ": " + style.typical;
}

std::string weightedWeightCaption(const WeightedSel& selection, const std::string& language)
{
    return tr(language, selection.shell() ? "weightedShellWeight" : "weightedGross");
}

WeightedRows::WeightedRows(WeightedSel& selection, QWidget* parent, QWidget* stylePickerParent)
    : QWidget(parent)
    , _selection(selection)
    , _stylePicker(new PickerWidget(stylePickerParent))
    , _purityPicker(new PickerWidget(this))
    , _pctCaption(new QLabel(this))
    , _pctField(new QLineEdit(this))
    , _piecesCaption(new QLabel(this))
    , _piecesField(new QLineEdit(this))
    , _shellBox(new QCheckBox(this))
    , _shellText(new QLabel(this))
    , _note(new QLabel(this))
    , _disclaimer(new QLabel(this))
{
    setObjectName(QStringLiteral("weighted-rows"));
    _stylePicker->setObjectName(QStringLiteral("weighted-style"));
    _stylePicker->setTwoLine(true);
    // Picks are matched by menu label against _styles, which sync fills; before the first sync
    // every pick is ignored, and duplicate labels select the first match.
    _stylePicker->setOnChanged([this](const std::optional<QString>& picked) {
        if (!picked)
            return;
        for (const WeightedStyle& style : _styles) {
            if (qtText(style.menuLabel()) == *picked) {
                _selection.select(style);
                edited();
                return;
            }
        }
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* row = new QGridLayout;
    row->setHorizontalSpacing(8);
    row->setVerticalSpacing(3);
    _purityPicker->setObjectName(QStringLiteral("weighted-purity"));
    // Unlike the style picker, an empty pick still reports an edit.
    _purityPicker->setOnChanged([this](const std::optional<QString>& picked) {
        if (picked && onPurityPicked)
            onPurityPicked(picked->toStdString());
        edited();
    });
    // Spanning two rows lets the captions sit above their fields in columns 1 and 2.
    row->addWidget(_purityPicker, 0, 0, 2, 1, Qt::AlignTop);
    _pctCaption->setProperty("role", "caption");
    _pctField->setObjectName(QStringLiteral("weighted-pct"));
    _pctField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _pctCaption->setBuddy(_pctField);
    row->addWidget(_pctCaption, 0, 1);
    row->addWidget(_pctField, 1, 1);
    _piecesCaption->setProperty("role", "caption");
    _piecesField->setObjectName(QStringLiteral("weighted-pieces"));
    _piecesField->setInputMethodHints(Qt::ImhDigitsOnly);
    _piecesCaption->setBuddy(_piecesField);
    row->addWidget(_piecesCaption, 0, 2);
    row->addWidget(_piecesField, 1, 2);
    // Spare width splits 4:3:2; for example, 270 pixels give 120, 90 and 60.
    row->setColumnStretch(0, 4);
    row->setColumnStretch(1, 3);
    row->setColumnStretch(2, 2);
    column->addLayout(row);

    auto* shellRow = new QHBoxLayout;
    _shellBox->setObjectName(QStringLiteral("weighted-shell"));
    // clicked fires only for the user, so sync's setChecked does not write back to the selection.
    connect(_shellBox, &QCheckBox::clicked, this, [this](bool checked) {
        _selection.setShell(checked);
        edited();
    });
    shellRow->addWidget(_shellBox);
    _shellText->setObjectName(QStringLiteral("weighted-shell-text"));
    _shellText->setBuddy(_shellBox);
    shellRow->addWidget(_shellText, 1);
    column->addLayout(shellRow);

    _note->setObjectName(QStringLiteral("weighted-note"));
    _note->setProperty("role", "small");
    _note->setWordWrap(true);
    column->addWidget(_note);
    _disclaimer->setObjectName(QStringLiteral("weighted-disclaimer"));
    _disclaimer->setWordWrap(true);
    column->addWidget(_disclaimer);

    bind(_pctField, _selection.pctCtrl, [this] { edited(); });
    bind(_piecesField, _selection.piecesCtrl, [this] { edited(); });
}

void WeightedRows::edited()
{
    if (onEdited)
        onEdited();
}

void WeightedRows::sync(const std::string& language, const WeightedSetup& setup, const std::string& purity)
{
    // _styles is refreshed first so that later style picks are matched against this setup's list.
    _styles = weightedStylesFor(setup);
    QStringList labels;
    for (const WeightedStyle& style : _styles)
        labels << qtText(style.menuLabel());
    _stylePicker->setDescription(qtText(orlix::tr(language, "weightedStyle")), labels,
                                 qtText(_selection.style.menuLabel()));

    QStringList purities;
    for (const PurityOption& option : metalRuleOf(RuleKind::Weighted).purities)
        purities << qtText(option.label);
    _purityPicker->setDescription(qtText(orlix::tr(language, "purity")), purities, qtText(purity));

    const bool shell = _selection.shell();
    _pctCaption->setText(qtText(orlix::tr(language, "weightedSharePct")));
    // The share field is disabled while the shell box is ticked.
    _pctField->setEnabled(!shell);
    _piecesCaption->setText(qtText(orlix::tr(language, "weightedPieces")));
    _shellBox->setChecked(shell);
    // The shell box is enabled only for styles that have a filler.
    _shellBox->setEnabled(_selection.style.hasFiller);
    _shellText->setText(qtText(orlix::tr(language, "weightedShell")));
    _note->setText(qtText(weightedNote(_selection.style, shell, language)));
    _disclaimer->setText(qtText(orlix::tr(language, "weightedDisclaimer")));
}

} // namespace orlix
