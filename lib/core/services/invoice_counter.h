#pragma once
// The local document numbers, for documents the shop's website did not number: one whole
// number in the preferences store, always the number the next document will get.

#include "services/preferences.h"

#include <QString>

#include <functional>
#include <optional>

namespace orlix {

class LocalInvoiceCounter {
public:
    static constexpr const char* key = "BKLInvoiceCounter";
    static constexpr qint64 first = 1001;

    // The next number as decimal text ("1001" for the first document ever), the stored
    // value moved on by one before it is handed out. A store that cannot be read or written
    // gives no number and its error. Answers on a later turn of the event loop.
    static void next(Preferences& store,
                     std::function<void(const std::optional<QString>& number, const QString& error)> done);
    static std::optional<QString> nextNow(Preferences& store, QString& error);
};

} // namespace orlix
