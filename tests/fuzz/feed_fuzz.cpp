// The price feed's answer as the refresh reads it: unwrapped from any HTML page, its end
// date, its prices, rates and time of prices. Every failure must be a FeedError; what is
// read must hold what the screen relies on.

#include "fuzz_support.h"

#include "services/orlix_api.h"

#include <QDate>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

using namespace orlix;

namespace {

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every member is found by its name (the large objects through their hash index), once.
// Gives the nesting of containers, value being at depth.
int checkMembers(const AnswerJson& value, int depth)
{
    int deepest = depth;
    if (value.is_object()) {
        std::set<std::string> names;
        for (auto it = value.begin(); it != value.end(); ++it) {
            ORLIX_FUZZ_CHECK(names.insert(it.key()).second, "member named twice: " + it.key());
            const auto found = value.find(it.key());
            ORLIX_FUZZ_CHECK(found != value.end() && &*found == &*it, "member not found by its name: " + it.key());
            ORLIX_FUZZ_CHECK(value.count(it.key()) == 1, "member counted wrongly: " + it.key());
        }
    }
    for (const AnswerJson& inner : value) {
        if (inner.is_structured())
            deepest = std::max(deepest, checkMembers(inner, depth + 1));
    }
    return deepest;
}

// The end date read the long way round: the same text rules, with the calendar arithmetic
// done by QDate, which has no year 0 (the reader's year 0 is QDate's year -1).
QDate rolled(int year, int month, int day)
{
    return QDate(year == 0 ? -1 : year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

std::optional<QDate> expectedEndDate(const AnswerJson& value)
{
    if (value.is_null())
        return std::nullopt;
    std::string text = jsonText(value);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    text.erase(0, first);

    // Up to `most` digits at `at`; their count, and their value in `number`.
    const auto digits = [&text](std::size_t& at, std::size_t most, int& number) {
        const std::size_t from = at;
        number = 0;
        while (at < text.size() && at - from < most && text[at] >= '0' && text[at] <= '9')
            number = number * 10 + (text[at++] - '0');
        return at - from;
    };
    std::size_t at = 0;
    int year = 0, month = 0, day = 0;
    if (digits(at, 4, year) == 4 && at < text.size() && text[at++] == '-' && digits(at, 2, month) >= 1 &&
        at < text.size() && text[at++] == '-' && digits(at, 2, day) >= 1)
        return rolled(year, month, day);
    at = 0;
    if (digits(at, 2, month) >= 1 && at < text.size() && text[at++] == '/' && digits(at, 2, day) >= 1 &&
        at < text.size() && text[at++] == '/' && digits(at, 4, year) == 4 && at == text.size())
        return rolled(year, month, day);
    return std::nullopt;
}

void checkValueReaders(const AnswerJson& value)
{
    // An empty text is the one value shown as nothing: a text is shown as it is.
    const std::string shown = timeOfPrices(value);
    ORLIX_FUZZ_CHECK(fuzz::isUtf8(shown) && (!shown.empty() || value == ""), "time of prices: " + fuzz::excerpt(shown));
    const std::optional<QDate> date = parseEndDate(value);
    ORLIX_FUZZ_CHECK(!date || date->isValid(), "invalid end date from " + value.dump());
    const std::optional<QDate> expected = expectedEndDate(value);
    ORLIX_FUZZ_CHECK(date == expected,
                     "end date of " + value.dump() + ": " +
                         (date ? date->toString(Qt::ISODate).toStdString() : "none") + ", expected " +
                         (expected ? expected->toString(Qt::ISODate).toStdString() : "none"));
}

const AnswerJson* member(const AnswerJson& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

void checkFeedAnswer(const AnswerJson& answer)
{
    FeedAnswer read;
    try {
        read = readFeedAnswer(answer);
    } catch (const FeedError& error) {
        ORLIX_FUZZ_CHECK(error.kind() == FeedError::Kind::Failed && *error.what(), "an unread answer says why");
        return;
    }
    const AnswerJson* metals = member(answer, "metals");
    for (const BaseMetalInfo& metal : baseMetalTable) {
        const std::string key(metal.feedKey);
        const double price = read.prices[baseMetalIndex(metal.metal)];
        ORLIX_FUZZ_CHECK(std::isfinite(price) && price >= 0 && price <= maxSpotPrice, key + " price in range");
        const AnswerJson* given = metals ? member(*metals, key.c_str()) : nullptr;
        ORLIX_FUZZ_CHECK(price == (given ? given->get<double>() : 0.0), key + " price as the answer gives it");
    }

    const AnswerJson* currencies = member(answer, "currencies");
    ORLIX_FUZZ_CHECK(read.currencyRates.has_value() == (currencies != nullptr), "rates present as in the answer");
    if (currencies) {
        // Codes in upper case; of two that differ in case only, the later in the answer.
        RateMap expected;
        for (auto it = currencies->begin(); it != currencies->end(); ++it)
            expected[QString::fromStdString(it.key()).toUpper().toStdString()] = it.value().get<double>();
        ORLIX_FUZZ_CHECK(*read.currencyRates == expected, "rates as the answer gives them");
        for (const auto& [code, rate] : *read.currencyRates)
            ORLIX_FUZZ_CHECK(rate >= minCurrencyRate && rate <= maxCurrencyRate, code + " rate in range");
    }

    ORLIX_FUZZ_CHECK(fuzz::isUtf8(read.lastUpdated), "time of prices is UTF-8");
    const AnswerJson* timestamps = member(answer, "timestamps");
    if (!timestamps || !member(*timestamps, "metal"))
        ORLIX_FUZZ_CHECK(read.lastUpdated == "—", "no time of prices: a dash");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Times of prices are shown in local time: a zone with a half-hour offset.
    setenv("TZ", "Asia/Kolkata", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    AnswerJson answer;
    try {
        answer = unwrapJson(body);
    } catch (const FeedError& error) {
        ORLIX_FUZZ_CHECK(error.kind() == FeedError::Kind::Failed && *error.what(), "an unread answer says why");
        return 0;
    }
    ORLIX_FUZZ_CHECK(answer.is_object(), "an answer is an object");
    ORLIX_FUZZ_CHECK(checkMembers(answer, 1) <= maxJsonDepth + 1, "answer depth within the reader's limit");

    // What was read reads back the same from its own text, unless that text holds an
    // <html> tag of its own (inside a string), which unwrapping looks for.
    const std::string text = answer.dump();
    if (lowered(text).find("<html>") == std::string::npos) {
        AnswerJson again;
        try {
            again = unwrapJson(text);
        } catch (const FeedError& error) {
            fuzz::broken("an answer's own text reads back", error.what() + (": " + fuzz::excerpt(text)));
        }
        ORLIX_FUZZ_CHECK(again == answer, "an answer reads back the same: " + fuzz::excerpt(text));
    }

    for (auto it = answer.begin(); it != answer.end(); ++it)
        checkValueReaders(it.value());
    if (const AnswerJson* timestamps = member(answer, "timestamps"); timestamps && timestamps->is_object()) {
        for (const AnswerJson& stamp : *timestamps)
            checkValueReaders(stamp);
    }
    checkFeedAnswer(answer);
    return 0;
}
