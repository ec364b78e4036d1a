// The stack of views over a page: a view's layer is built when the controller opens it
// and deleted when it closes, layers lie in the views' order under the dialog, and the page
// takes no input while any layer is open.
#include "support/screen_services.h"
#include "support/wait.h"
#include "theme.h"
#include "widgets/view_layer.h"
#include "widgets/view_stack.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace orlix;
using namespace orlix::testing;

namespace {

class ViewStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theme::apply(*qApp);
        host.resize(800, 600);
        page = new QWidget(&host);
        page->setGeometry(host.rect());
        stack = new ViewStack(controller, &host, page);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // A builder that counts its calls and names its layer's view after the view.
    ViewStack::Builder builder(const char* name)
    {
        return [this, name]() -> QWidget* {
            ++built[name];
            auto* layer = new ViewLayer(&host, nullptr);
            auto* view = new QLabel(QString::fromLatin1(name), layer);
            view->setObjectName(QString::fromLatin1(name));
            layer->setView(view);
            return layer;
        };
    }

    ScreenServices services;
    CalculatorController controller {services.forScreen()};
    QWidget host;
    QWidget* page = nullptr;
    ViewStack* stack = nullptr; // lives as long as host
    std::map<std::string, int> built;
};

} // namespace

TEST_F(ViewStackTest, AViewIsBuiltWhenItOpensAndDeletedWhenItCloses)
{
    QSignalSpy registered(stack, &ViewStack::buildersChanged);
    stack->setBuilder(CalculatorView::Setup, builder("setup-view"));
    EXPECT_EQ(registered.count(), 1);
    EXPECT_TRUE(stack->hasBuilder(CalculatorView::Setup));
    EXPECT_FALSE(stack->hasBuilder(CalculatorView::Help));
    EXPECT_EQ(built["setup-view"], 0) << "nothing is built before the view opens";
    EXPECT_EQ(stack->layer(CalculatorView::Setup), nullptr);

    controller.setViewOpen(CalculatorView::Setup, true);
    QPointer<QWidget> layer = stack->layer(CalculatorView::Setup);
    ASSERT_TRUE(layer);
    EXPECT_EQ(built["setup-view"], 1);
    EXPECT_EQ(layer->parentWidget(), &host);
    EXPECT_EQ(layer->geometry(), host.rect());
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FALSE(page->isEnabled());

    // Other changes of the views leave the open layer as it is.
    controller.setViewOpen(CalculatorView::Help, true); // a view without a builder shows nothing
    EXPECT_EQ(stack->layer(CalculatorView::Help), nullptr);
    EXPECT_EQ(stack->layer(CalculatorView::Setup), layer.data());
    EXPECT_EQ(built["setup-view"], 1);

    controller.setViewOpen(CalculatorView::Setup, false);
    EXPECT_EQ(stack->layer(CalculatorView::Setup), nullptr);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EVENTUALLY(!layer);

    controller.setViewOpen(CalculatorView::Setup, true);
    EXPECT_EQ(built["setup-view"], 2) << "a view opened again is built anew";

    // A builder withdrawn takes its open layer with it.
    stack->setBuilder(CalculatorView::Setup, nullptr);
    EXPECT_FALSE(stack->hasBuilder(CalculatorView::Setup));
    EXPECT_EQ(stack->layer(CalculatorView::Setup), nullptr);
    EXPECT_TRUE(page->isEnabled());
}

TEST_F(ViewStackTest, LayersLieInTheViewsOrderUnderTheDialog)
{
    for (auto [view, name] :
         {std::pair {CalculatorView::Setup, "setup-view"}, std::pair {CalculatorView::Trends, "trends-view"},
          std::pair {CalculatorView::Query, "query-view"}})
        stack->setBuilder(view, builder(name));
    const auto onTop = [this] { return host.childAt(host.rect().center())->objectName(); };

    // Opened in the reverse order, drawn in the views' order.
    controller.setViewOpen(CalculatorView::Trends, true);
    controller.setViewOpen(CalculatorView::Setup, true);
    EXPECT_EQ(onTop(), QStringLiteral("trends-view"));
    const QObjectList children = host.children();
    EXPECT_LT(children.indexOf(stack->layer(CalculatorView::Setup)),
              children.indexOf(stack->layer(CalculatorView::Trends)));

    auto* dialog = new DialogLayer(&host, QStringLiteral("Title"), QStringLiteral("Message"),
                                   {{QStringLiteral("OK"), theme::blue, nullptr, QStringLiteral("ok")}}, 0, 0);
    stack->showDialog(dialog);
    EXPECT_EQ(stack->dialog(), dialog);
    controller.setViewOpen(CalculatorView::Query, true); // opened after the dialog, still under it
    EXPECT_TRUE(dialog->isAncestorOf(host.childAt(host.rect().center())));
    EXPECT_EQ(host.children().last(), dialog);

    dialog->press(0);
    EXPECT_EQ(stack->dialog(), nullptr);
    EXPECT_EVENTUALLY(onTop() == QStringLiteral("query-view"));
    EXPECT_FALSE(page->isEnabled()) << "views are still open";
    for (CalculatorView view : {CalculatorView::Query, CalculatorView::Trends, CalculatorView::Setup})
        controller.setViewOpen(view, false);
    EXPECT_TRUE(page->isEnabled());
}
