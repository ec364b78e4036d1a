// The spot-price refresh and the trends view on the calculator's state.
#include "screens/calculator_screen.h"

#include "modals/trends_modal.h"
#include "services/orlix_api.h"

#include <QDate>

namespace orlix {

namespace {

// "length=… first200=…": the length and the first 200 characters (code points) of the
// body, as a JSON string literal.
std::string rawResponseMessage(const std::string& body)
{
    std::size_t characters = 0;
    std::size_t cut = body.size();
    for (std::size_t i = 0; i < body.size(); ++i) {
        if ((static_cast<unsigned char>(body[i]) & 0xC0) == 0x80)
            continue; // inside a character
        if (characters == 200)
            cut = std::min(cut, i);
        ++characters;
    }
    const Json first200 = body.substr(0, cut);
    return "length=" + std::to_string(characters) +
        " first200=" + first200.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double priceOf(const FeedAnswer& read, const std::string& key)
{
    for (const auto& [feedKey, price] : read.prices) {
        if (feedKey == key)
            return price;
    }
    return 0.0;
}

} // namespace

void CalculatorScreen::wirePrices()
{
    setRefreshAction([this] { refreshPrices(); });
    // The first refresh is started by the settings load, once the settings are in force.
    setViewBuilder(View::Trends, [](CalculatorScreen& screen) -> QWidget* {
        auto* view = new TrendsModal(screen._orlixApi, screen.clock(),
                                     [&screen] { screen.setState([&] { screen._showTrends = false; }); });
        return screen.buildOverlay(view);
    });
}

void CalculatorScreen::setOrlixApi(std::shared_ptr<const OrlixApi> api)
{
    _orlixApi = std::move(api);
}

void CalculatorScreen::refreshPrices()
{
    _apiLog.add("REQUEST", "POST " + _orlixApi->feedUrl().toStdString());
    // The screen is the request's context: once the screen has gone, the request is
    // abandoned and nothing of its answer is logged or applied.
    _orlixApi->postFeed(this, [this](const Outcome<FeedReply>& outcome) {
        const auto report = [this](const FeedError& failure) {
            _apiLog.add("ERROR", failure.what());
            showAlert(uiText("alertNetworkError"),
                      failure.kind() == FeedError::Kind::Offline
                          ? uiText("alertOffline")
                          : uiText("alertFetchFailed") + QString::fromUtf8(failure.what()));
        };
        if (const auto* failure = std::get_if<FeedError>(&outcome)) {
            report(*failure);
            return;
        }
        const FeedReply& reply = std::get<FeedReply>(outcome);
        _apiLog.add("RAW_RESPONSE", rawResponseMessage(reply.body));

        // The whole answer is read and checked before any of it is applied, so a failure
        // leaves prices, rates and time of update as they were, together.
        FeedAnswer read;
        try {
            const Json answer = unwrapJson(reply.body); // the HTTP status is not examined
            const auto member = [&](const char* key) {
                const auto found = answer.find(key);
                return found == answer.end() ? Json() : *found;
            };
            const std::optional<QDate> endDate = parseEndDate(member("enddate"));
            _apiLog.add("PARSED_OK",
                        "status=" + jsonText(member("status")) + " enddate=" +
                            (endDate ? endDate->toString(QStringLiteral("yyyy-MM-dd")).toStdString() : "-"));
            read = readFeedAnswer(answer);
        } catch (const FeedError& failure) {
            report(failure);
            return;
        }

        setState([&] {
            FactorMap prices;
            for (const std::string& choice : metalChoices())
                prices[choice] = priceOf(read, QString::fromStdString(baseMetal(choice)).toLower().toStdString());
            _spotPrices = std::move(prices);
            if (read.currencyRates)
                _currencyRates = std::move(*read.currencyRates);
            _lastUpdated = read.lastUpdated;
        });
    });
}

} // namespace orlix
