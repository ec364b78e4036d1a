// The invoice form's check, in order, and the document record it makes.
#include "models/invoice_form.h"
#include "shop/shop_lines.h"

#include <gtest/gtest.h>

namespace orlix {
namespace {

// The check accepts this form, as the "complete" case shows. Birth date and origin are filled as
// well, so a purchase-order case fails only on the field it clears.
InvoiceForm filled()
{
    InvoiceForm form;
    form.name = "Zoë Ægir";
    form.email = "zoe@example.com";
    form.phone = "(555) 555-5555";
    form.birthdate = "01/02/1980";
    form.itemsFrom = "Estate";
    return form;
}

TEST(InvoiceFormTest, TheFirstMissingOrWrongFieldIsReported)
{
    const struct {
        const char* name;
        // Each change is applied to a fresh copy of filled(), so the cases do not affect one
        // another.
        std::function<void(InvoiceForm&)> change;
        const char* kind;
        const char* language;
        // std::nullopt means the form passes the check.
        std::optional<FormAlert> alert;
    } cases[] = {
        {"complete", [](InvoiceForm&) {}, "invoice", "en", std::nullopt},
        {"blank name", [](InvoiceForm& f) { f.name = "   "; }, "invoice", "en",
         FormAlert {"Required", "Customer name is required.", FormField::name}},
        {"name before e-mail", [](InvoiceForm& f) { f.name.clear(), f.email.clear(); }, "invoice", "en",
         FormAlert {"Required", "Customer name is required.", FormField::name}},
        {"no e-mail", [](InvoiceForm& f) { f.email = " "; }, "invoice", "en",
         FormAlert {"Required", "Customer email is required.", FormField::email}},
        {"no dot after the at sign", [](InvoiceForm& f) { f.email = "zoe@example"; }, "invoice", "en",
         FormAlert {"Invalid Email", "Please enter a valid email address.", FormField::email}},
        {"a dot and a letter make it valid", [](InvoiceForm& f) { f.email = "zoe@example.c"; }, "invoice", "en",
         std::nullopt},
        {"no phone", [](InvoiceForm& f) { f.phone.clear(); }, "invoice", "en",
         FormAlert {"Required", "Customer phone is required.", FormField::phone}},
        {"in German", [](InvoiceForm& f) { f.phone.clear(); }, "invoice", "de",
         FormAlert {"Pflichtfeld", "Die Telefonnummer des Kunden ist erforderlich.", FormField::phone}},
        // Birth date and origin are asked only of purchase orders and pawn tickets, in English.
        {"invoice without birth date", [](InvoiceForm& f) { f.birthdate.clear(); }, "invoice", "en", std::nullopt},
        {"purchase order without birth date",
         [](InvoiceForm& f) {
             // The language here is German, yet the expected alert is the English one.
             f.purchaseOrder = true;
             f.birthdate.clear();
         },
         "invoice", "de",
         FormAlert {"Required", "Customer Birthdate is required for a Purchase Order.", FormField::birthdate}},
        {"pawn ticket without origin",
         [](InvoiceForm& f) {
             f.purchaseOrder = true;
             // An origin of spaces alone counts as missing, as a blank name does.
             f.itemsFrom = " ";
         },
         "pawn", "fr",
         FormAlert {"Required", "Items Purchased Came From is required for a Pawn Ticket.", FormField::itemsFrom}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceForm form = filled();
        c.change(form);
        // The case's kind string "pawn" selects a pawn ticket; any other string selects an
        // invoice.
        EXPECT_EQ(validateInvoiceForm(form,
                                      std::string(c.kind) == "pawn" ? DocumentKind::pawnTicket : DocumentKind::invoice,
                                      c.language),
                  c.alert);
    }
}

TEST(InvoiceFormTest, TheDocumentTakesTheTrimmedTextsAndTheCalculatorsList)
{
    InvoiceInputs inputs;
    inputs.kind = DocumentKind::pawnTicket;
    inputs.items = {ComboItem {}};
    inputs.items[0].metal = "Gold";
    inputs.total = 12.5;
    inputs.companyName = "Main Street Gold";
    inputs.language = "es";
    InvoiceForm form = filled();
    // The leading spaces and the trailing space and newline are trimmed away in the document.
    form.name = "  Zoë Ægir \n";
    form.idNumber = " D123 ";
    form.purchaseOrder = true;
    const InvoiceDoc doc = invoiceDoc(inputs, form, "1001", QByteArray("sig"), std::nullopt, "Notice.");
    // The kind stays a pawn ticket although purchaseOrder is set, matching documentKindOf below.
    EXPECT_EQ(doc.kind, DocumentKind::pawnTicket);
    EXPECT_EQ(doc.customerName, "Zoë Ægir");
    EXPECT_EQ(doc.idNumber, "D123");
    EXPECT_EQ(doc.number, "1001");
    EXPECT_EQ(doc.language, "es");
    ASSERT_EQ(doc.items.size(), 1u);
    EXPECT_EQ(doc.items[0].metal, "Gold");
    EXPECT_EQ(doc.total, 12.5);
    EXPECT_EQ(doc.signaturePng, QByteArray("sig"));
    EXPECT_FALSE(doc.photo.has_value());
    EXPECT_EQ(doc.notice, "Notice.");
    // The purchase-order choice makes an invoice a purchase order; a pawn ticket stays one.
    EXPECT_EQ(documentKindOf(DocumentKind::invoice, true), DocumentKind::purchaseOrder);
    EXPECT_EQ(documentKindOf(DocumentKind::invoice, false), DocumentKind::invoice);
    EXPECT_EQ(documentKindOf(DocumentKind::pawnTicket, true), DocumentKind::pawnTicket);
    EXPECT_EQ(documentKindOf(DocumentKind::pawnTicket, false), DocumentKind::pawnTicket);
}

// The body the shop receives: its keys in their order, the purchase order's extras only for
// purchase orders and pawn tickets, the pictures only when there are any.
TEST(InvoiceFormTest, TheShopBodyKeepsItsKeyOrderAndLeavesOutWhatIsAbsent)
{
    // Lists the keys in the order items() yields them, so the comparisons below check key order,
    // not only presence.
    const auto keys = [](const AnswerJson& object) {
        std::vector<std::string> names;
        for (const auto& [key, value] : object.items())
            names.push_back(key);
        return names;
    };
    InvoiceInputs inputs;
    inputs.items = {ComboItem {}};
    inputs.items[0].metal = "Gold";
    inputs.items[0].unit = "g";
    // A total of 12.345 goes into the body as 12.35, with two decimals.
    inputs.total = 12.345;
    InvoiceForm form = filled();
    form.address = " 1 Main St ";

    // With neither a signature nor a photo and purchaseOrder off, the body has no items_from,
    // signature or photo key.
    AnswerJson body = shopBody(inputs, form, "00ff", std::nullopt, std::nullopt);
    EXPECT_EQ(keys(body), (std::vector<std::string> {"idem", "doc", "customer", "items", "total", "currency"}));
    EXPECT_EQ(keys(body["customer"]), (std::vector<std::string> {"name", "address", "email", "phone"}));
    EXPECT_EQ(body["doc"], "invoice");
    // The address is sent trimmed, as " 1 Main St " becomes "1 Main St".
    EXPECT_EQ(body["customer"]["address"], "1 Main St");
    EXPECT_EQ(body["total"].get<double>(), 12.35);
    EXPECT_EQ(body["currency"], "USD");
    ASSERT_EQ(body["items"].size(), 1u);

    // purchaseOrder adds items_from at the top level and dob and id_number to the customer, and
    // changes doc to "purchase_order".
    form.purchaseOrder = true;
    form.idNumber = " D1 ";
    body = shopBody(inputs, form, "00ff", QByteArray("png"), QByteArray("jpg"));
    EXPECT_EQ(keys(body),
              (std::vector<std::string> {"idem", "doc", "customer", "items", "total", "currency", "items_from",
                                         "signature", "photo"}));
    EXPECT_EQ(keys(body["customer"]),
              (std::vector<std::string> {"name", "address", "email", "phone", "dob", "id_number"}));
    EXPECT_EQ(body["doc"], "purchase_order");
    EXPECT_EQ(body["customer"]["id_number"], "D1");
    // The signature is sent as a PNG data URL and the photo as bare base64; these are the base64
    // forms of the given bytes, "png" and "jpg".
    EXPECT_EQ(body["signature"], "data:image/png;base64,cG5n");
    EXPECT_EQ(body["photo"], "anBn");
}

} // namespace
} // namespace orlix
