#pragma once
// The spot prices: the base metals' prices in the display currency, when they were last
// updated and how long ago (marked once they count as old), the refresh button and, in the title bar, the button that
// opens the trends view. The card follows the controller's prices and settings.

#include "controllers/calculator_controller.h"
#include "widgets/section_widget.h"

#include <vector>

class QLabel;
class QPushButton;

namespace orlix {

class SpotPricesCard : public SectionWidget {
    Q_OBJECT
public:
    SpotPricesCard(CalculatorController& controller, QWidget* parent);

    // The trends button works only while the trends view can be built.
    void setTrendsAvailable(bool available);

    // Brings every text in line with the prices and the language.
    void sync();

private:
    CalculatorController& _controller;
    std::vector<QLabel*> _cells;
    QLabel* _lastUpdated;
    QLabel* _age; // how long ago, or that the prices are old; hidden while not known
    QPushButton* _refresh;
    bool _refreshing = false; // a refresh is on its way
    QPushButton* _trends;
};

} // namespace orlix
