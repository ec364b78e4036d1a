#pragma once
// A clock that shows the time a test sets, and moves only when the test moves it.

#include "base/clock.h"

#include <QDateTime>

#include <chrono>

namespace orlix::testing {

class SettableClock final : public Clock {
public:
    // Starts at start; by default at the time it is made.
    explicit SettableClock(QDateTime start = QDateTime::currentDateTime())
        : _now(std::move(start))
    {
    }
    QDateTime now() const override { return _now; }
    void set(const QDateTime& local) { _now = local; }
    void advance(std::chrono::seconds by) { _now = _now.addSecs(by.count()); }

private:
    QDateTime _now;
};

} // namespace orlix::testing
