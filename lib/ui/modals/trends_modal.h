#pragma once
// The trends view: 360 days of daily prices for the base metals, fetched once per opening
// and then filtered locally by metal and range into summary boxes, a line chart and a
// table of recent prices. Its texts are fixed English texts; its amounts US dollars.

#include "clock.h"
#include "modals/trends_chart.h"
#include "modals/trends_parts.h"
#include "models/trend_stats.h"
#include "services/orlix_api.h"

#include <QColor>
#include <QFrame>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace orlix {

inline constexpr std::array<int, 5> trendsRanges = {7, 30, 90, 180, 360};

class TrendsModal : public QFrame {
    Q_OBJECT
public:
    // Created shown: it fetches at once. onClose closes the view (the calculator clears
    // its flag, which removes the view).
    // clock gives the trends' today and outlives the view.
    TrendsModal(std::shared_ptr<const OrlixApi> api, const Clock& clock, std::function<void()> onClose,
                QWidget* parent = nullptr);
    ~TrendsModal() override;

    QSize sizeHint() const override { return {600, 700}; }

    // From hidden to shown: fetch; from shown to hidden: forget the records, back to 30 days.
    void setViewVisible(bool visible);
    bool viewVisible() const { return _visible; }

    // ---- State -------------------------------------------------------------------
    struct Detail {
        std::string label;
        double price;
        std::string date;
    };
    BaseMetal _metal = BaseMetal::Gold;
    int _days = 30;
    std::vector<Json> _records;
    bool _loading = false;
    std::optional<std::string> _message;
    std::optional<Detail> _detail;

    void setState(const std::function<void()>& change);
    void build();
    // Loads the records; also the action of "Retry".
    void fetchTrends();
    // Takes the outcome of a fetch into the state.
    void onTrends(const Outcome<TrendsReply>& outcome);
    // The statistics of the last redraw.
    const TrendsStats& stats() const { return _stats; }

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
    void showChoices();
    void showContent();
    void showStatBoxes();
    void openDetail(const char* which);

    std::shared_ptr<const OrlixApi> _api;
    const Clock& _clock;
    std::function<void()> _onClose;
    bool _visible = true;
    int _fetchGeneration = 0; // only the answer to the latest fetch is taken
    TrendsStats _stats;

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
