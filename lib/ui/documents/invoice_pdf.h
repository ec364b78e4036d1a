#pragma once
// The one-page PDF of an invoice, purchase order or pawn ticket: US Letter, half-inch
// margins, drawn with Qt's PDF writer in a Helvetica-like sans face (Liberation Sans,
// embedded as a subset, so that every Latin letter of our four languages prints).

#include "models/invoice_doc.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace orlix {

struct InvoicePdf {
    QByteArray bytes; // a complete PDF file; empty when error is set
    QString error;    // empty on success; a sentence fit to show the user
};

// The page for doc, dated now (local time). A list longer than the page is drawn smaller
// to keep everything on the one page; a list that would need type smaller than half its
// size gives an error and no bytes, so a partial document is never delivered. Every
// character is printed: an amount wider than its column is set smaller (an error when it
// would be too small to read), other text wraps, breaking inside a word too wide for its
// line. Picture bytes that cannot be decoded give an error too.
InvoicePdf buildInvoicePdf(const InvoiceDoc& doc, const QDateTime& now = QDateTime::currentDateTime());

// Whether doc fits its one page by the rule buildInvoicePdf applies: a long list drawn
// smaller down to half its size, every amount whole in its column. A picture's box counts
// wherever the record holds a picture, whatever its bytes, so the fit can be checked before
// the signature and the photo are taken.
bool invoiceFits(const InvoiceDoc& doc);

// The date as the page prints it, "03/14/2025 02:05 PM", whatever the language.
QString invoiceDateText(const QDateTime& when);

} // namespace orlix
