#pragma once
// The invoice view's form without its widgets: the customer's details as typed, the
// choices, the check that a document may be made, and the document record built from it.

#include "base/answer_json.h"
#include "models/invoice_doc.h"

#include <optional>
#include <string>

namespace orlix {

struct InvoiceForm {
    std::string name;
    std::string address;
    std::string email;
    std::string phone;
    std::string idNumber;
    std::string birthdate;
    std::string itemsFrom;
    bool purchaseOrder = false; // "Is this a Purchase Order?", where the kind offers it
    bool collectSignature = false;
};

// The field a form alert is about, to be given the focus once the alert is closed.
enum class FormField { name, email, phone, birthdate, itemsFrom };

struct FormAlert {
    std::string title;
    std::string message;
    FormField field = FormField::name;
    bool operator==(const FormAlert&) const = default;
};

// The first reason the form cannot make a document, in the view's language, or nothing:
// name, e-mail (present, then well formed), phone, and for purchase orders and pawn tickets
// the birth date and where the items came from. Values are trimmed first. opened is the
// kind the view was opened for.
std::optional<FormAlert> validateInvoiceForm(const InvoiceForm& form, DocumentKind opened, const std::string& language);

// What the calculator hands the view for one document.
struct InvoiceInputs {
    DocumentKind kind = DocumentKind::invoice; // the kind of the button that opened the view
    std::vector<ComboItem> items;
    double total = 0;
    std::string companyName;
    std::string companyAddress;
    std::string disclaimer;
    std::string language = "en";
    std::function<std::string(double usd)> formatMoney;
    std::string currency = "USD"; // the display currency formatMoney writes, for the journal
    // Printed under the table and sent to the shop only when the shop asks for it.
    std::optional<SpotPricesUsed> spotPrices;
};

// The kind of document the form makes.
DocumentKind formDocumentKind(const InvoiceInputs& inputs, const InvoiceForm& form);

// The document record: the form's texts trimmed, the calculator's list and settings.
InvoiceDoc invoiceDoc(const InvoiceInputs& inputs, const InvoiceForm& form, const std::string& number,
                      const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo,
                      const std::string& notice);

} // namespace orlix
