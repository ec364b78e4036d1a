#include "api_log.h"

#include <deque>

namespace orlix {

namespace {

// Entries are immutable, so the log is a deque: dropping the oldest needs no assignment.
std::deque<LogEntry>& log()
{
    static std::deque<LogEntry> entries;
    return entries;
}

} // namespace

std::string logTime(const QDateTime& local)
{
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

void addLog(std::string_view tag, std::string_view message)
{
    auto& entries = log();
    entries.push_back(LogEntry {logTime(QDateTime::currentDateTime()), std::string(tag), std::string(message)});
    while (entries.size() > maxLogEntries)
        entries.pop_front();
}

std::vector<LogEntry> getLogs()
{
    const auto& entries = log();
    return {entries.begin(), entries.end()};
}

void clearLogs()
{
    log().clear();
}

} // namespace orlix
