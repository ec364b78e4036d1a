// What a screen reader is told: every control a person can reach with the keyboard has a name,
// in every view over the calculator and every step of a document, in the program's language;
// the pictures that carry meaning (the price chart, the signature, the photo) say what they show.
#include "base/i18n.h"
#include "invoices/recording_platform.h"
#include "screens/calculator_screen.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui/ui_support.h"
#include "views/invoice_view.h"
#include "views/trends_chart.h"
#include "views/trends_view.h"
#include "widgets/camera_preview.h"
#include "widgets/signature_pad.h"

#include <QAccessible>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

namespace orlix {
namespace {

using namespace orlix::testing;

QString describe(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName();
}

// A name a screen reader can say: a letter or a digit at least ("?", "✕" or "+" say nothing).
bool readable(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Walks the accessible tree under iface and lists every visible control that takes the keyboard
// but tells a screen reader no readable name, as its class and object name.
void collectNameless(QAccessibleInterface* iface, QStringList& nameless, int depth = 0)
{
    if (!iface || depth > 60)
        return;
    const QAccessible::State state = iface->state();
    if (state.focusable && !state.invisible && !readable(iface->text(QAccessible::Name))) {
        const QObject* object = iface->object();
        nameless << (object ? describe(object) : QStringLiteral("item of ") + describe(iface->parent()->object()));
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectNameless(iface->child(i), nameless, depth + 1);
}

// The accessible name of widget, as a screen reader reads it.
QString nameOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}
QString descriptionOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Description) : QString();
}

QString text(const char* language, const char* key, const TextArgs& args = {})
{
    return QString::fromStdString(tr(language, key, args));
}

QImage filled(QSize size, Qt::GlobalColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void sign(SignaturePad* pad)
{
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 100));
    for (int x = 40; x < 300; x += 20)
        QTest::mouseMove(pad, QPoint(x, 100 + (x % 40)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(300, 100));
}

class AccessibilityTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        platform.printPreview = &preview;
        platform.launcher = &launcher;
        platform.share = &share;
        platform.fileChooser = &chooser;
        platform.camera = &camera;
        camera.attached = {{QStringLiteral("usb-rear"), QStringLiteral("Document camera"), true}};
        camera.still = filled({400, 300}, Qt::blue);
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        addGoldLine();
        ASSERT_NO_FATAL_FAILURE(showScreen());
    }

    // Every nameless control on the window now, under the heading where.
    void expectAllNamed(const char* where)
    {
        QTest::qWait(0); // layouts and shown states settle
        QStringList nameless;
        collectNameless(QAccessible::queryAccessibleInterface(&window), nameless);
        EXPECT_TRUE(nameless.isEmpty()) << where << ": no name for "
                                        << nameless.join(QStringLiteral(", ")).toStdString();
    }

    static void press(QWidget* view, const char* name)
    {
        QTest::mouseClick(find<QPushButton>(view, name), Qt::LeftButton);
    }

    // From the combination's Invoice button through the form to the signature step.
    InvoiceView* toSignatureStep()
    {
        QTest::mouseClick(find<QPushButton>(screen, "cc-invoice"), Qt::LeftButton);
        auto* view = screen->findChild<InvoiceView*>();
        if (!view || !ORLIX_WAIT_FOR(view->isVisible(), 5000))
            return nullptr;
        expectAllNamed("invoice form");
        for (const auto& [name, text] : {std::pair {"invoice-name", "Zoë Ægir"},
                                         {"invoice-email", "zoe@example.com"},
                                         {"invoice-phone", "(555) 555-0100"}}) {
            auto* line = find<QLineEdit>(view, name);
            if (!line)
                return nullptr;
            line->setText(QString::fromUtf8(text));
        }
        auto* collect = find<QCheckBox>(view, "invoice-collect");
        QTest::mouseClick(collect, Qt::LeftButton, {}, QPoint(8, collect->height() / 2));
        press(view, "invoice-generate");
        return view->step() == InvoiceView::Step::Signature ? view : nullptr;
    }

    RecordingPreview preview;
    RecordingLauncher launcher;
    RecordingShare share;
    RecordingChooser chooser;
    RecordingCamera camera;
};

TEST_F(AccessibilityTest, EveryControlOfEveryViewHasAName)
{
    // Each metal choice shows its own item rows in both valuing cards.
    for (const std::string& choice : metalChoices()) {
        SCOPED_TRACE(choice);
        controller().setMetal(ItemSection::Melt, choice);
        controller().setMetal(ItemSection::Combo, choice);
        expectAllNamed(choice.c_str());
    }
    const auto flag = [](CalculatorView view) {
        return [view](CalculatorController& c) { c.setViewOpen(view, true); };
    };
    const struct {
        const char* name;
        CalculatorView view;
        std::function<void(CalculatorController&)> open;
    } views[] = {
        {"setup", CalculatorView::Setup, flag(CalculatorView::Setup)},
        {"help", CalculatorView::Help, flag(CalculatorView::Help)},
        {"math", CalculatorView::Math, flag(CalculatorView::Math)},
        {"trends", CalculatorView::Trends, flag(CalculatorView::Trends)},
        {"query", CalculatorView::Query, [](CalculatorController& c) { c.openQuery(); }},
        {"other item", CalculatorView::Other, flag(CalculatorView::Other)},
        {"coin picker", CalculatorView::CoinPicker,
         [](CalculatorController& c) {
             c.setMetal(ItemSection::Melt, "Gold - Numismatic");
             c.openNumPicker(ItemSection::Melt);
         }},
    };
    services.numismatic.load(); // the shipped catalogue: the coin picker opens once it is in
    ASSERT_EVENTUALLY(services.numismatic.loaded);
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        v.open(controller());
        ASSERT_EVENTUALLY(screen->viewLayer(v.view) != nullptr);
        expectAllNamed(v.name);
        controller().setViewOpen(v.view, false);
        ASSERT_EVENTUALLY(screen->viewLayer(v.view) == nullptr);
    }
    screen->showAlert(QStringLiteral("Error"), QStringLiteral("Something went wrong."));
    expectAllNamed("alert");
    screen->openDialog()->press(0);

    InvoiceView* view = toSignatureStep();
    ASSERT_NE(view, nullptr);
    expectAllNamed("signature step");
    sign(find<SignaturePad>(view, "signature-pad"));
    press(view, "signature-done");
    ASSERT_EQ(view->step(), InvoiceView::Step::Photo);
    ASSERT_EVENTUALLY(camera.session != nullptr);
    camera.session->show(filled({640, 480}, Qt::red));
    expectAllNamed("photo step, live picture");
    press(view, "photo-take");
    ASSERT_EVENTUALLY(find<QWidget>(view, "photo-accept")->isVisible());
    expectAllNamed("photo step, picture taken");

    screen->confirmExit();
    expectAllNamed("exit question");
    screen->openDialog()->press(0);
}

// A change of language renames what is on the screen and what the open setup view shows, as it
// does their visible texts.
TEST_F(AccessibilityTest, NamesFollowTheLanguage)
{
    for (const Language& language : languages()) {
        const std::string code(language.code);
        SCOPED_TRACE(code);
        controller().applySettings({{"language", code}});
        EXPECT_EQ(nameOf(find(screen, "header-help")), text(code.c_str(), "a11yHelp"));
        EXPECT_EQ(nameOf(find(screen, "header-exit")), text(code.c_str(), "exitTitle"));
        EXPECT_EQ(nameOf(find(screen, "cc-add")), text(code.c_str(), "a11yAddLine"));
        EXPECT_EQ(nameOf(find(screen, "cc-lines")), text(code.c_str(), "a11yComboLines"));
    }
    EXPECT_EQ(nameOf(find(screen, "header-help")), QStringLiteral("Hilfe")) << "the last language is German";

    // The setup view's language chips switch its own texts at once, names too.
    controller().setViewOpen(CalculatorView::Setup, true);
    ASSERT_EVENTUALLY(screen->viewLayer(CalculatorView::Setup) != nullptr);
    QWidget* setup = screen->viewLayer(CalculatorView::Setup);
    for (const char* code : {"de", "en", "fr"}) {
        SCOPED_TRACE(code);
        QTest::mouseClick(find<QPushButton>(setup, (std::string("setup-language-") + code).c_str()), Qt::LeftButton);
        EXPECT_EQ(nameOf(find(setup, "setup-company")), text(code, "setupCompanyName"));
        EXPECT_EQ(nameOf(find(setup, "setup-save-B")), text(code, "a11ySaveTemplate", {{"L", "B"}}));
        EXPECT_EQ(nameOf(find(setup, "setup-load-C")), text(code, "a11yLoadTemplate", {{"L", "C"}}));
        EXPECT_EQ(nameOf(find(setup, "setup-shop-code")), text(code, "setupShopCode"));
        EXPECT_EQ(nameOf(find(setup, "setup-gdf-14k")), text(code, "setupGoldLabel", {{"L", "14k"}}));
    }
}

// In German, the pictures say what they show: the price chart its metal, range and prices, the
// signature pad whether it holds a signature, the camera and the photo whether a picture is there.
TEST_F(AccessibilityTest, ThePicturesSayWhatTheyShow)
{
    const char* de = "de";
    controller().applySettings({{"language", de}});

    controller().setViewOpen(CalculatorView::Trends, true);
    ASSERT_EVENTUALLY(screen->findChild<TrendsView*>() != nullptr);
    auto* trends = screen->findChild<TrendsView*>();
    trends->setViewVisible(false); // drops the fetch: the records come from here
    const QDate today = services.clock.now().date();
    AnswerJson records = AnswerJson::array();
    for (const auto& [daysAgo, gold, silver] : {std::tuple {3, 2000.0, 25.0}, {2, 2150.5, 24.0}, {1, 2100.0, 26.5}}) {
        records.push_back({{"date", today.addDays(-daysAgo).toString(Qt::ISODate).toStdString()},
                           {"gold", gold},
                           {"silver", silver},
                           {"platinum", 900.0},
                           {"palladium", 1000.0}});
    }
    trends->trends().takeAnswer(TrendsReply {200, AnswerJson {{"status", "ok"}, {"records", records}}});
    auto* chart = find<LineChart>(trends, "trends-chart");
    ASSERT_NE(chart, nullptr);
    ASSERT_EVENTUALLY(chart->isVisible());
    EXPECT_EQ(nameOf(chart), text(de, "a11yTrendsChart"));
    const struct {
        const char* tab; // pressed first; null: as opened
        TextArgs args;
    } charts[] = {
        {nullptr,
         {{"metal", "Gold"},
          {"days", "30"},
          {"from", "$2000.00"},
          {"to", "$2100.00"},
          {"low", "$2000.00"},
          {"high", "$2150.50"}}},
        {"trends-tab-silver",
         {{"metal", "Silver"},
          {"days", "30"},
          {"from", "$25.00"},
          {"to", "$26.50"},
          {"low", "$24.00"},
          {"high", "$26.50"}}},
    };
    for (const auto& c : charts) {
        if (c.tab)
            QTest::mouseClick(find<QPushButton>(trends, c.tab), Qt::LeftButton);
        EXPECT_EQ(descriptionOf(chart), text(de, "a11yTrendsChartDesc", c.args));
    }
    EXPECT_EQ(nameOf(find(trends, "trends-range-90")), text(de, "a11yRangeDays", {{"days", "90"}}));
    controller().setViewOpen(CalculatorView::Trends, false);
    ASSERT_EVENTUALLY(screen->viewLayer(CalculatorView::Trends) == nullptr);

    InvoiceView* view = toSignatureStep();
    ASSERT_NE(view, nullptr);
    auto* pad = find<SignaturePad>(view, "signature-pad");
    EXPECT_EQ(nameOf(pad), text(de, "a11ySignaturePad"));
    EXPECT_EQ(descriptionOf(pad), text(de, "a11ySignatureEmpty"));
    sign(pad);
    EXPECT_EQ(descriptionOf(pad), text(de, "a11ySignatureSigned"));
    press(view, "signature-clear");
    EXPECT_EQ(descriptionOf(pad), text(de, "a11ySignatureEmpty"));
    sign(pad);
    press(view, "signature-done");
    ASSERT_EQ(view->step(), InvoiceView::Step::Photo);

    ASSERT_EVENTUALLY(camera.session != nullptr);
    auto* live = find<CameraPreview>(view, "photo-live");
    EXPECT_EQ(nameOf(live), text(de, "a11yCameraPicture"));
    EXPECT_EQ(descriptionOf(live), text(de, "a11yCameraWaiting"));
    camera.session->show(filled({640, 480}, Qt::red));
    EXPECT_EQ(descriptionOf(live), text(de, "a11yCameraShowing"));
    press(view, "photo-take");
    ASSERT_EVENTUALLY(find<QWidget>(view, "photo-accept")->isVisible());
    auto* photo = find<QLabel>(view, "photo-picture");
    EXPECT_EQ(nameOf(photo), text(de, "a11yPhotoId"));
    EXPECT_EQ(descriptionOf(photo), text(de, "a11yPhotoTaken"));
    press(view, "photo-retake");
    ASSERT_EVENTUALLY(camera.session != nullptr);
    EXPECT_EQ(descriptionOf(photo), text(de, "a11yPhotoNone"));
    EXPECT_EQ(descriptionOf(live), text(de, "a11yCameraWaiting"));
}

} // namespace
} // namespace orlix
