#include "widgets/section_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orlix {

SectionWidget::SectionWidget(const QString& title, QWidget* body, QWidget* trailing, QWidget* parent)
    : QFrame(parent)
    , _title(new QLabel(title))
    , _body(body)
{
    setProperty("role", "card");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("section-title-bar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 7, 12, 7);
    _title->setObjectName(QStringLiteral("section-title"));
    barLayout->addWidget(_title, 1);
    if (trailing)
        barLayout->addWidget(trailing, 0, Qt::AlignVCenter);
    column->addWidget(bar);

    auto* bodyHolder = new QVBoxLayout;
    bodyHolder->setContentsMargins(12, 12, 12, 12);
    bodyHolder->addWidget(body);
    column->addLayout(bodyHolder);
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
