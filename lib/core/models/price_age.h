#pragma once
// How old the spot prices are: the age in words beside the time of update, whether the
// prices count as old, and when the words next change (so the screen wakes only then).

#include <chrono>
#include <string>
#include <string_view>

namespace orlix {

using Age = std::chrono::milliseconds;

// A span of time in words, to the minute: "42 min" under an hour, "3 h" under two days,
// "2 days" after that (always whole units, rounded down).
std::string ageSpan(std::string_view language, Age age);
// The prices' age beside their time: "just now" under a minute, then "2 min ago".
std::string priceAgeText(std::string_view language, Age age);
// The word on prices and values made from them once they count as old: "prices 42 min old".
std::string staleText(std::string_view language, Age age);

// Old once the age reaches staleAfterMinutes whole minutes.
bool pricesStale(Age age, int staleAfterMinutes);

// How long from age until ageSpan's words change: the next whole minute, hour or day.
Age untilAgeTextChanges(Age age);
// When the screen next has something to redraw or do: the next change of the words, or
// sooner the moment the prices turn old or (with an interval above 0) are due again.
Age untilNextPriceAgeTick(Age age, int staleAfterMinutes, int autoRefreshMinutes);

} // namespace orlix
