/*
 * Lays out the updates section as a column: a separator, a status row, a Download button and the
 * daily-check switch row. Each control forwards to AppUpdateService (check, openStore,
 * setAutoCheck) and writes nothing itself. The service's changed signal drives refresh, which
 * derives the status text, its tone and every visibility from the service's current state.
 * fillPlace mounts one tile into an existing placeholder widget.
 */
#include "widgets/update_tile.h"

#include "qt_text.h"
#include "services/update_service.h"
#include "theme.h"
#include "widgets/plain_label.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orlix {

namespace {

// Both rows use this icon; the object name lets the style sheet style them alike.
QLabel* icon(QWidget* parent)
{
    auto* made = plainLabel(QStringLiteral("⟳"), parent);
    made->setObjectName(QStringLiteral("update-icon"));
    return made;
}

// Word-wrapped label whose "role" property, converted from the Latin-1 C string, is what the style
// sheet keys on.
QLabel* titled(QWidget* parent, const QString& text, const char* role)
{
    auto* made = plainLabel(text, parent);
    made->setProperty("role", QString::fromLatin1(role));
    made->setWordWrap(true);
    return made;
}

} // namespace

AppUpdateTile::AppUpdateTile(AppUpdateService& service, QWidget* parent)
    : QWidget(parent)
    , _service(service)
{
    setObjectName(QStringLiteral("setup-updates"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(8);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("update-separator"));
    // With a fixed height of 1, the empty frame draws as a one-pixel rule across the column.
    line->setFixedHeight(1);
    column->addWidget(line);

    auto* statusRow = new QWidget(this);
    statusRow->setObjectName(QStringLiteral("settings-update"));
    auto* row = new QHBoxLayout(statusRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(icon(statusRow), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(titled(statusRow, QStringLiteral("Check for updates"), "update-title"));
    _status = titled(statusRow, QString(), "update-status");
    _status->setObjectName(QStringLiteral("update-status"));
    // Selectable so the user can copy the status line, for instance an error text.
    _status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(_status);
    row->addLayout(texts, 1);
    _check = new QPushButton(QStringLiteral("Check"), statusRow);
    _check->setObjectName(QStringLiteral("update-check"));
    _check->setProperty("role", "text-button");
    _check->setCursor(Qt::PointingHandCursor);
    // Only starts the check; the button hides itself through refresh once the service reports the
    // checking status.
    connect(_check, &QPushButton::clicked, this, [this] { _service.check(false); });
    row->addWidget(_check);
    _busy = new QProgressBar(statusRow);
    _busy->setObjectName(QStringLiteral("update-busy"));
    _busy->setRange(0, 0); // no end known: it only says that something runs
    _busy->setTextVisible(false);
    // A small 28 by 6 strip sits where the Check button was, so the row keeps roughly its width.
    _busy->setFixedSize(28, 6);
    row->addWidget(_busy);
    column->addWidget(statusRow);

    _download = new QPushButton(QStringLiteral("↗  Download"), this);
    _download->setObjectName(QStringLiteral("update-store"));
    _download->setProperty("role", "primary");
    _download->setCursor(Qt::PointingHandCursor);
    connect(_download, &QPushButton::clicked, this, [this] { _service.openStore(); });
    column->addWidget(_download);

    auto* switchRow = new QWidget(this);
    switchRow->setObjectName(QStringLiteral("update-auto-row"));
    auto* autoRow = new QHBoxLayout(switchRow);
    autoRow->setContentsMargins(0, 0, 0, 0);
    autoRow->addWidget(icon(switchRow), 0, Qt::AlignTop);
    auto* autoTexts = new QVBoxLayout();
    autoTexts->setSpacing(2);
    autoTexts->addWidget(titled(switchRow, QStringLiteral("Check for updates once a day"), "update-title"));
    autoTexts->addWidget(
        titled(switchRow, QStringLiteral("Quietly, when the app starts; a note on the home screen when one is out"),
               "update-subtitle"));
    autoRow->addLayout(autoTexts, 1);
    _auto = new QCheckBox(switchRow);
    _auto->setObjectName(QStringLiteral("pref-update-auto"));
    _auto->setCursor(Qt::PointingHandCursor);
    // toggled also fires on setChecked, which is why refresh blocks this box's signals; only the
    // user's clicks reach setAutoCheck.
    connect(_auto, &QCheckBox::toggled, this, [this](bool on) { _service.setAutoCheck(on); });
    autoRow->addWidget(_auto);
    column->addWidget(switchRow);

    connect(&_service, &AppUpdateService::changed, this, &AppUpdateTile::refresh);
    refresh();
}

void AppUpdateTile::fillPlace(QWidget* place, AppUpdateService* service)
{
    // A null place or a null service leaves the placeholder untouched and empty.
    if (!place || !service)
        return;
    // Resetting both limits frees the placeholder from any fixed height it had, so it can grow to
    // the tile's size.
    place->setMinimumHeight(0);
    place->setMaximumHeight(QWIDGETSIZE_MAX);
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppUpdateTile(*service, place));
}

void AppUpdateTile::refresh()
{
    const UpdateStatus status = _service.status();
    // Example: status line "Up to date" gives "Installed: " + installed label + "  -  Up to date".
    setTextIfChanged(_status,
                     QStringLiteral("Installed: ") + AppUpdateService::installedLabel() + QStringLiteral("  -  ") +
                         _service.statusLine());
    // Sets tone to "error" only for the error status; any other status sets an empty value, which
    // drops the red.
    theme::setStyleProperty(_status, "tone", status == UpdateStatus::error ? QStringLiteral("error") : QString());
    const bool checking = status == UpdateStatus::checking;
    _check->setVisible(!checking);
    _busy->setVisible(checking);
    // An offer found earlier stays on after a later check failed.
    _download->setVisible(_service.hasUpdate() && (status == UpdateStatus::available || status == UpdateStatus::error));
    // Blocks the box's signals until refresh returns, so setting the box from the service does not
    // write the same value back.
    const QSignalBlocker quiet(_auto);
    _auto->setChecked(_service.autoCheck());
}

} // namespace orlix
