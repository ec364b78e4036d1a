/*
 * Turns InvoiceSettings into a JSON object and back, stores it as text under invoiceSettingsKey in
 * the preferences store, and picks where a finished document goes. loadNow reads and parses that
 * text. It falls back to default settings when the key is absent, when the text does not parse, or
 * when it is not an object. load and save do their store work at once and hand the result to done
 * on a later turn of the event loop, queued on the application object.
 */
#include "services/invoice_settings.h"

#include "base/qt_strings.h"

#include <QCoreApplication>
#include <QTimer>

namespace orlix {

namespace {

// A key that is missing, or that holds anything but a string, reads as empty text.
std::string textOf(const AnswerJson& json, const char* key)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

AnswerJson InvoiceSettings::toJson() const
{
    AnswerJson json = AnswerJson::object();
    // An unchosen destination is written as empty text rather than left out of the object.
    json["destination"] = chosen ? destinationValue(*chosen) : std::string();
    json["ownerEmail"] = ownerEmail;
    json["recipients"] = recipientsValue(recipients);
    return json;
}

InvoiceSettings InvoiceSettings::fromJson(const AnswerJson& json)
{
    if (!json.is_object())
        return {};
    return InvoiceSettings {destinationFromValue(textOf(json, "destination")), trimmedText(textOf(json, "ownerEmail")),
                            recipientsFromValue(textOf(json, "recipients"))};
}

InvoiceSettings InvoiceSettings::copyWith(std::optional<InvoiceDestination> newChosen,
                                          std::optional<std::string> newOwnerEmail,
                                          std::optional<EmailRecipients> newRecipients) const
{
    // Each argument replaces its field only when given. Since newChosen is itself optional, an
    // absent one keeps the current choice.
    return InvoiceSettings {newChosen ? newChosen : chosen, newOwnerEmail ? *newOwnerEmail : ownerEmail,
                            newRecipients ? *newRecipients : recipients};
}

InvoiceSettings InvoiceSettings::loadNow(const Preferences& store)
{
    const Preferences::Text stored = store.readText(QString::fromLatin1(invoiceSettingsKey));
    if (!stored.value)
        return {};
    const std::optional<AnswerJson> json = readJsonText<AnswerJson>(stored.value->toStdString());
    return json ? fromJson(*json) : InvoiceSettings {};
}

void InvoiceSettings::load(const Preferences& store, std::function<void(const InvoiceSettings&)> done)
{
    // loadNow runs here, while store is still in reach. Only the finished settings wait for the
    // event loop, so done never runs inside load.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [settings = loadNow(store), done = std::move(done)] { done(settings); });
}

void InvoiceSettings::save(Preferences& store, std::function<void(const QString& error)> done) const
{
    const QString error =
        store.writeText(QString::fromLatin1(invoiceSettingsKey), QString::fromStdString(toJson().dump()));
    QTimer::singleShot(0, QCoreApplication::instance(), [error, done = std::move(done)] { done(error); });
}

// With no choice, a paired device gets orlixShop and an unpaired one email. A stored orlixShop
// falls back to email while unpaired, and any other choice stands as chosen.
InvoiceDestination effectiveDestination(const InvoiceSettings& settings, bool paired)
{
    if (!settings.chosen)
        return paired ? InvoiceDestination::orlixShop : InvoiceDestination::email;
    if (*settings.chosen == InvoiceDestination::orlixShop && !paired)
        return InvoiceDestination::email;
    return *settings.chosen;
}

} // namespace orlix
