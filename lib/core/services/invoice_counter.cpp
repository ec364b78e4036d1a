#include "services/invoice_counter.h"

#include <QFileInfo>
#include <QLockFile>
#include <QTimer>

#include <limits>

namespace orlix {

std::optional<QString> LocalInvoiceCounter::nextNow(Preferences& store, QString& error)
{
    // Reading the number and storing its successor is one step for every program that
    // shares the store: a second copy of Orlix waits here rather than read the same number.
    QLockFile lock(store.location() + QStringLiteral(".counter-lock"));
    lock.setStaleLockTime(std::chrono::seconds(30));
    if (!lock.tryLock(std::chrono::seconds(10))) {
        // Only a lock that is there means another program; one that cannot be made is the disk's fault.
        if (lock.error() == QLockFile::LockFailedError)
            error = QStringLiteral("The document counter in %1 is held by another program.").arg(store.location());
        else if (diskFull(QFileInfo(store.location()).absolutePath(), 4096))
            error = QStringLiteral("The document counter in %1 cannot be used: the disk is full.").arg(store.location());
        else
            error = QStringLiteral("The document counter in %1 cannot be used: its lock file cannot be written.")
                        .arg(store.location());
        return std::nullopt;
    }
    const Preferences::Number stored = store.readNumber(QString::fromLatin1(key));
    if (!stored.error.isEmpty()) {
        error = stored.error;
        return std::nullopt;
    }
    const qint64 number = stored.value.value_or(first);
    if (number == std::numeric_limits<qint64>::max()) {
        error = QStringLiteral("The setting %1 holds the largest number there is; no number follows it.")
                    .arg(QString::fromLatin1(key));
        return std::nullopt;
    }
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
