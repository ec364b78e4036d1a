/*
 * Maps each document kind to its fixed details through a three-row table. documentKindInfo finds a
 * row by enumerator and documentKindFromCode finds one by shop code. documentKindOf applies the
 * purchase-order choice using a row's offersPurchaseOrder flag.
 */
#include "models/document_kind.h"

namespace orlix {

namespace {

constexpr DocumentKindInfo kinds[] = {
    {DocumentKind::invoice, "invoice", "INVOICE", "Invoice", "docInvoice", "Invoice", false, true},
    {DocumentKind::purchaseOrder, "purchase_order", "PURCHASE ORDER", "Purchase-Order", "docPurchaseOrder",
     "Purchase Order", true, false},
    {DocumentKind::pawnTicket, "pawn", "PAWN TICKET", "Pawn-Ticket", "docPawnTicket", "Pawn Ticket", true, false},
};

} // namespace

const DocumentKindInfo& documentKindInfo(DocumentKind kind)
{
    for (const DocumentKindInfo& info : kinds) {
        if (info.kind == kind)
            return info;
    }
    return kinds[0]; // unreachable: every enumerator has its row
}

std::optional<DocumentKind> documentKindFromCode(std::string_view code)
{
    for (const DocumentKindInfo& info : kinds) {
        // The comparison is exact and case-sensitive, so "Invoice" matches no row.
        if (code == info.code)
            return info.kind;
    }
    return std::nullopt;
}

DocumentKind documentKindOf(DocumentKind opened, bool purchaseOrder)
{
    // For example, an invoice with purchaseOrder true stays an invoice because its row does not
    // offer it, while a pawn ticket becomes a purchase order.
    return purchaseOrder && documentKindInfo(opened).offersPurchaseOrder ? DocumentKind::purchaseOrder : opened;
}

} // namespace orlix
