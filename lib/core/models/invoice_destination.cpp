/*
 * Maps the destination and recipient enums to and from the lowercase words they are stored as.
 */
#include "models/invoice_destination.h"

namespace orlix {

std::string destinationValue(InvoiceDestination destination)
{
    switch (destination) {
    case InvoiceDestination::orlixShop: return "orlixshop";
    case InvoiceDestination::email: return "email";
    case InvoiceDestination::device: return "device";
    }
    // Reached only for a value outside the enumerators, which is written as "email".
    return "email";
}

std::optional<InvoiceDestination> destinationFromValue(const std::string& value)
{
    if (value == "orlixshop")
        return InvoiceDestination::orlixShop;
    if (value == "email")
        return InvoiceDestination::email;
    if (value == "device")
        return InvoiceDestination::device;
    // Unlike recipientsFromValue, an unrecognised text yields no value, so the caller chooses the
    // default.
    return std::nullopt;
}

std::string recipientsValue(EmailRecipients recipients)
{
    switch (recipients) {
    case EmailRecipients::owner: return "owner";
    case EmailRecipients::customer: return "customer";
    case EmailRecipients::both: return "both";
    }
    return "both";
}

EmailRecipients recipientsFromValue(const std::string& value)
{
    if (value == "owner")
        return EmailRecipients::owner;
    if (value == "customer")
        return EmailRecipients::customer;
    // Any other text, the empty one included, reads as both.
    return EmailRecipients::both;
}

} // namespace orlix
