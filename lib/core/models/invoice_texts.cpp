/*
 * Builds customer-facing sentences and e-mail parts for a finished document from translated
 * templates. The templates are filled with the document's translated word and a shop name, and a
 * blank name falls back to the translated "theShop" text. Sentences are capitalised after
 * substitution, so the first character of the finished text is raised, whichever argument it came
 * from.
 */
#include "models/invoice_texts.h"

#include "base/i18n.h"
#include "base/qt_strings.h"

#include <QRegularExpression>
#include <QString>

namespace orlix {

namespace {

// The first character in upper case, whatever its script.
std::string capitalised(const std::string& text)
{
    QString q = QString::fromStdString(text);
    // Upper-cases through QString rather than byte by byte, so a non-ASCII first letter is handled
    // too; an empty text is returned unchanged.
    if (!q.isEmpty())
        q = q.left(1).toUpper() + q.mid(1);
    return q.toStdString();
}

std::string shopOrDefault(const std::string& language, const std::string& name)
{
    const std::string shop = trimmedText(name);
    return shop.empty() ? tr(language, "theShop") : shop;
}

} // namespace

bool isEmailAddress(const std::string& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(QString::fromStdString(text).trimmed()).hasMatch();
}

std::vector<std::string> emailRecipients(EmailRecipients recipients, const std::string& ownerEmail,
                                         const std::string& customerEmail)
{
    std::vector<std::string> list;
    // An address that fails the check is skipped without notice; with both wanted and only the
    // owner's valid, the list holds only the owner's trimmed address.
    if (recipients != EmailRecipients::owner && isEmailAddress(customerEmail))
        list.push_back(trimmedText(customerEmail));
    if (recipients != EmailRecipients::customer && isEmailAddress(ownerEmail))
        list.push_back(trimmedText(ownerEmail));
    return list;
}

std::string docWord(const std::string& language, DocumentKind kind)
{
    return tr(language, documentKindInfo(kind).wordKey);
}

std::string destinationNotice(InvoiceDestination destination, DocumentKind kind, const std::string& language,
                              EmailRecipients recipients, const std::string& shopName)
{
    // Initialised so that a key is set even for a value outside the enumerators.
    const char* key = "noticeDevice";
    switch (destination) {
    case InvoiceDestination::device: key = "noticeDevice"; break;
    case InvoiceDestination::orlixShop: key = "noticeShop"; break;
    case InvoiceDestination::email:
        key = recipients == EmailRecipients::owner    ? "noticeEmailOwner"
            : recipients == EmailRecipients::customer ? "noticeEmailCustomer"
                                                      : "noticeEmailBoth";
        break;
    }
    return capitalised(
        tr(language, key, {{"doc", docWord(language, kind)}, {"shop", shopOrDefault(language, shopName)}}));
}

EmailText emailText(const std::string& language, DocumentKind kind, const std::string& number,
                    const std::string& companyName, const std::string& pairedShopName)
{
    const std::string company = trimmedText(companyName);
    // A company name that trims to empty gives way to the paired shop's name, and a blank one of
    // those gives way to the translated default.
    const std::string shop = shopOrDefault(language, company.empty() ? pairedShopName : company);
    // The number is prefixed with "#" even when empty, which leaves "#" alone.
    const TextArgs args {{"doc", capitalised(docWord(language, kind))}, {"number", "#" + number}, {"shop", shop}};
    return {tr(language, "emailSubject", args), tr(language, "emailBody", args)};
}

} // namespace orlix
