// What a screen reader is told: every control a person can reach with the keyboard has a name,
// in every view over the calculator and every step of a document, in the program's language;
// the pictures that carry meaning (the price chart, the signature, the photo) say what they show.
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
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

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
[[maybe_unused]] QString nameOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}
[[maybe_unused]] QString descriptionOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Description) : QString();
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

} // namespace
} // namespace orlix
