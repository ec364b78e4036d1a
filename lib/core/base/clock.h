#pragma once
// The time as the application reads it. Whatever stamps or shows the time asks the Clock
// it was given, never the system directly, so that a test can set the time.

#include <QDateTime>

namespace orlix {

class Clock {
public:
    virtual ~Clock() = default;
    // The local time now.
    virtual QDateTime now() const = 0;
};

// The machine's clock: the one the application runs with.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

} // namespace orlix
