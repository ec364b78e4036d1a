#include "services/invoice_counter.h"

#include <QTimer>

namespace orlix {

std::optional<QString> LocalInvoiceCounter::nextNow(Preferences& store, QString& error)
{
    const Preferences::Number stored = store.readNumber(QString::fromLatin1(key));
    if (!stored.error.isEmpty()) {
        error = stored.error;
        return std::nullopt;
    }
    const qint64 number = stored.value.value_or(first);
    // A number is handed out only once the store holds the one after it, so that two
    // documents never share a number.
    error = store.writeNumber(QString::fromLatin1(key), number + 1);
    if (!error.isEmpty())
        return std::nullopt;
    return QString::number(number);
}

void LocalInvoiceCounter::next(Preferences& store,
                               std::function<void(const std::optional<QString>& number, const QString& error)> done)
{
    QString error;
    const std::optional<QString> number = nextNow(store, error);
    QTimer::singleShot(0, [done = std::move(done), number, error] { done(number, error); });
}

} // namespace orlix
