#pragma once
// The trends view: 360 days of daily prices for the base metals, fetched once per opening
// and then filtered locally by metal and range into summary boxes, a line chart and a
// table of recent prices. Its texts are fixed English texts; its amounts US dollars.

#include "base/clock.h"
#include "controllers/trends_controller.h"
#include "views/trends_chart.h"
#include "views/trends_parts.h"

#include <QFrame>

#include <array>
#include <functional>
#include <memory>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace orlix {

class TrendsView : public QFrame {
    Q_OBJECT
public:
    // Created shown: its controller fetches at once. onClose closes the view (the
    // calculator clears its flag, which removes the view).
    // clock gives the trends' today and outlives the view.
    TrendsView(std::shared_ptr<const OrlixApi> api, const Clock& clock, std::function<void()> onClose,
               QWidget* parent = nullptr);
    ~TrendsView() override;

    QSize sizeHint() const override { return {600, 700}; }

    // From hidden to shown: fetch; from shown to hidden: forget the records, back to 30 days.
    void setViewVisible(bool visible) { _trends.setVisible(visible); }
    bool viewVisible() const { return _trends.visible(); }

    // The state the view draws; presses go to it, and the view redraws when it changes.
    TrendsController& trends() { return _trends; }
    const TrendsController& trends() const { return _trends; }

private:
    // The parts, top to bottom, each created in its final parent.
    void buildHeader(QBoxLayout* column);
    void buildMetalTabs(QBoxLayout* column);
    void buildRangeChips(QBoxLayout* column);
    void buildBody(QBoxLayout* column);
    void buildLoadingBox(QWidget* body, QBoxLayout* bodyColumn);
    void buildErrorBox(QWidget* body, QBoxLayout* bodyColumn);
    void buildEmptyLabel(QWidget* body, QBoxLayout* bodyColumn);
    void buildContent(QWidget* body, QBoxLayout* bodyColumn);
    void buildStatBoxes(QBoxLayout* contentColumn);
    void buildDateRow(QBoxLayout* contentColumn);

    // Shows the state in the parts.
    void redraw();
    void showChoices();
    void showContent();
    void showStatBoxes();

    TrendsController _trends;
    std::function<void()> _onClose;

    std::array<QPushButton*, baseMetalCount> _tabs {};
    std::array<QPushButton*, trendsRanges.size()> _chips {};
    QScrollArea* _scroll = nullptr;
    QWidget* _loadingBox = nullptr;
    QProgressBar* _progress = nullptr;
    QWidget* _errorBox = nullptr;
    QLabel* _messageLabel = nullptr;
    QLabel* _emptyLabel = nullptr;
    QWidget* _content = nullptr;
    StatBox* _currentBox = nullptr;
    StatBox* _highBox = nullptr;
    StatBox* _lowBox = nullptr;
    StatBox* _changeBox = nullptr;
    DetailBand* _detailBand = nullptr;
    LineChart* _chart = nullptr;
    QLabel* _dateRange = nullptr;
    QLabel* _points = nullptr;
    RecentTable* _recent = nullptr;
};

} // namespace orlix
