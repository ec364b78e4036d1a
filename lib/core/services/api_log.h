#pragma once
// The in-memory log of the application's server calls, shown on the help view's log
// page. Only the user-interface thread uses it; it is never written to disk. The
// application makes one and hands it to whatever logs.

#include "base/clock.h"

#include <QDateTime>

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orlix {

struct LogEntry {
    const std::string time; // local "2024-03-07 09:05:03"
    const std::string tag;  // upper-case kind: "REQUEST", "RAW_RESPONSE", "PARSED_OK", "ERROR", ...
    const std::string message;
};

inline constexpr std::size_t maxLogEntries = 20;

class ApiLog {
public:
    // Entries are stamped with the local time of clock, which outlives the log.
    explicit ApiLog(const Clock& clock);
    ApiLog(const ApiLog&) = delete;
    ApiLog& operator=(const ApiLog&) = delete;

    // Appends an entry stamped with the local time now; the oldest goes beyond 20 entries.
    void add(std::string_view tag, std::string_view message);
    // A copy, oldest first: later changes to the log leave it as it is.
    std::vector<LogEntry> entries() const;
    void clear();

private:
    const Clock& _clock;
    // Entries are immutable, so the log is a deque: dropping the oldest needs no assignment.
    std::deque<LogEntry> _entries;
};

// The time text of an entry added at the local time `local`.
std::string logTime(const QDateTime& local);

} // namespace orlix
