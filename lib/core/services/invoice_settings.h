#pragma once
// Invoice settings (where finished documents go, the owner's address, who gets the e-mail),
// stored under "BKLInvoiceSettings" apart from the settings map, and the clean-up of a legacy
// key of the settings map.

#include "base/answer_json.h"
#include "models/invoice_destination.h"
#include "services/preferences.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace orlix {

inline constexpr const char* invoiceSettingsKey = "BKLInvoiceSettings";

struct InvoiceSettings {
    std::optional<InvoiceDestination> chosen; // absent: never chosen, the default rule applies
    std::string ownerEmail;
    EmailRecipients recipients = EmailRecipients::both;

    AnswerJson toJson() const;
    // Anything unreadable reads as its default.
    static InvoiceSettings fromJson(const AnswerJson& json);
    // A copy with the given fields replaced (chosen cannot go back to absent this way).
    InvoiceSettings copyWith(std::optional<InvoiceDestination> newChosen = std::nullopt,
                             std::optional<std::string> newOwnerEmail = std::nullopt,
                             std::optional<EmailRecipients> newRecipients = std::nullopt) const;

    // The stored settings, or the default when none or unreadable; answers on a later turn
    // of the event loop.
    static void load(const Preferences& store, std::function<void(const InvoiceSettings&)> done);
    static InvoiceSettings loadNow(const Preferences& store);
    // Writes the stored form; done gets an empty text on success.
    void save(Preferences& store, std::function<void(const QString& error)> done) const;

    bool operator==(const InvoiceSettings&) const = default;
};

// Where a finished document goes: the choice, except that the shop needs a pairing; with no
// choice the shop when paired, otherwise e-mail.
InvoiceDestination effectiveDestination(const InvoiceSettings& settings, bool paired);

} // namespace orlix
