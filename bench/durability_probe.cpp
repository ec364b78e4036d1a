// The program the durability loops (bench/durability.sh) run, kill and check: it hands out
// document numbers and writes settings, a template and documents into one folder, the way
// the calculator does, and says on stdout each number it handed out.
//
//   durability_probe work <folder> <rounds> [largest document in bytes, 40000 by default]
//                                             numbers, settings, template and a document per round
//   durability_probe check <folder>           every file whole; prints the counter's next number
//
// A failed save is printed as "failed: <the message the user would see>" and the round goes on.
#include "documents/invoice_output.h"
#include "services/invoice_counter.h"
#include "services/preferences.h"
#include "services/settings_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace orlix;

namespace {

void say(const QString& line)
{
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);
}

// A document of the given size that says its own length, so that a cut one is found.
QByteArray document(qsizetype size)
{
    QByteArray head = "%PDF-1.4 length=" + QByteArray::number(size) + "\n";
    QByteArray bytes = head + QByteArray(size - head.size() - 6, 'x') + "\n%%EOF";
    return bytes;
}

bool wholeDocument(const QByteArray& bytes)
{
    const qsizetype start = bytes.indexOf("length=");
    const qsizetype end = bytes.indexOf('\n');
    if (!bytes.startsWith("%PDF-1.4 ") || start < 0 || end < start)
        return false;
    return bytes.mid(start + 7, end - start - 7).toLongLong() == bytes.size() && bytes.endsWith("%%EOF");
}

int work(const QString& folder, int rounds, int largest)
{
    Preferences store(QDir(folder).filePath(QStringLiteral("Orlix.conf")));
    for (int round = 0; round < rounds; ++round) {
        QString error;
        const auto number = LocalInvoiceCounter::nextNow(store, error);
        if (number)
            say(QStringLiteral("number: %1").arg(*number));
        else
            say(QStringLiteral("failed: ") + error);
        SettingsMap map = defaultSettingsMap();
        map["companyName"] = "Round " + std::to_string(round) + std::string(QRandomGenerator::global()->bounded(2000), 'n');
        if (const QString saved = SettingsService::saveNow(store, QStringLiteral("BKLSettings"), map); !saved.isEmpty())
            say(QStringLiteral("failed: ") + saved);
        if (const QString saved = SettingsService::saveNow(store, SettingsService::templateKey("B"), map);
            !saved.isEmpty())
            say(QStringLiteral("failed: ") + saved);
        // Kept on this computer as the shop keeps its documents; a file name used before
        // (a number the shop gave again, say) is kept beside the first.
        const QString name = QStringLiteral("Invoice-%1.pdf").arg(number.value_or(QStringLiteral("none")));
        if (!InvoiceOutput::keep(document(QRandomGenerator::global()->bounded(1000, std::max(largest, 1001))), folder, name, error))
            say(QStringLiteral("failed: ") + error);
    }
    return 0;
}

int check(const QString& folder)
{
    int faults = 0;
    Preferences store(QDir(folder).filePath(QStringLiteral("Orlix.conf")));
    const Preferences::Number counter = store.readNumber(QString::fromLatin1(LocalInvoiceCounter::key));
    if (!counter.error.isEmpty()) {
        say(QStringLiteral("fault: the counter cannot be read: ") + counter.error);
        ++faults;
    }
    const SettingsService::Result settings = SettingsService::loadNow(store);
    if (!settings.error.isEmpty()) {
        say(QStringLiteral("fault: the settings cannot be read: ") + settings.error);
        ++faults;
    }
    const QStringList documents = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    for (const QString& name : documents) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly) || !wholeDocument(file.readAll())) {
            say(QStringLiteral("fault: a cut document: ") + name);
            ++faults;
        }
    }
    say(QStringLiteral("next: %1").arg(counter.value.value_or(LocalInvoiceCounter::first)));
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if ((arguments.size() == 4 || arguments.size() == 5) && arguments[1] == QLatin1String("work"))
        return work(arguments[2], arguments[3].toInt(), arguments.size() == 5 ? arguments[4].toInt() : 40000);
    if (arguments.size() == 3 && arguments[1] == QLatin1String("check"))
        return check(arguments[2]);
    std::fprintf(stderr, "usage: durability_probe work <folder> <rounds> [largest] | check <folder>\n");
    return 2;
}
