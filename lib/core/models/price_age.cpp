#include "models/price_age.h"

#include "base/i18n.h"

#include <algorithm>

namespace orlix {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

// Hours are counted up to two days, so a day count is never one and never needs a
// singular.
constexpr Age hoursUntil = hours(48);

// A clock set back makes an age below zero: counted as none.
Age nonNegative(Age age)
{
    return std::max(age, Age::zero());
}

// The start of the next step of `unit` after age.
Age untilNext(Age age, Age unit)
{
    return unit - age % unit;
}

} // namespace

std::string ageSpan(std::string_view language, Age age)
{
    age = nonNegative(age);
    if (age < hours(1))
        return tr(language, "ageMinutes", {{"n", std::to_string(std::chrono::floor<minutes>(age).count())}});
    if (age < hoursUntil)
        return tr(language, "ageHours", {{"n", std::to_string(std::chrono::floor<hours>(age).count())}});
    return tr(language, "ageDays", {{"n", std::to_string(std::chrono::floor<days>(age).count())}});
}

std::string priceAgeText(std::string_view language, Age age)
{
    if (nonNegative(age) < minutes(1))
        return tr(language, "priceAgeNow");
    return tr(language, "priceAgeAgo", {{"age", ageSpan(language, age)}});
}

std::string staleText(std::string_view language, Age age)
{
    return tr(language, "pricesStale", {{"age", ageSpan(language, age)}});
}

bool pricesStale(Age age, int staleAfterMinutes)
{
    return age >= minutes(staleAfterMinutes);
}

Age untilAgeTextChanges(Age age)
{
    age = nonNegative(age);
    if (age < hours(1))
        return untilNext(age, minutes(1));
    if (age < hoursUntil)
        return untilNext(age, hours(1));
    return untilNext(age, days(1));
}

Age untilNextPriceAgeTick(Age age, int staleAfterMinutes, int autoRefreshMinutes)
{
    Age next = untilAgeTextChanges(age);
    const Age staleAt = minutes(staleAfterMinutes);
    if (age < staleAt)
        next = std::min(next, staleAt - nonNegative(age));
    if (autoRefreshMinutes > 0) {
        const Age dueAt = minutes(autoRefreshMinutes);
        next = std::min(next, age < dueAt ? dueAt - nonNegative(age) : untilNext(nonNegative(age), minutes(1)));
    }
    return next;
}

} // namespace orlix
