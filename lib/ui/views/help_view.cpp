/*
 * Builds the help view's three pages inside one scroll area and rebuilds the whole page each time
 * the shown page changes. The flags _showLog and _showAbout pick the page, with the log winning
 * over about. Each open or clear call sets them and then calls showPage, which gets an empty page
 * from newPage, fills it with one builder and hands it to the scroll area. The log page lists
 * _logs, a copy taken by openLog, so later entries appear only on the next open. Page buttons
 * reach these calls through queued connections, because switching deletes the page that holds the
 * clicked button.
 */
#include "views/help_view.h"

#include "base/i18n.h"
#include "models/help_texts.h"
#include "qt_text.h"
#include "widgets/flow_layout.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace orlix {

namespace {

// Makes a wrapped plain label with a role property that styling can select on; the role text is
// read as Latin-1.
QLabel* label(QWidget* parent, const QString& text, const char* role)
{
    auto* made = plainLabel(text, parent);
    made->setProperty("role", QString::fromLatin1(role));
    made->setWordWrap(true);
    return made;
}

// A one-pixel-high frame with six pixels of space above and below; its look comes only from its
// help-divider role.
void addDivider(QWidget* parent, QVBoxLayout* column)
{
    auto* line = new QFrame(parent);
    line->setProperty("role", "help-divider");
    line->setFixedHeight(1);
    column->addSpacing(6);
    column->addWidget(line);
    column->addSpacing(6);
}

// Gives each page button a fixed object name, so it can be found by that name, plus the help-wide
// role and a hand cursor.
QPushButton* wideButton(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("role", "help-wide");
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The header (title, back and close buttons) and the scroll area are built once here; only the
// scroll area's page is rebuilt later. Both flags start false, so the closing showPage call shows
// the help page.
HelpView::HelpView(ApiLog& log, std::function<void(const QUrl&)> openUrl, const std::string& language,
                   std::function<void()> onClose, QWidget* parent)
    : QFrame(parent)
    , _log(log)
    , _openUrl(std::move(openUrl))
    , _locale(helpLocale(language))
    , _onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("help-view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("help-header"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 10, 10);
    _title = plainLabel(header);
    _title->setObjectName(QStringLiteral("help-title"));
    row->addWidget(_title, 1);
    // Back returns to the help page; showPage hides it there and shows it on the about and log
    // pages.
    _back = new QPushButton(qtText(_locale.backToHelp), header);
    _back->setObjectName(QStringLiteral("help-back"));
    _back->setCursor(Qt::PointingHandCursor);
    connect(_back, &QPushButton::clicked, this, &HelpView::openHelp);
    row->addWidget(_back);
    auto* close = new QPushButton(QStringLiteral("✕"), header);
    close->setObjectName(QStringLiteral("help-close"));
    close->setAccessibleName(qtText(orlix::tr(language, "close"))); // the sign alone says nothing
    close->setCursor(Qt::PointingHandCursor);
    // onClose may be empty, and then the close button does nothing.
    connect(close, &QPushButton::clicked, this, [this] {
        if (_onClose)
            _onClose();
    });
    row->addWidget(close);
    column->addWidget(header);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("help-scroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, and with the horizontal bar off, the wrapped labels
    // break lines instead of scrolling sideways.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(_scroll, 1);
    showPage();
}

HelpView::~HelpView() = default;

void HelpView::openAbout()
{
    _showAbout = true;
    showPage();
}

void HelpView::openLog()
{
    // The copy is taken only here; the log page keeps showing it until another openLog or a clear.
    _logs = _log.entries();
    // _showAbout is left as it is; showPage checks the log flag first, so the log page shows even
    // after openAbout.
    _showLog = true;
    showPage();
}

void HelpView::openHelp()
{
    // Both flags are cleared, because either one set keeps showPage off the help page.
    _showAbout = false;
    _showLog = false;
    showPage();
}

void HelpView::handleClearLog()
{
    // The shared log and the local copy are both emptied, so the rebuilt page shows 0 entries and
    // the empty note.
    _log.clear();
    _logs.clear();
    showPage();
}

QWidget* HelpView::newPage()
{
    // Each page is built under the scroll area's viewport and replaces the one before. The
    // page's own buttons switch pages on a later turn, never from inside their own click.
    auto* page = new QWidget(_scroll->viewport());
    page->setObjectName(QStringLiteral("help-page"));
    // takeWidget hands back the old page, which is deleted here; on the first call there is none
    // and deleting null does nothing.
    delete _scroll->takeWidget();
    return page;
}

void HelpView::showPage()
{
    QWidget* page = newPage();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    if (_showLog) {
        _title->setText(QStringLiteral("API Log"));
        buildLog(page, column);
    } else if (_showAbout) {
        _title->setText(qtText(_locale.aboutTitle));
        buildAbout(page, column);
    } else {
        _title->setText(qtText(_locale.helpTitle));
        buildHelp(page, column);
    }
    // The stretch keeps a short page's content at the top of the viewport.
    column->addStretch(1);
    _back->setVisible(_showLog || _showAbout);
    // Set after the builder runs, so it names the page just built.
    _scroll->setAccessibleName(_title->text()); // the page, named as its title
    // Set only once the page is filled; the scroll area takes the page as its widget.
    _scroll->setWidget(page);
}

void HelpView::buildHelp(QWidget* page, QVBoxLayout* column)
{
    auto* intro = label(page, qtText(_locale.intro), "help-intro");
    intro->setObjectName(QStringLiteral("help-intro"));
    column->addWidget(intro);
    // One card per setup item in the locale's order, each a title label over a body label.
    for (const SetupHelpItem& item : _locale.setupItems) {
        auto* card = new QFrame(page);
        card->setProperty("role", "help-card");
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(12, 10, 12, 10);
        inside->setSpacing(4);
        auto* title = label(card, qtText(item.title), "help-item-title");
        title->setObjectName(QStringLiteral("help-item-title"));
        inside->addWidget(title);
        inside->addWidget(label(card, qtText(item.body), "help-item-body"));
        column->addWidget(card);
    }
    addDivider(page, column);
    auto* about = wideButton(page, qtText(_locale.aboutTitle), "help-open-about");
    about->setProperty("tone", "blue");
    // Queued so openAbout runs after this click returns, since it deletes this page and this
    // button with it.
    connect(about, &QPushButton::clicked, this, &HelpView::openAbout, Qt::QueuedConnection);
    column->addWidget(about);
    auto* log = wideButton(page, QStringLiteral("API Log"), "help-open-log");
    log->setProperty("tone", "slate");
    connect(log, &QPushButton::clicked, this, &HelpView::openLog, Qt::QueuedConnection);
    column->addWidget(log);
}

void HelpView::buildAbout(QWidget* page, QVBoxLayout* column)
{
    auto* maker = new QWidget(page);
    auto* makerRow = new QHBoxLayout(maker);
    makerRow->setContentsMargins(0, 0, 0, 0);
    makerRow->setSpacing(12);
    auto* badge = plainLabel(QStringLiteral("BKL"), maker);
    badge->setObjectName(QStringLiteral("help-badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(48, 48);
    makerRow->addWidget(badge);
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    names->addWidget(label(maker, QStringLiteral("Brackenlow"), "help-maker"));
    // Captured by value so a click opens the same address the button shows, without the arrow;
    // nothing happens when _openUrl is empty.
    const QString address = qtText(makerWebAddress());
    auto* link = new QPushButton(address + QStringLiteral(" ↗"), maker);
    link->setObjectName(QStringLiteral("help-maker-link"));
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QPushButton::clicked, this, [this, address] {
        if (_openUrl)
            _openUrl(QUrl(address));
    });
    names->addWidget(link, 0, Qt::AlignLeft);
    makerRow->addLayout(names, 1);
    column->addWidget(maker);

    addDivider(page, column);
    column->addWidget(label(page, qtText(_locale.educationHeading), "help-heading"));
    for (const EduItem& item : _locale.education) {
        column->addWidget(label(page, qtText(item.title), "help-item-title"));
        column->addWidget(label(page, qtText(item.institution), "help-item-body"));
    }
    addDivider(page, column);
    column->addWidget(label(page, qtText(_locale.careerHeading), "help-heading"));
    for (const std::string& paragraph : _locale.career)
        column->addWidget(label(page, qtText(paragraph), "help-item-body"));
    addDivider(page, column);
    column->addWidget(label(page, qtText(_locale.skillsHeading), "help-heading"));
    auto* chips = new QWidget(page);
    chips->setObjectName(QStringLiteral("help-skills"));
    auto* flow = new FlowLayout(chips, 6, 6);
    for (const std::string& skill : _locale.skills) {
        auto* chip = plainLabel(qtText(skill), chips);
        chip->setProperty("role", "help-chip");
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    addDivider(page, column);
    auto* quote = new QFrame(page);
    quote->setObjectName(QStringLiteral("help-motto-box"));
    auto* quoteColumn = new QVBoxLayout(quote);
    quoteColumn->setContentsMargins(14, 8, 14, 10);
    quoteColumn->addWidget(label(quote, QStringLiteral("“"), "help-quote-mark"));
    auto* motto = label(quote, qtText(_locale.motto), "help-motto");
    motto->setObjectName(QStringLiteral("help-motto"));
    quoteColumn->addWidget(motto);
    auto* signature = label(quote, QStringLiteral("— Brackenlow"), "help-item-body");
    signature->setAlignment(Qt::AlignRight);
    quoteColumn->addWidget(signature);
    column->addWidget(quote);
}

void HelpView::buildLog(QWidget* page, QVBoxLayout* column)
{
    auto* top = new QWidget(page);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    // Counts the copy taken by openLog, not the live log.
    auto* count = plainLabel(QString::number(_logs.size()) + QStringLiteral(" entries"), top);
    count->setObjectName(QStringLiteral("help-log-count"));
    row->addWidget(count, 1);
    auto* clear = new QPushButton(QStringLiteral("Clear"), top);
    clear->setObjectName(QStringLiteral("help-log-clear"));
    clear->setProperty("role", "dialog");
    clear->setProperty("tone", "red");
    clear->setCursor(Qt::PointingHandCursor);
    // Queued for the same reason as the page buttons: handleClearLog rebuilds the page and deletes
    // this button.
    connect(clear, &QPushButton::clicked, this, &HelpView::handleClearLog, Qt::QueuedConnection);
    row->addWidget(clear);
    column->addWidget(top);
    // With no entries only the note is shown and no cards are built.
    if (_logs.empty()) {
        auto* empty =
            label(page, QStringLiteral("No log entries. Tap Refresh Prices to generate logs."), "help-item-body");
        empty->setObjectName(QStringLiteral("help-log-empty"));
        column->addWidget(empty);
        return;
    }
    for (const LogEntry& entry : _logs) {
        auto* card = new QFrame(page);
        card->setObjectName(QStringLiteral("help-log-entry"));
        card->setProperty("role", "help-card");
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(10, 8, 10, 8);
        inside->setSpacing(4);
        // The head joins time and tag with two spaces and brackets, e.g. time "10:15:02" and tag
        // "price" give "10:15:02  [price]".
        auto* head = label(card, qtText(entry.time + "  [" + entry.tag + "]"), "help-log-head");
        head->setObjectName(QStringLiteral("help-log-head"));
        inside->addWidget(head);
        auto* message = label(card, qtText(entry.message), "help-log-message");
        message->setObjectName(QStringLiteral("help-log-message"));
        // Plain text, so a message with markup is shown as written; it can be selected so it can
        // be copied.
        message->setTextFormat(Qt::PlainText);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        inside->addWidget(message);
        column->addWidget(card);
    }
}

} // namespace orlix
