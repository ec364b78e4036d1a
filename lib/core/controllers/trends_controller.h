#pragma once
// The trends view's state and decisions, without widgets: which metal and range are
// chosen, whether the price history is loading, loaded or failed (and why), the high or
// low whose date is shown, and when to fetch. TrendsState holds the decisions as plain
// operations; TrendsController fetches for it and says when it changed, and the view
// draws what it is told and forwards presses to it.

#include "base/base_metal.h"
#include "base/clock.h"
#include "models/trend_stats.h"
#include "services/orlix_api.h"

#include <QObject>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orlix {

// The ranges offered, in days; a view opens on trendsDefaultDays.
inline constexpr std::array<int, 5> trendsRanges = {7, 30, 90, 180, 360};
inline constexpr int trendsDefaultDays = 30;

// What the body of the view shows: exactly one of these.
enum class TrendsShows { Loading, Failed, Empty, Content };
enum class TrendsExtreme { High, Low };

// The card of a high or low: "30 d High", its price and the date it was recorded.
struct TrendsDetail {
    std::string label;
    double price = 0;
    std::string date;
    bool operator==(const TrendsDetail&) const = default;
};

class TrendsState {
public:
    BaseMetal metal() const { return _metal; }
    int days() const { return _days; }
    bool loading() const { return _loading; }
    const std::optional<std::string>& message() const { return _message; } // set when failed
    const std::vector<AnswerJson>& records() const { return _records; }
    const std::optional<TrendsDetail>& detail() const { return _detail; }

    void chooseMetal(BaseMetal metal) { _metal = metal; }
    // Throws std::invalid_argument for a count that is none of trendsRanges.
    void chooseDays(int days);

    // A fetch starts: loading, without records or message. Returns its ticket.
    int startFetch();
    // Only the answer to the latest fetch is taken.
    bool isLatest(int ticket) const { return ticket == _fetches; }
    // The records of the answer, or the message that says why there are none.
    void takeAnswer(const Outcome<TrendsReply>& outcome);
    // The view is hidden: the records and any message go, the range returns to the
    // default, and the answer of a fetch under way is of no use any more.
    void forget();

    // Opens the card of the high or low of stats; false (and nothing changes) when that
    // extreme has no date.
    bool openDetail(TrendsExtreme which, const TrendsStats& stats);
    void closeDetail() { _detail.reset(); }

    // The statistics of the chosen metal and range, with today taken from now.
    TrendsStats stats(const QDateTime& now) const;
    TrendsShows shows(const TrendsStats& stats) const;

private:
    BaseMetal _metal = BaseMetal::Gold;
    int _days = trendsDefaultDays;
    std::vector<AnswerJson> _records;
    bool _loading = false;
    std::optional<std::string> _message;
    std::optional<TrendsDetail> _detail;
    int _fetches = 0;
};

class TrendsController : public QObject {
    Q_OBJECT
public:
    // Starts shown, and so fetches at once. clock gives the trends' today and outlives
    // the controller; the controller is the context of its requests, so destroying it
    // abandons a fetch under way.
    TrendsController(std::shared_ptr<const OrlixApi> api, const Clock& clock, QObject* parent = nullptr);
    ~TrendsController() override;

    const TrendsState& state() const { return _state; }
    // The statistics of the state as it was last changed, at the clock's time then.
    const TrendsStats& stats() const { return _stats; }
    TrendsShows shows() const { return _state.shows(_stats); }

    bool visible() const { return _visible; }
    // From hidden to shown: fetch; from shown to hidden: forget the records.
    void setVisible(bool visible);
    // Loads the records; also the action of "Retry".
    void fetch();
    // Takes an answer as if it were the latest fetch's.
    void takeAnswer(const Outcome<TrendsReply>& outcome);
    void chooseMetal(BaseMetal metal);
    void chooseDays(int days);
    void openDetail(TrendsExtreme which);
    void closeDetail();

Q_SIGNALS:
    // After every operation but an opening of a detail without a date.
    void changed();

private:
    void update();

    std::shared_ptr<const OrlixApi> _api;
    const Clock& _clock;
    TrendsState _state;
    TrendsStats _stats;
    bool _visible = true;
};

} // namespace orlix
