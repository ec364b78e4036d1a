/*
 * Builds a one-row strip of icon, message and two text buttons that mirrors the update service.
 * The constructor wires "Update" to openStore and "Not now" to dismissBanner, subscribes refresh
 * to the service's changed signal, and calls refresh once so the first state shows before any
 * signal. Each refresh reads showBanner and newVersion afresh, so the banner never holds its own
 * copy of the offer.
 */
#include "widgets/update_banner.h"

#include "qt_text.h"
#include "services/update_service.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orlix {

AppUpdateBanner::AppUpdateBanner(AppUpdateService& service, QWidget* parent)
    : QFrame(parent)
    , _service(service)
{
    setObjectName(QStringLiteral("update-banner"));
    // Lets a style sheet paint the frame's background, matched by its object name.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 14, 6);
    row->setSpacing(8);
    auto* icon = plainLabel(QStringLiteral("⟳"), this);
    icon->setObjectName(QStringLiteral("update-icon"));
    row->addWidget(icon);
    _text = plainLabel(this);
    _text->setObjectName(QStringLiteral("update-banner-text"));
    // Stretch factor 1 gives the message all spare width, which pushes both buttons to the right
    // edge.
    row->addWidget(_text, 1);
    auto* open = new QPushButton(QStringLiteral("Update"), this);
    open->setObjectName(QStringLiteral("update-banner-open"));
    open->setProperty("role", "text-button");
    open->setCursor(Qt::PointingHandCursor);
    connect(open, &QPushButton::clicked, this, [this] { _service.openStore(); });
    row->addWidget(open);
    auto* dismiss = new QPushButton(QStringLiteral("Not now"), this);
    dismiss->setObjectName(QStringLiteral("update-banner-dismiss"));
    dismiss->setProperty("role", "text-button");
    dismiss->setCursor(Qt::PointingHandCursor);
    connect(dismiss, &QPushButton::clicked, this, [this] { _service.dismissBanner(); });
    row->addWidget(dismiss);
    connect(&_service, &AppUpdateService::changed, this, &AppUpdateBanner::refresh);
    refresh();
}

void AppUpdateBanner::refresh()
{
    // A hidden widget takes no room in the page's column.
    const bool shown = _service.showBanner();
    // The label is only rewritten while shown; with no version known, value_or leaves the version
    // part of the sentence empty.
    if (shown)
        _text->setText(QStringLiteral("BKL Orlix ") + qtText(_service.newVersion().value_or(std::string())) +
                       QStringLiteral(" is available"));
    setVisible(shown);
}

} // namespace orlix
