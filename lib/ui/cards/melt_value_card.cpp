/*
 * Builds the melt-value section: a math button in the title bar, the Melt item inputs, a note for
 * weighted metals, Calculate and Query buttons, and right-aligned auction and melt results with a
 * note underneath. The buttons only call the controller. sync rewrites every text and tone from
 * the controller's state whenever the result, the melt inputs, the settings, the prices or the
 * price age change.
 */
#include "cards/melt_value_card.h"

#include "base/constants.h"
#include "cards/item_inputs_card.h"
#include "qt_text.h"
#include "theme.h"
#include "widgets/buttons.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlix {

MeltValueCard::MeltValueCard(CalculatorController& controller, QWidget* parent)
    : SectionWidget(parent)
    , _controller(controller)
{
    setObjectName(QStringLiteral("melt-value-section"));
    // All button texts start empty and are filled by sync, so they follow the language in force.
    _math = smallButton(titleBar(), QString(), theme::goldDark);
    _math->setObjectName(QStringLiteral("mv-math"));
    connect(_math, &QPushButton::clicked, this, [this] { _controller.setViewOpen(CalculatorView::Math, true); });
    setTrailing(_math);

    QWidget* content = body();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    _inputs = new ItemInputsCard(_controller, ItemSection::Melt, content);
    column->addWidget(_inputs);

    _weightedNote = plainLabel(content);
    _weightedNote->setObjectName(QStringLiteral("mv-weighted-note"));
    _weightedNote->setProperty("role", "small");
    _weightedNote->setWordWrap(true);
    column->addWidget(_weightedNote);

    auto* actions = new QHBoxLayout;
    column->addLayout(actions);
    _calculate = actionButton(content, QString(), theme::blue);
    _calculate->setObjectName(QStringLiteral("mv-calculate"));
    // Calculate only starts the calculation; the result comes back through meltResultChanged,
    // which calls sync.
    connect(_calculate, &QPushButton::clicked, &_controller, &CalculatorController::calcMeltValue);
    actions->addWidget(_calculate);
    _query = actionButton(content, QString(), theme::purple);
    _query->setObjectName(QStringLiteral("mv-query"));
    connect(_query, &QPushButton::clicked, &_controller, &CalculatorController::openQuery);
    actions->addWidget(_query);
    actions->addStretch(1);
    auto* results = new QVBoxLayout;
    actions->addLayout(results);
    _auction = plainLabel(content);
    _auction->setObjectName(QStringLiteral("mv-auction"));
    _auction->setAlignment(Qt::AlignRight);
    _melt = plainLabel(content);
    _melt->setObjectName(QStringLiteral("mv-melt"));
    _melt->setProperty("role", "result");
    _melt->setAlignment(Qt::AlignRight);
    _melt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    results->addWidget(_auction);
    results->addWidget(_melt);
    _resultNote = plainLabel(content);
    _resultNote->setObjectName(QStringLiteral("mv-result-note"));
    _resultNote->setProperty("role", "small");
    _resultNote->setAlignment(Qt::AlignRight);
    // Hidden until sync finds at least one note to show.
    _resultNote->hide();
    results->addWidget(_resultNote);

    connect(&_controller, &CalculatorController::meltResultChanged, this, &MeltValueCard::sync);
    // Edits in the combination section raise the same signal and are skipped here.
    connect(&_controller, &CalculatorController::itemInputsChanged, this, [this](ItemSection section) {
        if (section == ItemSection::Melt)
            sync(); // the weighted note belongs to weighted metals only
    });
    connect(&_controller, &CalculatorController::settingsChanged, this, &MeltValueCard::sync);
    connect(&_controller, &CalculatorController::pricesChanged, this, &MeltValueCard::sync);
    // Price age changes only the stale tone and note, so a shown result is marked as stale without
    // being calculated again.
    connect(&_controller, &CalculatorController::priceAgeChanged, this, &MeltValueCard::sync);
    sync();
}

void MeltValueCard::sync()
{
    const CalculatorState& s = _controller.state();
    QString title = _controller.uiText("meltValue");
    // The active template's label follows the title after two spaces; with no template the title
    // is the translated word alone.
    if (!s.activeTemplateLabel.empty())
        title += QStringLiteral("  ") + qtText(s.activeTemplateLabel);
    setTitle(title);
    _math->setText(_controller.uiText("math"));
    // The note shows only for a weighted metal that has a note in the state; its text is still
    // rewritten, with "" when there is none.
    _weightedNote->setVisible(metalRule(s.mvMetal).kind == RuleKind::Weighted && s.mvWeightedNote.has_value());
    setTextIfChanged(_weightedNote, qtText(s.mvWeightedNote.value_or(std::string())));
    _calculate->setText(_controller.uiText("calculate"));
    _query->setText(_controller.uiText("query"));
    setTextIfChanged(_auction,
                     _controller.uiText("auction") + QLatin1Char(' ') +
                         (s.mvAuctionText ? qtText(*s.mvAuctionText) : QStringLiteral("—")));
    setTextIfChanged(_melt,
                     _controller.uiText("melt") + QLatin1Char(' ') +
                         (s.mvMeltText ? qtText(*s.mvMeltText) : QStringLiteral("—")));

    // A result whose inputs changed is greyed until Calculate; one made from prices that are
    // now old is marked like them. The note under it says which.
    const bool shown = s.mvMeltText || s.mvAuctionText;
    // Outdated and stale marks apply only while an auction or melt text is shown.
    const bool outdated = shown && s.mvResultOutdated;
    const QString staleWords = shown ? _controller.staleWords() : QString();
    QStringList notes;
    if (outdated)
        notes << _controller.uiText("resultOutdated");
    if (!staleWords.isEmpty())
        notes << staleWords;
    // Outdated takes precedence over stale for the tone: with both, the tone is "outdated" and the
    // note lists both, joined by " · ". With neither, the tone is empty.
    const QString tone = outdated ? QStringLiteral("outdated")
        : !staleWords.isEmpty()   ? QStringLiteral("stale")
                                  : QString();
    theme::setTone(_melt, tone);
    theme::setTone(_auction, tone);
    theme::setTone(_resultNote, tone);
    setTextIfChanged(_resultNote, notes.join(QStringLiteral(" · ")));
    // The note is visible only when it has text.
    _resultNote->setVisible(!notes.isEmpty());
}

} // namespace orlix
