/*
 * Reads the machine's local time for SystemClock.
 */
#include "base/clock.h"

namespace orlix {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace orlix
