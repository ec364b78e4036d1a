#pragma once
// Where a finished document goes and who gets its e-mail, with their stored texts.

#include <optional>
#include <string>

namespace orlix {

enum class InvoiceDestination { orlixShop, email, device };
enum class EmailRecipients { owner, customer, both };

// The stored texts: "orlixshop", "email", "device"; "owner", "customer", "both".
std::string destinationValue(InvoiceDestination destination);
std::optional<InvoiceDestination> destinationFromValue(const std::string& value);
std::string recipientsValue(EmailRecipients recipients);
EmailRecipients recipientsFromValue(const std::string& value);

} // namespace orlix
