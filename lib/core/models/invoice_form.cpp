/*
 * Checks the customer form and turns it, with what the calculator handed over, into an InvoiceDoc.
 * Both the check and the builder take the document kind from documentKindOf, fed with a starting
 * kind and the purchase-order box. invoiceDoc does no checking of its own.
 */
#include "models/invoice_form.h"

#include "base/i18n.h"
#include "base/qt_strings.h"
#include "models/invoice_texts.h"

#include <QString>

namespace orlix {

DocumentKind formDocumentKind(const InvoiceInputs& inputs, const InvoiceForm& form)
{
    return documentKindOf(inputs.kind, form.purchaseOrder);
}

std::optional<FormAlert> validateInvoiceForm(const InvoiceForm& form, DocumentKind opened, const std::string& language)
{
    // Builds the alert for an empty field: the shared translated "required" title, the field's own
    // message, and the field to focus.
    const auto required = [&language](const char* key, FormField field) {
        return FormAlert {tr(language, "alertRequired"), tr(language, key), field};
    };
    if (trimmedText(form.name).empty())
        return required("alertNameRequired", FormField::name);
    if (trimmedText(form.email).empty())
        return required("alertEmailRequired", FormField::email);
    // Runs only after the e-mail is known to be non-empty, so an empty address is reported as
    // missing rather than malformed.
    if (!isEmailAddress(form.email))
        return FormAlert {tr(language, "alertInvalidEmail"), tr(language, "alertValidEmail"), FormField::email};
    if (trimmedText(form.phone).empty())
        return required("alertPhoneRequired", FormField::phone);
    // The kind the view was opened with, as changed by the purchase-order box, decides whether the
    // two identity checks below apply.
    const DocumentKindInfo& kind = documentKindInfo(documentKindOf(opened, form.purchaseOrder));
    if (kind.identifiesCustomer) {
        // These two are English in every language.
        const std::string word = kind.formWord;
        if (trimmedText(form.birthdate).empty())
            return FormAlert {"Required", "Customer Birthdate is required for a " + word + ".", FormField::birthdate};
        if (trimmedText(form.itemsFrom).empty())
            return FormAlert {"Required", "Items Purchased Came From is required for a " + word + ".",
                              FormField::itemsFrom};
    }
    return std::nullopt;
}

InvoiceDoc invoiceDoc(const InvoiceInputs& inputs, const InvoiceForm& form, const std::string& number,
                      const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo,
                      const std::string& notice)
{
    InvoiceDoc doc;
    doc.kind = formDocumentKind(inputs, form);
    doc.number = number;
    doc.language = inputs.language;
    doc.companyName = inputs.companyName;
    doc.companyAddress = inputs.companyAddress;
    doc.disclaimer = inputs.disclaimer;
    // Every typed text is trimmed here as validation trimmed it, so the record does not carry
    // surrounding blanks.
    doc.customerName = trimmedText(form.name);
    doc.customerAddress = trimmedText(form.address);
    doc.customerEmail = trimmedText(form.email);
    doc.customerPhone = trimmedText(form.phone);
    doc.idNumber = trimmedText(form.idNumber);
    doc.birthdate = trimmedText(form.birthdate);
    doc.itemsFrom = trimmedText(form.itemsFrom);
    doc.items = inputs.items;
    doc.total = inputs.total;
    doc.formatMoney = inputs.formatMoney;
    doc.signaturePng = signature;
    doc.photo = photo;
    doc.notice = notice;
    // Both are needed because the line is built through formatMoney, and calling an empty
    // std::function throws bad_function_call. Without them spotPrices stays empty, meaning no
    // line.
    if (inputs.spotPrices && inputs.formatMoney)
        doc.spotPrices = spotPricesLine(*inputs.spotPrices, inputs.language, inputs.formatMoney);
    return doc;
}

} // namespace orlix
