#pragma once
// The one main screen: the window content over the calculator's controller. The controller
// owns the state and does the work; the screen shows the state in its sections and hands
// what a person types, picks and presses to the controller. Views of the screen are
// layers drawn over it, open while the controller says so.

#include "calculator_controller.h"
#include "platform/platform.h"
#include "widgets/combo_lines_model.h"
#include "widgets/overlay_layer.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QScrollArea;

namespace orlix {

class PickerWidget;
class SectionWidget;

class CalculatorScreen : public QWidget {
    Q_OBJECT
public:
    // The views drawn over the screen, bottom to top.
    using View = CalculatorView;
    static constexpr int viewCount = calculatorViewCount;
    // Builds a view's layer when it opens; the layer is deleted when it closes.
    using ViewBuilder = std::function<QWidget*(CalculatorScreen& screen)>;

    CalculatorScreen(platform::Platform& platform, CalculatorServices services, QWidget* parent = nullptr);
    ~CalculatorScreen() override;

    // The controller the screen shows; it lives as long as the screen.
    CalculatorController& controller() const { return *_controller; }
    const CalculatorState& state() const { return _controller->state(); }

    // Starts the start-up work; runs once, when the screen takes over from the splash.
    void initState();
    // Brings every widget in line with the state; after that, each change of the
    // controller's redraws only what it touches.
    void build();

    QString uiText(std::string_view key) const { return _controller->uiText(key); }
    std::string currencySymbol() const { return _controller->currencySymbol(); }
    QString displayMoney(double usd) const { return _controller->displayMoney(usd); }

    void confirmExit();
    void showAlert(const QString& title, const QString& message);

    // Places of the sections that other modules build.
    QVBoxLayout* meltValuePlace() const { return _meltValuePlace; }
    QVBoxLayout* combinationPlace() const { return _combinationPlace; }

    void setViewBuilder(View view, ViewBuilder builder);
    bool isViewOpen(View view) const { return _controller->isViewOpen(view); }
    QWidget* viewLayer(View view) const;
    // A view on the standard dimmed layer.
    QWidget* buildOverlay(QWidget* view);

    // Shared makers of the sections and in-screen views.
    QPushButton* smBtn(const QString& label, std::function<void()> action, std::optional<QColor> colour = {});
    QPushButton* dialogBtn(const QString& label, std::function<void()> action, const QColor& colour);
    enum class Keyboard { Text, Decimal, Email, Phone };
    QLineEdit* modalInput(QLineEdit* field, const QString& hint, Keyboard keyboard = Keyboard::Text);
    QLabel* modalLabel(const QString& caption);

    platform::Platform& platform() const { return _platform; }
    const Clock& clock() const { return _controller->clock(); }
    ApiLog& apiLog() const { return _controller->apiLog(); }
    // The open modal dialog (alert or exit confirmation), if any.
    DialogLayer* openDialog() const { return _dialog; }

Q_SIGNALS:
    // After every redraw: views that show state follow it.
    void redrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct MeltSection;
    struct ComboSection;

    QWidget* buildAppHeader();
    QPushButton* headerBtn(const QString& label, std::function<void()> action);
    SectionWidget* buildSpotPricesSection();
    SectionWidget* buildUnitConverterSection();
    void syncOverlays();
    void syncHeader();
    void syncSpotPrices();
    void syncConverter();
    void showDialog(DialogLayer* dialog);
    QLineEdit* fieldFor(CalculatorField field) const;
    void bindField(QLineEdit* edit, CalculatorField field);

    // Melt value and query (calculator_screen_melt.cpp).
    void buildMeltValueSection();
    void syncMeltValueSection();
    QWidget* buildQueryModal();
    // Combination list (calculator_screen_combo.cpp).
    void buildCombinationSection();
    // Headings, every line and the footer, in the language and currency in force.
    void syncCombinationSection();
    // What follows the number of lines and their sum: the empty note, the list's height, the total.
    void syncComboFooter();
    // One line added or removed: one row of the list, the others keep their texts.
    void insertComboLine(int index);
    void removeComboLine(int index);
    ComboLinesModel::Line comboLineTexts(const ComboItem& item) const;
    QWidget* buildOtherModal();
    // Trends view (calculator_screen_prices.cpp).
    void wirePrices();
    // Coin picker (calculator_screen_coins.cpp).
    void wireNumismatics();
    QWidget* buildNumCoinModal();

    platform::Platform& _platform;
    CalculatorController* _controller;
    std::array<ViewBuilder, viewCount> _viewBuilders;
    std::array<QPointer<QWidget>, viewCount> _viewLayers;
    QPointer<DialogLayer> _dialog;

    // The fields whose texts the controller holds; those of the views are lent to the
    // view's layer while it is open.
    QLineEdit* _numSearchCtrl;
    QLineEdit* _otherNameCtrl;
    QLineEdit* _otherPurityCtrl;
    QLineEdit* _otherValueCtrl;
    QLineEdit* _queryOfferCtrl;
    QLineEdit* _ucValueCtrl;

    QWidget* _page = nullptr;
    QScrollArea* _scroll = nullptr;
    QPushButton* _setupButton = nullptr;
    QPushButton* _helpButton = nullptr;
    QPushButton* _exitButton = nullptr;
    SectionWidget* _spotSection = nullptr;
    QPushButton* _trendsButton = nullptr;
    std::vector<QLabel*> _spotCells;
    QLabel* _lastUpdatedLabel = nullptr;
    QPushButton* _refreshButton = nullptr;
    QVBoxLayout* _meltValuePlace = nullptr;
    QVBoxLayout* _combinationPlace = nullptr;
    SectionWidget* _converterSection = nullptr;
    QLabel* _ucValueCaption = nullptr;
    PickerWidget* _ucFromPicker = nullptr;
    PickerWidget* _ucToPicker = nullptr;
    QLabel* _ucResultLabel = nullptr;
    std::unique_ptr<MeltSection> _melt;
    std::unique_ptr<ComboSection> _combo;
    std::optional<std::string> _shownNumSearch; // the search the open picker's list was built for
};

} // namespace orlix
