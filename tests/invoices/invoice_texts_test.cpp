// The words around a finished document: e-mail addresses and recipients, the document's
// word, the notice to the customer and the e-mail's subject and body.
#include "base/i18n.h"
#include "models/invoice_texts.h"

#include <gtest/gtest.h>

namespace orlix {
namespace {

// The cases show that surrounding blanks and a newline are ignored, that exactly one at sign with
// text before it is required, and that the part after it needs a dot followed by something. A
// blank anywhere inside makes the address invalid, as does an empty string.
TEST(InvoiceTextsTest, EmailAddressesNeedOneAtSignAndADotAfterIt)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"zoe@example.com", true},   {"  zoe@example.com\n", true}, {"a@b.c", true},
        {"zoe@example", false},      {"zoe@example.", false},       {"@example.com", false},
        {"zoe@@example.com", false}, {"zo e@example.com", false},   {"", false},
        {"zoe@ex ample.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isEmailAddress(c.text), c.valid) << c.text;
}

// The customer's address is trimmed before it is checked, as the first case shows. An owner
// address without a dot after the at sign is dropped, and an empty address adds nothing to the
// list.
TEST(InvoiceTextsTest, RecipientsPutTheCustomerFirstAndLeaveOutInvalidAddresses)
{
    using R = EmailRecipients;
    const struct {
        R choice;
        const char* owner;
        const char* customer;
        std::vector<std::string> expected;
    } cases[] = {
        {R::both, "owner@shop.com", " zoe@example.com ", {"zoe@example.com", "owner@shop.com"}},
        {R::both, "owner@shop", "zoe@example.com", {"zoe@example.com"}},
        {R::owner, "", "zoe@example.com", {}},
        {R::owner, "owner@shop.com", "zoe@example.com", {"owner@shop.com"}},
        {R::customer, "owner@shop.com", "zoe@example.com", {"zoe@example.com"}},
        {R::customer, "owner@shop.com", "", {}},
    };
    // The owner and customer are streamed so that a failing case can be told apart from the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ(emailRecipients(c.choice, c.owner, c.customer), c.expected) << c.owner << " / " << c.customer;
}

// The shop name is trimmed, and an empty name falls back to "the shop". Only the e-mail
// destination depends on the recipients choice.
TEST(InvoiceTextsTest, NoticeNamesTheDocumentAndWhereItGoes)
{
    using D = InvoiceDestination;
    using R = EmailRecipients;
    const struct {
        D destination;
        const char* type;
        const char* language;
        R recipients;
        const char* shop;
        const char* notice;
    } cases[] = {
        {D::email, "invoice", "en", R::owner, "", "This invoice will be e-mailed to the shop."},
        {D::email, "invoice", "en", R::customer, "Main Street Gold", "This invoice will be e-mailed to you."},
        {D::email, "purchase_order", "en", R::both, " Main Street Gold ",
         "This purchase order will be e-mailed to you and to Main Street Gold."},
        {D::orlixShop, "pawn", "en", R::both, "Main Street Gold",
         "This pawn ticket will be saved in Main Street Gold's records."},
        {D::device, "invoice", "en", R::both, "Main Street Gold", "This invoice will be kept on this device only."},
    };
    // The result of documentKindFromCode is dereferenced without a check, so every type code in
    // the cases must be a known one.
    for (const auto& c : cases)
        EXPECT_EQ(destinationNotice(c.destination, *documentKindFromCode(c.type), c.language, c.recipients, c.shop),
                  c.notice);
    // In every language the sentence begins with a capital and names the document.
    for (const Language& each : languages().subspan(1)) { // after English
        const std::string language(each.code);
        // The shop name is left empty so that only the document word and the destination decide
        // the sentence.
        const std::string notice = destinationNotice(D::device, DocumentKind::pawnTicket, language, R::both, "");
        ASSERT_FALSE(notice.empty());
        // Comparing the first character with its upper-case form also passes for letters that have
        // no case.
        EXPECT_EQ(QString::fromStdString(notice).left(1), QString::fromStdString(notice).left(1).toUpper()) << notice;
        // The first character is dropped so that the match holds whether or not the word is
        // capitalised where it appears in the sentence.
        EXPECT_NE(notice.find(docWord(language, DocumentKind::pawnTicket).substr(1)), std::string::npos) << notice;
    }
}

TEST(InvoiceTextsTest, EmailSubjectAndBodyNameTheDocumentNumberAndShop)
{
    const struct {
        const char* language;
        const char* type;
        const char* company;
        const char* paired;
        const char* subject;
        const char* body;
    } cases[] = {
        {"en", "invoice", "Main Street Gold", "Web Shop", "Invoice #1001 - Main Street Gold",
         "Attached: Invoice #1001 from Main Street Gold."},
        {"en", "purchase_order", "  ", "Web Shop", "Purchase order #1001 - Web Shop",
         "Attached: Purchase order #1001 from Web Shop."},
        {"en", "pawn", "", "", "Pawn ticket #1001 - the shop", "Attached: Pawn ticket #1001 from the shop."},
        {"de", "invoice", "Goldankauf", "", "Rechnung #1001 - Goldankauf", "Im Anhang: Rechnung #1001 von Goldankauf."},
    };
    for (const auto& c : cases) {
        // The second case shows that a company made only of blanks falls back to the paired name.
        // When both are empty, the text says "the shop".
        const EmailText text = emailText(c.language, *documentKindFromCode(c.type), "1001", c.company, c.paired);
        EXPECT_EQ(text.subject, c.subject);
        EXPECT_EQ(text.body, c.body);
    }
}

} // namespace
} // namespace orlix
