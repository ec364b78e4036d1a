/*
 * Builds a card frame: a styled title bar with the title label and room for a trailing element,
 * then a body widget with 12-pixel margins on every side. Content goes into body() and titleBar()
 * as children, and setTitle touches the label only when the text changes.
 */
#include "widgets/section_widget.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orlix {

SectionWidget::SectionWidget(QWidget* parent, const QString& title)
    : QFrame(parent)
{
    setProperty("role", "card");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _bar = new QWidget(this);
    _bar->setObjectName(QStringLiteral("section-title-bar"));
    // Without WA_StyledBackground a plain QWidget does not paint its style-sheet background, so
    // the bar's colour would not show.
    _bar->setAttribute(Qt::WA_StyledBackground);
    _barLayout = new QHBoxLayout(_bar);
    _barLayout->setContentsMargins(12, 7, 12, 7);
    _title = plainLabel(title, _bar);
    _title->setObjectName(QStringLiteral("section-title"));
    // Stretch 1 lets the title take the free width, which pushes a trailing element to the bar's
    // right end.
    _barLayout->addWidget(_title, 1);
    column->addWidget(_bar);

    _body = new QWidget(this);
    auto* bodyHolder = new QVBoxLayout;
    bodyHolder->setContentsMargins(12, 12, 12, 12);
    bodyHolder->addWidget(_body);
    column->addLayout(bodyHolder);
}

void SectionWidget::setTrailing(QWidget* trailing)
{
    _barLayout->addWidget(trailing, 0, Qt::AlignVCenter);
}

void SectionWidget::setTitle(const QString& title)
{
    if (_title->text() != title)
        _title->setText(title);
}

QString SectionWidget::title() const
{
    return _title->text();
}

} // namespace orlix
