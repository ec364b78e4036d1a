/*
 * Keeps the newest maxLogEntries server-call entries in a deque, each stamped by logTime with the
 * injected clock's current time; add trims the oldest from the front, and entries hands back a
 * copy, oldest first.
 */
#include "services/api_log.h"

namespace orlix {

std::string logTime(const QDateTime& local)
{
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

ApiLog::ApiLog(const Clock& clock)
    : _clock(clock)
{
}

void ApiLog::add(std::string_view tag, std::string_view message)
{
    _entries.push_back(LogEntry {logTime(_clock.now()), std::string(tag), std::string(message)});
    while (_entries.size() > maxLogEntries)
        _entries.pop_front();
}

std::vector<LogEntry> ApiLog::entries() const
{
    return {_entries.begin(), _entries.end()};
}

void ApiLog::clear()
{
    _entries.clear();
}

} // namespace orlix
