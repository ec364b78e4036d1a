#pragma once
// One document from the customer's details to its delivery, without widgets: the form and
// its checks, the signature and photo steps, numbering by the paired shop website (the same
// idempotency key on every attempt) or by the local counter, the question when the shop
// cannot be reached, drawing the document and choosing where it goes. A view draws the step
// it is told and hands presses in; a document is made exactly once per workflow.

#include "base/clock.h"
#include "base/i18n.h"
#include "models/invoice_form.h"
#include "models/invoice_texts.h"
#include "services/document_journal.h"
#include "services/invoice_settings.h"
#include "services/preferences.h"
#include "shop/shop_protocol.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace orlix {

class OrlixShopClient;

// A drawn document: its PDF bytes, or why it could not be drawn.
struct RenderedDocument {
    QByteArray pdf;
    QString error;
};

// What the workflow reaches outside itself.
struct InvoiceWorkflowServices {
    Preferences preferences;                      // invoice settings, pairing, local counter
    std::function<OrlixShopClient*()> shopClient; // null or answering null: no shop reachable
    std::function<RenderedDocument(const InvoiceDoc&)> render;
    // Whether a document fits its one page, by the rule render applies; a picture's box
    // counts wherever the record holds a picture, whatever its bytes. Null: not checked.
    std::function<bool(const InvoiceDoc&)> fits;
    // Every document is written here once drawn, before it is handed over; null: not kept.
    DocumentJournal* journal = nullptr;
    const Clock* clock = nullptr; // the journal's times; null: the machine's clock
};

// A finished document and where it goes: e-mailed (with its draft's texts), else shown for
// printing or saving; a document kept on this device is saved in keepFolder first.
struct DocumentDelivery {
    QByteArray pdf;
    QString fileName;
    std::string number;
    bool email = false;
    QString subject;
    QString body;
    QStringList recipients;
    bool keep = false;
    QString keepFolder;
};

// How a delivery went. error: the document could not be e-mailed, shared or shown; mailError:
// why no e-mail draft was opened; sharedTo: where sharing saved the copy instead; keptAt or
// keepError: where the document was kept on this device, or why it could not be.
struct DeliveryReport {
    QString error;
    QString mailError;
    QString sharedTo;
    QString keptAt;
    QString keepError;
};

class InvoiceWorkflow : public QObject {
    Q_OBJECT
public:
    enum class Step { Form, Signature, Photo, Busy };

    // A fresh form and a fresh idempotency key; start() reads the settings and the pairing.
    InvoiceWorkflow(InvoiceInputs inputs, InvoiceWorkflowServices services, QObject* parent = nullptr);

    // Reads the invoice settings and the pairing; formChanged once they are in.
    void start();

    const InvoiceInputs& inputs() const { return _inputs; }
    const InvoiceForm& form() const { return _form; }
    // The form's texts and choices as typed; the choices change the notice.
    InvoiceForm& editForm() { return _form; }
    void setPurchaseOrder(bool on);
    void setRecipients(EmailRecipients recipients);

    Step step() const { return _step; }
    const std::string& idem() const { return _idem; }
    DocumentKind kind() const { return formDocumentKind(_inputs, _form); }
    InvoiceDestination destination() const;
    EmailRecipients recipients() const { return _recipients; }
    // The sentence that tells the customer where the document goes.
    std::string notice() const;
    bool isFinished() const { return _finished; }
    // Whether anything of the customer's has been typed into the form (blanks do not count).
    bool hasCustomerDetails() const;

    // ---- Presses -----------------------------------------------------------------------
    // The form's button: checks the form and that the document will fit its page, then the
    // signature step or the document. A form that fails keeps everything typed.
    void next();
    // Back from the signature to the form; false where there is no way back.
    bool back();
    // The signature as a PNG; an empty one asks for a signature and stays.
    void signatureDone(const QByteArray& png);
    // The photo step ended: with a photo, or without one.
    void photoDone(const std::optional<QByteArray>& photo);
    // Makes the document once; a second call while one is made does nothing.
    void finalize(const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo);
    // The answer to shopFailed: try the shop again, e-mail instead or keep on this device.
    void answerShopFailure(InvoiceDestination answer);
    // How the delivery went; an e-mail that could not be handed over at all is kept on
    // this device and shown instead, and the clerk is told that nothing was sent.
    void delivered(const DeliveryReport& report);
    void delivered(const QString& error) { delivered(DeliveryReport {error, {}, {}, {}, {}}); }

Q_SIGNALS:
    void stepChanged(InvoiceWorkflow::Step step);
    // The destination, recipients or kind changed: the notice and the form's blocks.
    void formChanged();
    // An alert; field, when given, is the form field it is about.
    void alert(const QString& title, const QString& message, std::optional<FormField> field);
    // The signature step's alert: nothing was signed.
    void signatureMissing(const QString& title, const QString& message);
    void statusChanged(const QString& status);
    // The shop could not keep the document: ask, then answerShopFailure.
    void shopFailed(const QString& title, const QString& message);
    void deliver(const DocumentDelivery& delivery);
    // Words for the clerk on what became of the document, when it went otherwise than the
    // form said (no e-mail sent) or where it went is not in sight (kept without a preview).
    void told(const QString& title, const QString& message);
    // The workflow is over; failure says why when no document could be made or handed over.
    void finished(const QString& failure);

private:
    QString text(const char* key, const TextArgs& args = {}) const;
    // The document as it will be drawn, with room for what is not known yet: the number and,
    // when they are collected, the signature and the photo.
    bool documentWillFit() const;
    std::string shopName() const;
    void setStep(Step step);
    void postToShop();
    void numberAndDeliver(const std::string& number, InvoiceDestination destination);
    void finish(const QString& failure = QString());
    // Writes the drawn document to the journal; false (and the form back) when it cannot be.
    bool journal(const InvoiceDoc& doc, const DocumentDelivery& delivery, InvoiceDestination destination);
    // Notes in the journal how the document was handed over.
    void journalDelivery(InvoiceDestination destination, JournalDelivery delivery);
    QDateTime now() const;

    InvoiceInputs _inputs;
    InvoiceWorkflowServices _services;
    InvoiceForm _form;
    InvoiceSettings _settings;
    std::optional<ShopPairing> _pairing;
    EmailRecipients _recipients = EmailRecipients::both;
    std::string _idem;
    std::optional<QByteArray> _signature;
    std::optional<QByteArray> _photo;
    std::optional<DocumentDelivery> _delivery; // while it is being handed over
    QString _mailError;                        // why the e-mail was not sent, once it was not
    qint64 _journalId = 0;                     // the document's entry in the journal
    Step _step = Step::Form;
    bool _busy = false;
    bool _finished = false;
    bool _askingShop = false;
};

} // namespace orlix
