#pragma once
// The one main screen: the window content over the calculator's controller. The controller
// owns the state and does the work; the screen composes the header, the scrolling column
// of cards (spot prices, melt value, combination, unit converter), the stack of views drawn
// over them and the dialogs. Each card shows what it holds of the state and hands what a person
// types, picks and presses to the controller.

#include "controllers/calculator_controller.h"
#include "platform/platform.h"
#include "widgets/view_layer.h"
#include "widgets/view_stack.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orlix {

class CombinationCard;
class MeltValueCard;
class SpotPricesCard;
class UnitConverterCard;

class CalculatorScreen : public QWidget {
    Q_OBJECT
public:
    // The views drawn over the screen, bottom to top.
    using View = CalculatorView;
    static constexpr int viewCount = calculatorViewCount;

    CalculatorScreen(platform::Platform& platform, CalculatorServices services, QWidget* parent = nullptr);
    ~CalculatorScreen() override;

    // The controller the screen shows; it lives as long as the screen.
    CalculatorController& controller() const { return *_controller; }
    const CalculatorState& state() const { return _controller->state(); }

    // Starts the start-up work; runs once, when the screen takes over from the splash.
    void initState();
    // Brings the header and the views in line with the state and tells the views that show
    // texts; each card follows the controller's changes of what it shows by itself.
    void build();

    QString uiText(std::string_view key) const { return _controller->uiText(key); }
    std::string currencySymbol() const { return _controller->currencySymbol(); }
    QString displayMoney(double usd) const { return _controller->displayMoney(usd); }

    void confirmExit();
    void showAlert(const QString& title, const QString& message);
    // Opens url in the desktop's browser; when none can be opened, an alert says so in the
    // user's language and shows the address to type in by hand.
    void openInBrowser(const QUrl& url);

    // The views over the screen: features register their view's builder here.
    ViewStack& viewStack() const { return *_viewStack; }
    bool isViewOpen(View view) const { return _controller->isViewOpen(view); }
    QWidget* viewLayer(View view) const { return _viewStack->layer(view); }
    // A view on the standard dimmed layer.
    QWidget* buildViewLayer(QWidget* view);

    // Shared makers of the in-screen views.
    QPushButton* dialogBtn(QWidget* parent, const QString& label, std::function<void()> action, const QColor& colour);
    enum class Keyboard { Text, Decimal, Email, Phone };
    QLineEdit* viewInput(QLineEdit* field, const QString& hint, Keyboard keyboard = Keyboard::Text);
    QLabel* viewLabel(QWidget* parent, const QString& caption);

    platform::Platform& platform() const { return _platform; }
    const Clock& clock() const { return _controller->clock(); }
    ApiLog& apiLog() const { return _controller->apiLog(); }
    // The open dialog (alert or exit confirmation), if any.
    DialogLayer* openDialog() const { return _viewStack->dialog(); }

Q_SIGNALS:
    // After every redraw: views that show state follow it.
    void redrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab and Shift+Tab walk the page, or the view or dialog on top, in reading order.
    bool focusNextPrevChild(bool next) override;

private:
    void buildAppHeader();
    QPushButton* headerBtn(QWidget* parent, const QString& label, std::function<void()> action);
    void syncHeader();
    QLineEdit* fieldFor(CalculatorField field) const;
    void bindField(QLineEdit* edit, CalculatorField field);

    // A small form over the screen (the query, a hand-valued item): a card on a layer that a
    // tap outside closes, with its title, the rows fill adds under it and two buttons, the
    // green one doing action and the grey one closing the view. A part named "query-..."
    // for name "query": the layer, card and title, and each button after its text's key.
    struct FormView {
        View view;
        const char* name;
        const char* titleKey;
        int spacing; // between the card's rows
        std::function<void(QFrame* card, QVBoxLayout* column)> fill;
        const char* actionKey;
        std::function<void()> action;
        const char* closeKey;
    };
    TapOutsideLayer* buildFormView(const FormView& form);

    // The math and query views (calculator_screen_melt.cpp).
    void wireMeltViews();
    QWidget* buildQueryView();
    // The view of a hand-valued item (calculator_screen_combo.cpp).
    QWidget* buildOtherView();
    // Trends view (calculator_screen_prices.cpp).
    void wirePrices();
    // Setup view (calculator_screen_setup.cpp).
    void wireSetup();
    // Help view (calculator_screen_help.cpp).
    void wireHelp();
    // Invoice view (calculator_screen_invoice.cpp).
    void wireInvoice();
    // The journal's documents view (calculator_screen_documents.cpp).
    void wireDocuments();
    // The update banner under the header (calculator_screen_updates.cpp).
    void wireUpdateBanner();
    // Coin picker (calculator_screen_coins.cpp).
    void wireNumismatics();
    QWidget* buildNumCoinView();
    // The counter scale: F2 and the waiting dialog (calculator_screen_scale.cpp).
    void wireScale();

    platform::Platform& _platform;
    CalculatorController* _controller;

    // The fields of the views whose texts the controller holds; they are lent to the
    // view's layer while it is open.
    QLineEdit* _numSearchCtrl;
    QLineEdit* _otherNameCtrl;
    QLineEdit* _otherPurityCtrl;
    QLineEdit* _otherValueCtrl;
    QLineEdit* _queryOfferCtrl;

    QWidget* _page = nullptr;
    ViewStack* _viewStack = nullptr;
    QScrollArea* _scroll = nullptr;
    QPushButton* _setupButton = nullptr;
    QPushButton* _helpButton = nullptr;
    QPushButton* _documentsButton = nullptr;
    QPushButton* _exitButton = nullptr;
    SpotPricesCard* _spotPrices = nullptr;
    MeltValueCard* _meltValue = nullptr;
    CombinationCard* _combination = nullptr;
    UnitConverterCard* _converter = nullptr;
    std::optional<std::string> _shownNumSearch; // the search the open picker's list was built for
    QPointer<DialogLayer> _scaleWait;           // shown while the scale settles
};

} // namespace orlix
