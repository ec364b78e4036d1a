#pragma once
// The kinds of document the program makes, with everything that differs between them in
// one table: adding a kind means one row here plus its texts.

#include <optional>
#include <string_view>

namespace orlix {

enum class DocumentKind { invoice, purchaseOrder, pawnTicket };

struct DocumentKindInfo {
    DocumentKind kind;
    const char* code;       // the shop website's "doc" value: "invoice", "purchase_order", "pawn"
    const char* title;      // the page's title, never translated
    const char* filePrefix; // the PDF's file name before the number
    const char* wordKey;    // the text key of its word inside sentences ("invoice", "pawn ticket")
    const char* formWord;   // how the required-field alerts name it (English in every language)
    // Asks who the customer is and where the items came from (birth date, origin, the
    // disclaimer on the page); the shop receives them.
    bool identifiesCustomer;
    // The form offers "Is this a Purchase Order?", which makes it a purchase order.
    bool offersPurchaseOrder;
};

const DocumentKindInfo& documentKindInfo(DocumentKind kind);
// The kind of a shop code; absent for any other text.
std::optional<DocumentKind> documentKindFromCode(std::string_view code);

// The kind a form makes: the purchase-order choice turns a kind that offers it into a
// purchase order; any other kind stays what it is.
DocumentKind documentKindOf(DocumentKind opened, bool purchaseOrder);

} // namespace orlix
