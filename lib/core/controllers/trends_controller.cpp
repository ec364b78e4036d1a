/*
 * Turns a price-trend answer into records or a message for the view, and keeps the trends state's
 * rules. Each fetch takes a new ticket from a counter, and only the answer carrying the latest
 * ticket is taken. Hiding the view also advances the counter, so an answer still on its way is
 * dropped. The controller pairs every state operation with update, which recomputes the statistics
 * at the clock's time and emits changed.
 */
#include "controllers/trends_controller.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace orlix {

namespace {

// The records of an answer, or why it holds none in the words the view shows.
std::variant<std::vector<AnswerJson>, std::string> readTrendsAnswer(const Outcome<TrendsReply>& outcome)
{
    // Transport failures come first: an Offline failure gets wrapped in advice to retry, and any
    // other kind passes its own text through.
    if (const auto* failure = std::get_if<FeedError>(&outcome)) {
        // Nothing reached the server: say so in plain words, with the system's reason after.
        if (failure->kind() == FeedError::Kind::Offline)
            return "Could not reach the price server (" + std::string(failure->what()) +
                "). Check the connection, then press Retry.";
        return std::string(failure->what());
    }
    const TrendsReply& reply = std::get<TrendsReply>(outcome);
    // Any status but 200, for example 503, gives "HTTP 503" without reading the body.
    if (reply.status != 200)
        return "HTTP " + std::to_string(reply.status);
    const auto status = reply.answer.find("status");
    // The body must hold "status" as the string "ok". Otherwise its "message" is shown, or "Server
    // error" when that is absent or null.
    if (status == reply.answer.end() || !status->is_string() || status->get<std::string>() != "ok") {
        const auto text = reply.answer.find("message");
        return text == reply.answer.end() || text->is_null() ? std::string("Server error") : jsonText(*text);
    }
    // A FeedError from malformed records becomes a message, so a bad body leaves the view Failed
    // rather than throwing out of takeAnswer.
    try {
        return readTrendRecords(reply.answer);
    } catch (const FeedError& error) {
        return std::string(error.what());
    }
}

} // namespace

// ---- State ---------------------------------------------------------------------------

void TrendsState::chooseDays(int days)
{
    // On a rejected count the exception leaves _days unchanged.
    if (std::find(trendsRanges.begin(), trendsRanges.end(), days) == trendsRanges.end())
        throw std::invalid_argument("no range of " + std::to_string(days) + " days");
    _days = days;
}

int TrendsState::startFetch()
{
    _loading = true;
    _message.reset();
    _records.clear();
    // After two fetches this returns 2, so the first fetch's answer, ticket 1, then fails
    // isLatest.
    return ++_fetches;
}

void TrendsState::takeAnswer(const Outcome<TrendsReply>& outcome)
{
    auto read = readTrendsAnswer(outcome);
    if (auto* message = std::get_if<std::string>(&read)) {
        _records.clear();
        _message = std::move(*message);
    } else {
        _records = std::move(std::get<std::vector<AnswerJson>>(read));
        _message.reset();
    }
    _loading = false;
}

void TrendsState::forget()
{
    _records.clear();
    _days = trendsDefaultDays;
    _message.reset();
    _loading = false;
    // Advancing the counter makes the ticket of any fetch under way stale.
    ++_fetches;
}

bool TrendsState::openDetail(TrendsExtreme which, const TrendsStats& stats)
{
    const bool high = which == TrendsExtreme::High;
    const auto& date = high ? stats.highDate : stats.lowDate;
    // With no date the detail in place stays as it was.
    if (!date)
        return false;
    _detail =
        TrendsDetail {std::to_string(_days) + (high ? " d High" : " d Low"), high ? stats.high : stats.low, *date};
    return true;
}

TrendsStats TrendsState::stats(const QDateTime& now) const
{
    return computeTrendsStats(_records, _metal, _days, now);
}

TrendsShows TrendsState::shows(const TrendsStats& stats) const
{
    // Loading wins over a message, and a message wins over the records; Empty means no record
    // falls in the chosen range.
    if (_loading)
        return TrendsShows::Loading;
    if (_message)
        return TrendsShows::Failed;
    return stats.inRange.empty() ? TrendsShows::Empty : TrendsShows::Content;
}

// ---- Controller ----------------------------------------------------------------------

TrendsController::TrendsController(std::shared_ptr<const OrlixApi> api, const Clock& clock, QObject* parent)
    : QObject(parent)
    , _api(std::move(api))
    , _clock(clock)
{
    // _visible starts true, so construction fetches the same way becoming visible does.
    fetch(); // made shown
}

TrendsController::~TrendsController() = default;

void TrendsController::update()
{
    _stats = _state.stats(_clock.now());
    Q_EMIT changed();
}

void TrendsController::setVisible(bool visible)
{
    // Repeating the same visibility does nothing, so showing twice does not fetch twice.
    if (visible == _visible)
        return;
    _visible = visible;
    if (visible) {
        fetch();
        return;
    }
    _state.forget();
    update();
}

void TrendsController::fetch()
{
    const int ticket = _state.startFetch();
    update();
    // The controller is the request's context, and the ticket check discards any answer overtaken
    // by a later fetch or by forget.
    _api->fetchTrends(this, [this, ticket](const Outcome<TrendsReply>& outcome) {
        if (_state.isLatest(ticket))
            takeAnswer(outcome);
    });
}

void TrendsController::takeAnswer(const Outcome<TrendsReply>& outcome)
{
    _state.takeAnswer(outcome);
    update();
}

void TrendsController::chooseMetal(BaseMetal metal)
{
    _state.chooseMetal(metal);
    update();
}

void TrendsController::chooseDays(int days)
{
    _state.chooseDays(days);
    update();
}

void TrendsController::openDetail(TrendsExtreme which)
{
    // When the extreme has no date, nothing changes and changed is not emitted.
    if (_state.openDetail(which, _stats))
        update();
}

void TrendsController::closeDetail()
{
    _state.closeDetail();
    update();
}

} // namespace orlix
