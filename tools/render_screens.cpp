// Renders the application's screens to PNG files without a display, so that they can be
// looked at in review: render_screens [--out DIR] [--lang CODE|all] [--trends]
// [--setup] [--views] [--stale]
#include "base/i18n.h"
#include "base/qt_strings.h"
#include "main.h"
#include "price_history.h"
#include "render_views.h"
#include "screens/calculator_screen.h"
#include "screens/splash_screen.h"
#include "services/numismatic_service.h"
#include "services/orlix_api.h"
#include "services/preferences.h"
#include "shop/orlix_shop_client.h"
#include "theme.h"
#include "views/invoice_view.h"
#include "views/trends_view.h"
#include "widgets/view_layer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdio>

using namespace orlix;

namespace {

// Sizes and shows the widget itself, then hides it after the grab. Use it for a top-level widget
// that is not on screen yet.
bool save(QWidget& widget, const QString& path)
{
    widget.resize(1280, 720);
    widget.show();
    // Without this wait, the grab can catch the widget before its layouts have set child sizes.
    QTest::qWait(50); // let layouts settle
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return ok;
}

// A fixed today, so that the trends view shows the same days on every run.
class FixedClock final : public Clock {
public:
    // The value is constant, so the history generated from it and the days on the chart match on
    // every run.
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30)); }
};

// Unlike save, this neither resizes, shows nor hides the widget. The caller must already have
// sized and shown it, and it stays visible for the next click and grab.
bool saveView(QWidget& view, const QString& path)
{
    QTest::qWait(50);
    const bool ok = view.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

void click(QWidget& view, const char* name)
{
    // The widget is found by its objectName, which the view under test gives it, and clicked at
    // its centre.
    QTest::mouseClick(view.findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// The trends view with a year of generated prices: each metal and range that changes
// the chart's look, the detail card, and the failure line.
bool renderTrends(const QString& out)
{
    const FixedClock clock;
    OrlixApiConfig config;
    config.baseUrl = QStringLiteral("https://127.0.0.1:9");
    // The callback passed to the view is empty.
    TrendsView view(std::make_shared<const OrlixApi>(config), clock, [] {});
    view.setViewVisible(false); // drops the fetch the view started: the records come from here
    AnswerJson records = AnswerJson::array();
    // 360 days of generated prices ending at the fixed today, each turned into one history record
    // for the answer.
    for (const fixtures::DayPrices& day : fixtures::history(clock.now().date(), 360))
        records.emplace_back(fixtures::historyRecord(day));
    // The view receives these records as a 200 answer with status "ok", just as it would from the
    // server, so the chart draws without any request.
    view.trends().takeAnswer(TrendsReply {200, AnswerJson {{"status", "ok"}, {"records", records}}});
    // The view has to be sized and shown here because saveView does neither.
    view.resize(600, 700);
    view.show();
    bool ok = saveView(view, out + QStringLiteral("/trends_gold_30.png"));
    // Each picture depends on the clicks before it: the metal tab is chosen first, then the range.
    click(view, "trends-tab-silver");
    click(view, "trends-range-360");
    ok &= saveView(view, out + QStringLiteral("/trends_silver_360.png"));
    click(view, "trends-tab-platinum");
    click(view, "trends-range-7");
    // This opens the detail card, which is closed on the next line before the palladium picture.
    click(view, "trends-high");
    ok &= saveView(view, out + QStringLiteral("/trends_platinum_7_detail.png"));
    click(view, "trends-detail-ok");
    click(view, "trends-tab-palladium");
    click(view, "trends-range-90");
    ok &= saveView(view, out + QStringLiteral("/trends_palladium_90.png"));
    // An offline FeedError is handed over last, so the final picture shows the failure line
    // instead of the chart.
    view.trends().takeAnswer(FeedError(FeedError::Kind::Offline, "No connection"));
    ok &= saveView(view, out + QStringLiteral("/trends_error.png"));
    return ok;
}

// The setup view over the calculator in each language asked for, at the top, middle and
// bottom of its scroll. Its store is a folder of its own, so that the user's settings stay
// untouched.
bool renderSetup(const QString& out, const QStringList& languages, platform::Platform& platform,
                 const CalculatorServices& services)
{
    bool ok = true;
    for (const QString& language : languages) {
        // The temporary folder is removed when it goes out of scope at the end of each pass, so
        // every language starts from an empty store.
        QTemporaryDir store;
        CalculatorServices withStore = services;
        // Only the preferences are swapped; clock, log, numismatic service and API are the
        // caller's.
        withStore.preferences = Preferences(store.filePath(QStringLiteral("Orlix.conf")));
        CalculatorScreen screen(platform, withStore);
        screen.controller().applySettings({{"language", language.toStdString()},
                                           {"businessType", "PawnShop"},
                                           {"companyName", "Goldankauf Muster & Co"},
                                           {"companyState", "FL"}});
        screen.resize(1280, 720);
        screen.show();
        // The view opens over the calculator only after show, and the wait gives its scroll area
        // time to lay out.
        screen.controller().setViewOpen(CalculatorView::Setup, true);
        QTest::qWait(50);
        auto* scroll = screen.findChild<QScrollArea*>(QStringLiteral("setup-scroll"));
        // A language without the setup scroll area ends the whole function at once, and any
        // language left in the list is not rendered.
        if (!scroll) {
            std::printf("FAILED no setup view\n");
            return false;
        }
        QScrollBar* bar = scroll->verticalScrollBar();
        const struct {
            const char* name;
            int value;
        } places[] = {{"top", 0}, {"middle", bar->maximum() / 2}, {"bottom", bar->maximum()}};
        for (const auto& place : places) {
            bar->setValue(place.value);
            ok &= saveView(screen,
                           out + QStringLiteral("/setup_%1_%2.png").arg(QString::fromLatin1(place.name), language));
        }
        // The invoice destination once paired with a shop website (the section reads the
        // pairing each time the view opens).
        screen.controller().setViewOpen(CalculatorView::Setup, false);
        // The pairing is saved through a client built from the controller's own shop config, so it
        // goes into the temporary store. The view is closed and reopened around it so the section
        // reads it.
        OrlixShopClient(screen.controller().shopClientConfig())
            .savePairing(ShopPairing {"https://shop.example.com", "https://shop.example.com/wp-json/", "dev-1",
                                      "Sample Gold & Pawn"});
        screen.controller().setViewOpen(CalculatorView::Setup, true);
        QTest::qWait(50);
        auto* paired = screen.findChild<QWidget*>(QStringLiteral("setup-shop-paired-row"));
        // The scroll area is looked up again after the reopen rather than reusing the pointer
        // found before.
        scroll = screen.findChild<QScrollArea*>(QStringLiteral("setup-scroll"));
        if (!paired || !scroll) {
            std::printf("FAILED no paired row\n");
            ok = false;
            continue;
        }
        // Scrolls until the paired row is visible, with 0 pixels of margin across and 200 above
        // and below.
        scroll->ensureWidgetVisible(paired, 0, 200);
        ok &= saveView(screen, out + QStringLiteral("/setup_paired_%1.png").arg(language));
    }
    return ok;
}

// A camera whose live picture is a drawn ID card, so that the photo step can be looked at on
// a computer without one.
class SampleCamera final : public platform::Camera {
public:
    class Session final : public platform::CameraSession {
    public:
        // Hands one drawn frame to the frames callback at once and never calls Done.
        void start(Frame frames, platform::Done) override { frames(card()); }
        // A capture always succeeds with the same card and an empty second argument.
        void capture(Still done) override { done(card(), QString()); }
    };

    // Lists exactly one device, called "sample", and clears any error.
    QList<platform::CameraDevice> cameras(QString& error) override
    {
        error.clear();
        return {{QStringLiteral("sample"), QStringLiteral("Sample camera"), true}};
    }
    // Any device id opens a new session; the id and the error are ignored.
    std::unique_ptr<platform::CameraSession> open(const QString&, QString&) override
    {
        return std::make_unique<Session>();
    }

    // The card is 600 by 380 at (340, 150), so it is centred across the 1280-pixel width: 340 +
    // 600 + 340.
    static QImage card()
    {
        QImage image(1280, 720, QImage::Format_RGB32);
        image.fill(QColor(0x50, 0x48, 0x40)); // a desk
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card(340, 150, 600, 380);
        painter.setBrush(QColor(0xE8, 0xEE, 0xF6));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(card, 24, 24);
        painter.setBrush(QColor(0xB0, 0xBC, 0xCC));
        painter.drawRect(QRectF(380, 210, 150, 190)); // the holder's picture
        painter.setBrush(QColor(0x60, 0x6C, 0x80));
        // Five text bars, 40 pixels apart, from y 220 to 380. Even bars are 320 wide and odd bars
        // 220, so bar 0 is 320 and bar 1 is 220.
        for (int line = 0; line < 5; ++line)
            painter.drawRect(QRectF(570, 220 + line * 40, line % 2 ? 220 : 320, 16));
        return image;
    }
};

// The invoice view: the invoice's form (plain, then as a purchase order), the pawn ticket's
// form, the signature step and the photo step (live picture, then the picture taken), in each
// language asked for.
bool renderInvoice(const QString& out, const QStringList& languages, platform::Platform& platform,
                   const CalculatorServices& services)
{
    bool ok = true;
    for (const QString& language : languages) {
        QTemporaryDir store;
        CalculatorServices withStore = services;
        withStore.preferences = Preferences(store.filePath(QStringLiteral("Orlix.conf")));
        CalculatorScreen screen(platform, withStore);
        screen.controller().applySettings({{"language", language.toStdString()}, {"companyName", "Main Street Gold"}});
        // A gold price and a weight of 10, then addComboItem, give the combination one line, so
        // the documents have an item.
        screen.controller().applyPrices({{"Gold", 2650.4}}, std::nullopt, std::nullopt);
        screen.controller().setFieldText(CalculatorField::CcWeight, "10");
        screen.controller().addComboItem();
        screen.resize(1280, 720);
        screen.show();
        // Waits, then saves the screen as invoice_<name>_<language>.png.
        const auto grabView = [&](const char* name) {
            QTest::qWait(50);
            ok &= saveView(screen, out + QStringLiteral("/invoice_%1_%2.png").arg(QString::fromLatin1(name), language));
        };
        // Clicks 8 pixels in from the button's left edge, at half its height. A missing button
        // marks the run as failed but does not stop it.
        const auto press = [&](const char* name) {
            if (auto* button = screen.findChild<QAbstractButton*>(QString::fromLatin1(name)))
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
            else
                ok = false;
        };
        press("cc-invoice");
        grabView("form");
        // The question when the shop's website cannot be reached, as the view asks it.
        if (auto* view = screen.findChild<InvoiceView*>()) {
            const std::string code = language.toStdString();
            // The view's failure signal is emitted directly with translated texts, so the question
            // shows without any shop being reached.
            Q_EMIT view->workflow().shopFailed(
                qtText(orlix::tr(code, "shopFailTitle")),
                qtText(orlix::tr(code, "shopFailMsg",
                                 {{"doc", orlix::tr(code, "docInvoice")},
                                  {"shop", "Sample Gold & Pawn"},
                                  {"error", "The shop could not be reached (Connection refused)."}})));
            grabView("shop_failed");
            if (DialogLayer* dialog = screen.openDialog())
                delete dialog; // unanswered: the form stays for the next pictures
        }
        press("invoice-purchase-order");
        press("invoice-collect");
        grabView("purchase_order");
        // The invoice view is closed so that the pawn ticket opens from the calculator.
        screen.controller().setViewOpen(CalculatorView::Invoice, false);
        press("cc-pawn-ticket");
        grabView("pawn");
        // Each field is filled only if found by its objectName; a missing field is skipped
        // silently.
        if (auto* name = screen.findChild<QLineEdit*>(QStringLiteral("invoice-name")))
            name->setText(QStringLiteral("Zoë Ægir"));
        if (auto* email = screen.findChild<QLineEdit*>(QStringLiteral("invoice-email")))
            email->setText(QStringLiteral("zoe@example.com"));
        if (auto* phone = screen.findChild<QLineEdit*>(QStringLiteral("invoice-phone")))
            phone->setText(QStringLiteral("555-0100"));
        if (auto* birth = screen.findChild<QLineEdit*>(QStringLiteral("invoice-birthdate")))
            birth->setText(QStringLiteral("01/02/1980"));
        if (auto* from = screen.findChild<QTextEdit*>(QStringLiteral("invoice-items-from")))
            from->setPlainText(QStringLiteral("Estate"));
        // Collect and then generate, in this order, lead to the signature step.
        press("invoice-collect");
        press("invoice-generate");
        if (auto* pad = screen.findChild<QWidget*>(QStringLiteral("signature-pad"))) {
            QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 140));
            for (int x = 60; x <= 320; x += 10)
                QTest::mouseMove(pad, QPoint(x, 120 + (x % 60 < 30 ? x % 30 : 30 - x % 30) * 2));
            QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(320, 140));
        }
        grabView("signature");
        SampleCamera camera;
        // The camera has to be on the platform before signature-done, which leads to the photo
        // step.
        platform.camera = &camera;
        press("signature-done");
        QTest::qWait(100); // the camera opens on the next turn
        grabView("camera");
        press("photo-take");
        QTest::qWait(100);
        grabView("photo");
        screen.controller().setViewOpen(CalculatorView::Invoice, false);
        // The platform's pointer is cleared before the local camera is destroyed at the end of
        // this pass.
        platform.camera = nullptr;
    }
    return ok;
}

// Old prices and a result whose inputs changed: the calculator with prices received 42
// minutes ago, a melt result whose weight was changed after Calculate, a combination line,
// then the question a document asks first; in each language asked for.
bool renderStale(const QString& out, const QStringList& languages, platform::Platform& platform,
                 const CalculatorServices& services)
{
    bool ok = true;
    for (const QString& language : languages) {
        QTemporaryDir store;
        CalculatorServices withStore = services;
        withStore.preferences = Preferences(store.filePath(QStringLiteral("Orlix.conf")));
        CalculatorScreen screen(platform, withStore);
        CalculatorController& controller = screen.controller();
        controller.applySettings({{"language", language.toStdString()}});
        // The received time is the system clock minus 42 × 60 = 2520 seconds, so the prices show
        // as 42 minutes old.
        controller.applyPrices({{"Gold", 2650.4}, {"Silver", 31.27}, {"Platinum", 948.1}, {"Palladium", 1012.55}},
                               std::nullopt, std::optional<std::string>("2026-12-15 08:48:00.000"),
                               services.clock.now().addSecs(-42 * 60));
        // Calculate runs at weight 2 and the weight then becomes 3, which leaves the shown result
        // out of date with its inputs.
        controller.setFieldText(CalculatorField::MvWeight, "2");
        controller.calcMeltValue();
        controller.setFieldText(CalculatorField::MvWeight, "3");
        controller.setFieldText(CalculatorField::CcWeight, "10");
        controller.addComboItem();
        // save resizes, shows, grabs and hides, so the screen is shown again below before the
        // document is opened.
        ok &= save(screen, out + QStringLiteral("/calculator_stale_%1.png").arg(language));
        screen.resize(1280, 720);
        screen.show();
        // Opening a document with old prices brings up the question as a dialog. It is deleted
        // unanswered after the picture.
        controller.openDocument(DocumentKind::invoice);
        QTest::qWait(50);
        ok &= saveView(screen, out + QStringLiteral("/refresh_first_%1.png").arg(language));
        if (DialogLayer* dialog = screen.openDialog())
            delete dialog;
        screen.hide();
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // An offscreen platform is used only when none is set, so the tool runs without a display
    // while an explicit choice still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir"),
                      QStringLiteral("screens")});
    parser.addOption({QStringLiteral("lang"), QStringLiteral("Language code, or all."), QStringLiteral("code"),
                      QStringLiteral("all")});
    // The optional sets below are rendered only when their option is given, in the order of the
    // checks at the end. Each one only adds to the exit code.
    parser.addOption({QStringLiteral("trends"), QStringLiteral("Also render the trends view in its states.")});
    parser.addOption({QStringLiteral("setup"),
                      QStringLiteral("Also render the setup view, scrolled to its top, middle and bottom.")});
    parser.addOption({QStringLiteral("invoice"), QStringLiteral("Also render the invoice view's steps.")});
    parser.addOption({QStringLiteral("views"),
                      QStringLiteral("Also render the math, query, trends and coin views and long combination "
                                     "lines, at 1280x720 and 1024x700, in each language.")});
    parser.addOption({QStringLiteral("stale"),
                      QStringLiteral("Also render old prices, an outdated result and the question before a "
                                     "document, in each language.")});
    parser.process(app);
    const QString out = parser.value(QStringLiteral("out"));
    QDir().mkpath(out);
    QStringList languages;
    for (const Language& language : orlix::languages())
        languages << QString::fromUtf8(language.code.data(), static_cast<qsizetype>(language.code.size()));
    if (parser.value(QStringLiteral("lang")) != QStringLiteral("all"))
        languages = {parser.value(QStringLiteral("lang"))};

    // The theme is applied before any widget is built, so every picture uses it.
    theme::apply(app);
    platform::Platform platform;
    // The services the application would hand the screen; nothing here asks a server.
    SystemClock clock;
    ApiLog apiLog(clock);
    NumismaticService numismatic(apiLog);
    const auto orlixApi = std::make_shared<const OrlixApi>();
    bool ok = true;
    {
        // The splash has its own scope, so it is destroyed before the calculator screens are made.
        SplashScreen splash(nullptr);
        ok &= save(splash, out + QStringLiteral("/splash.png"));
    }
    for (const QString& language : languages) {
        // A new screen for each language, so no state from one language carries into the next.
        CalculatorScreen screen(platform, {clock, apiLog, numismatic, orlixApi});
        screen.controller().applySettings({{"language", language.toStdString()}});
        ok &= save(screen, out + QStringLiteral("/calculator_%1.png").arg(language));
        // With prices, a converted value and the exit dialog open.
        screen.controller().applyPrices(
            {{"Gold", 2650.4}, {"Silver", 31.27}, {"Platinum", 948.1}, {"Palladium", 1012.55}}, std::nullopt,
            std::optional<std::string>("Dec 15, 2026 9:30 AM"));
        screen.controller().setFieldText(CalculatorField::UcValue, "31.1035");
        // The exit dialog is opened before the grab, so the second picture shows it over the
        // priced screen.
        screen.confirmExit();
        ok &= save(screen, out + QStringLiteral("/calculator_exit_%1.png").arg(language));
    }
    if (parser.isSet(QStringLiteral("trends")))
        ok &= renderTrends(out);
    if (parser.isSet(QStringLiteral("setup")))
        ok &= renderSetup(out, languages, platform, {clock, apiLog, numismatic, orlixApi});
    if (parser.isSet(QStringLiteral("invoice")))
        ok &= renderInvoice(out, languages, platform, {clock, apiLog, numismatic, orlixApi});
    if (parser.isSet(QStringLiteral("stale")))
        ok &= renderStale(out, languages, platform, {clock, apiLog, numismatic, orlixApi});
    if (parser.isSet(QStringLiteral("views")))
        ok &= renderViews(out, platform, {clock, apiLog, numismatic, orlixApi}, languages);
    // The exit code is 1 if any picture or set failed; every other picture was still written.
    return ok ? 0 : 1;
}
