// The question asked when the shop website cannot keep a document: its three answers are
// read whole in every language, at the desktop's usual scales; short answers stay side by
// side as in every other dialog.
#include "base/i18n.h"
#include "theme.h"
#include "widgets/view_layer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace orlix {
namespace {

// Builds the dialog in one language: the title and the three answers come from their keys, and the
// message gets its doc, shop and error filled in. Each button carries the object name the test
// finds it by.
DialogLayer* shopFailed(QWidget* host, const std::string& language)
{
    const auto text = [&language](const char* key) { return QString::fromStdString(tr(language, key)); };
    return new DialogLayer(
        host, text("shopFailTitle"),
        QString::fromStdString(
            tr(language, "shopFailMsg", {{"doc", "invoice"}, {"shop", "Sample Gold & Pawn"}, {"error", "x"}})),
        {{text("shopRetry"), theme::blue, {}, QStringLiteral("shop-retry")},
         {text("shopUseEmail"), theme::grey, {}, QStringLiteral("shop-email")},
         {text("shopKeep"), theme::grey, {}, QStringLiteral("shop-keep")}},
        -1, -1);
}

TEST(ShopFailedDialog, EveryAnswerIsReadWholeInEveryLanguage)
{
    theme::apply(*qApp);
    // Each language the program offers, each on a fresh 1024 by 700 host.
    for (const Language& each : languages()) {
        const std::string language(each.code);
        SCOPED_TRACE(language);
        QWidget host;
        host.resize(1024, 700);
        DialogLayer* dialog = shopFailed(&host, language);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        for (const char* name : {"shop-retry", "shop-email", "shop-keep"}) {
            auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            // The label's width on one line in the button's own font. The room inside the button
            // must be at least this, or the answer is cut off.
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            EXPECT_GE(button->contentsRect().width(), needed) << name << ": " << button->text().toStdString();
        }
    }
}

TEST(ShopFailedDialog, ShortAnswersStaySideBySide)
{
    theme::apply(*qApp);
    QWidget host;
    host.resize(1024, 700);
    auto* dialog = new DialogLayer(&host, QStringLiteral("Exit"), QStringLiteral("Leave Orlix?"),
                                   {{QStringLiteral("Stay"), theme::grey, {}, QStringLiteral("a")},
                                    {QStringLiteral("Exit"), theme::red, {}, QStringLiteral("b")}},
                                   0, 0);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The same top edge with the first button to the left, so the two answers share one line in
    // the order given.
    EXPECT_EQ(dialog->button(0)->y(), dialog->button(1)->y());
    EXPECT_LT(dialog->button(0)->x(), dialog->button(1)->x());
}

} // namespace
} // namespace orlix
