// The trends view's state without the view: what an answer leaves it showing, which
// fetch's answer counts, the choices of metal and range, and the card of a high or low.
#include "controllers/trends_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orlix;

namespace {

// The trends state is driven here without any widget: startFetch and takeAnswer stand in for a
// request and its reply, and each check reads what the state would show. Every statistic is taken
// against this fixed clock, so which records fall in a range never depends on the day the test
// runs. The helpers below build an ok reply and a state that has already taken one answer, always
// calling startFetch before takeAnswer.
const QDateTime now(QDate(2024, 3, 20), QTime(12, 0));

// Three days to 2024-03-20 with gold and silver, and one far outside every range.
AnswerJson threeDays()
{
    // The 2023 record lies more than 360 days before the clock, so it is kept in records() yet
    // never counts in a range: records() holds 4, and a range holds at most 3.
    return AnswerJson::parse(R"([{"date": "2023-01-01", "gold": 1500, "silver": 20},
                           {"date": "2024-03-18", "gold": 2010, "silver": 25.0},
                           {"date": "2024-03-19", "gold": 2050, "silver": 24.5},
                           {"date": "2024-03-20", "gold": 1990, "silver": 25.5}])");
}

// A 200 reply whose object has status "ok" and the given records; it converts into the Outcome
// that takeAnswer takes.
Outcome<TrendsReply> ok(AnswerJson records)
{
    return TrendsReply {200, AnswerJson {{"status", "ok"}, {"records", std::move(records)}}};
}

// Used both to build states for later checks and as the earlier answer that a new one must
// replace.
TrendsState loaded(AnswerJson records = threeDays())
{
    TrendsState state;
    state.startFetch();
    state.takeAnswer(ok(std::move(records)));
    return state;
}

} // namespace

TEST(TrendsState, AnAnswerLeavesRecordsOrTheMessageThatSaysWhyNot)
{
    // Each case pairs the answer fed in with the panel, message and number of kept records
    // expected after it.
    struct Case {
        const char* name;
        Outcome<TrendsReply> answer;
        TrendsShows shows;
        std::optional<std::string> message;
        std::size_t records;
    };
    // Transport errors come as FeedError, so an offline failure gets the Retry wording while a
    // plain failure passes its text through. A status other than 200 gives "HTTP n". A status of
    // "error", or no status at all, gives its message, or "Server error" when the message is null
    // or missing; a number message shows as its text. A body without records, or with one record
    // outside every range, shows Empty with no message, though the old record is still kept.
    const Case cases[] = {
        {"offline", FeedError(FeedError::Kind::Offline, "Connection refused"), TrendsShows::Failed,
         "Could not reach the price server (Connection refused). Check the connection, then press Retry.", 0},
        {"failed", FeedError(FeedError::Kind::Failed, "Connection closed"), TrendsShows::Failed, "Connection closed",
         0},
        {"status 502", TrendsReply {502, AnswerJson::object()}, TrendsShows::Failed, "HTTP 502", 0},
        {"error with message",
         TrendsReply {200, AnswerJson::parse(R"({"status": "error", "message": "Quota exceeded"})")},
         TrendsShows::Failed, "Quota exceeded", 0},
        {"error without", TrendsReply {200, AnswerJson::parse(R"({"status": "error"})")}, TrendsShows::Failed,
         "Server error", 0},
        {"null message", TrendsReply {200, AnswerJson::parse(R"({"status": "error", "message": null})")},
         TrendsShows::Failed, "Server error", 0},
        {"number message", TrendsReply {200, AnswerJson::parse(R"({"status": "error", "message": 42})")},
         TrendsShows::Failed, "42", 0},
        {"no status", TrendsReply {200, AnswerJson {{"records", threeDays()}}}, TrendsShows::Failed, "Server error", 0},
        {"records text", TrendsReply {200, AnswerJson::parse(R"({"status": "ok", "records": "none"})")},
         TrendsShows::Failed, "\"records\" is not an array of objects", 0},
        {"no records", TrendsReply {200, AnswerJson::parse(R"({"status": "ok"})")}, TrendsShows::Empty, std::nullopt,
         0},
        {"none in range", ok(AnswerJson::array({threeDays()[0]})), TrendsShows::Empty, std::nullopt, 1},
        {"records", ok(threeDays()), TrendsShows::Content, std::nullopt, 4},
    };
    for (const Case& c : cases) {
        // Each case starts from a loaded state, so an answer must clear the records and message
        // that the earlier one left.
        TrendsState state = loaded(); // an answer replaces what an earlier one left
        state.startFetch();
        // startFetch alone must switch the panel to Loading before any answer arrives.
        ASSERT_EQ(state.shows(state.stats(now)), TrendsShows::Loading) << c.name;
        state.takeAnswer(c.answer);
        EXPECT_FALSE(state.loading()) << c.name;
        EXPECT_EQ(state.shows(state.stats(now)), c.shows) << c.name;
        EXPECT_EQ(state.message(), c.message) << c.name;
        // This counts every kept record, including the one outside the range, so the "records"
        // case expects 4, not 3.
        EXPECT_EQ(state.records().size(), c.records) << c.name;
    }
}

TEST(TrendsState, OnlyTheLatestFetchCountsAndHidingForgetsAllButTheMetal)
{
    // A new state is not loading and starts on gold and 30 days.
    TrendsState state;
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.metal(), BaseMetal::Gold);
    EXPECT_EQ(state.days(), 30);

    // The number that startFetch returns tags a request; isLatest says whether an answer carrying
    // it still counts.
    const int first = state.startFetch();
    EXPECT_TRUE(state.isLatest(first));
    state.takeAnswer(FeedError(FeedError::Kind::Failed, "Connection closed"));
    const int retry = state.startFetch(); // a fetch starts clean
    EXPECT_TRUE(state.loading());
    EXPECT_FALSE(state.message());
    EXPECT_FALSE(state.isLatest(first));
    EXPECT_TRUE(state.isLatest(retry));
    state.takeAnswer(ok(threeDays()));

    // A metal and a range other than the defaults are chosen, so the checks after forget can tell
    // what is reset and what is kept.
    state.chooseMetal(BaseMetal::Silver);
    state.chooseDays(7);
    const int hidden = state.startFetch();
    state.forget();
    EXPECT_FALSE(state.isLatest(hidden)) << "an answer that comes after hiding is of no use";
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(state.records().empty());
    EXPECT_EQ(state.days(), 30);
    EXPECT_EQ(state.metal(), BaseMetal::Silver) << "the metal stays chosen";
}

TEST(TrendsState, TheStatisticsAreOfTheChosenMetalAndRange)
{
    TrendsState state = loaded();
    struct Case {
        BaseMetal metal;
        int days;
        std::size_t inRange;
        double current;
    };
    // Gold on 30 days gives 2024-03-18 to 03-20, so 3 records with a current of 1990. Silver gives
    // 3 records on 7 days and on 360. The records hold no platinum, yet 3 still fall in range, so
    // inRange counts dates whatever the metal, and an empty current reads as 0.
    const Case cases[] = {{BaseMetal::Gold, 30, 3, 1990},
                          {BaseMetal::Silver, 7, 3, 25.5},
                          {BaseMetal::Silver, 360, 3, 25.5},
                          {BaseMetal::Platinum, 30, 3, 0}};
    for (const Case& c : cases) {
        state.chooseMetal(c.metal);
        state.chooseDays(c.days);
        const TrendsStats stats = state.stats(now);
        EXPECT_EQ(stats.inRange.size(), c.inRange) << c.days;
        EXPECT_EQ(stats.current.value_or(0), c.current) << c.days;
    }
    state.chooseDays(7);
    // With the clock at 2024-03-27, a 7-day range starts on 03-20. That day is included, so
    // exactly one record is left.
    EXPECT_EQ(state.stats(now.addDays(7)).inRange.size(), 1u) << "today is the clock's";
}

TEST(TrendsState, OnlyTheOfferedRangesCanBeChosen)
{
    TrendsState state;
    // After this loop the last offered range stays chosen, and the checks below expect that to be
    // 360.
    for (const int days : trendsRanges) {
        state.chooseDays(days);
        EXPECT_EQ(state.days(), days);
    }
    // Zero, a negative number and values near the offered ones (31, 365) must all throw without
    // changing the range.
    for (const int days : {0, -7, 31, 365}) {
        EXPECT_THROW(state.chooseDays(days), std::invalid_argument) << days;
        EXPECT_EQ(state.days(), 360) << "unchanged";
    }
}

TEST(TrendsState, TheCardOfAHighOrLowNeedsItsDate)
{
    TrendsState state = loaded();
    // Gold over 30 days peaks at 2050 on 2024-03-19, so the card takes that price, that date and a
    // label built from the range.
    ASSERT_TRUE(state.openDetail(TrendsExtreme::High, state.stats(now)));
    EXPECT_EQ(state.detail(), (TrendsDetail {"30 d High", 2050, "2024-03-19"}));
    state.chooseDays(7);
    // Over 7 days the lowest gold price is 1990 on 2024-03-20, the newest record.
    ASSERT_TRUE(state.openDetail(TrendsExtreme::Low, state.stats(now)));
    EXPECT_EQ(state.detail(), (TrendsDetail {"7 d Low", 1990, "2024-03-20"}));
    state.chooseMetal(BaseMetal::Platinum); // no price: no date of a high or low
    // openDetail returns false when there is no high or low to date.
    EXPECT_FALSE(state.openDetail(TrendsExtreme::High, state.stats(now)));
    EXPECT_EQ(state.detail(), (TrendsDetail {"7 d Low", 1990, "2024-03-20"})) << "the open card stays";
    state.closeDetail();
    EXPECT_FALSE(state.detail());
}
