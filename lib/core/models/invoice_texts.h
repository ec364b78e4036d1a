#pragma once
// The words around a finished document: its name in a language, the sentence that tells
// the customer where it goes, the e-mail's recipients, subject and body.

#include "models/document_kind.h"
#include "models/invoice_destination.h"

#include <string>
#include <vector>

namespace orlix {

// True when the trimmed text is something without blanks or at signs, one at sign,
// something, a dot and something ("a@b.c").
bool isEmailAddress(const std::string& text);

// The addresses a document's e-mail goes to: the customer's first (unless only the owner
// is wanted), then the owner's (unless only the customer is); invalid or empty ones are left
// out, so the list may be empty.
std::vector<std::string> emailRecipients(EmailRecipients recipients, const std::string& ownerEmail,
                                         const std::string& customerEmail);

// The document's word in language: "invoice", "purchase order" or "pawn ticket".
std::string docWord(const std::string& language, DocumentKind kind);

// One sentence to the customer on where the document goes, first letter upper case
// ("This invoice will be e-mailed to you."); an empty shop name reads "the shop".
std::string destinationNotice(InvoiceDestination destination, DocumentKind kind, const std::string& language,
                              EmailRecipients recipients, const std::string& shopName);

struct EmailText {
    std::string subject;
    std::string body;
};
// The e-mail's subject and body: "Invoice #1001 - Main Street Gold" and "Attached: Invoice
// #1001 from Main Street Gold."; the shop is the company name, else the paired shop's name,
// else "the shop".
EmailText emailText(const std::string& language, DocumentKind kind, const std::string& number,
                    const std::string& companyName, const std::string& pairedShopName);

} // namespace orlix
