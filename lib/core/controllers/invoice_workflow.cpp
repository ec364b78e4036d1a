/*
 * Carries one document from the customer form through an optional signature and photo to a number,
 * a rendered PDF, a journal entry and a delivery. start loads settings and pairing, and next
 * validates the form, checks the layout fits, and either asks for a signature or goes straight to
 * finalize. finalize posts to the shop when that is the destination, and the shop returns the
 * number; otherwise the local counter gives it. A shop failure asks the user through shopFailed,
 * and answerShopFailure either retries with the same idem key or switches destination. delivered
 * takes the delivery report, falls back from e-mail to keeping the file on the device, updates the
 * journal and finishes. Callbacks hold a QPointer so a workflow closed meanwhile does nothing, and
 * _busy and _finished allow only one document per opening.
 */
#include "controllers/invoice_workflow.h"

#include "base/i18n.h"
#include "base/qt_strings.h"
#include "services/invoice_counter.h"
#include "shop/orlix_shop_client.h"
#include "shop/shop_lines.h"

#include <QFileInfo>
#include <QPointer>

#include <nlohmann/json.hpp>

namespace orlix {

InvoiceWorkflow::InvoiceWorkflow(InvoiceInputs inputs, InvoiceWorkflowServices services, QObject* parent)
    : QObject(parent)
    , _inputs(std::move(inputs))
    , _services(std::move(services))
    , _idem(newIdem()) // every attempt to post this document to the shop carries this key
{
}

// The settings arrive through a callback, so the form may be shown before they are in. The pairing
// is read only when a shop client can be obtained.
void InvoiceWorkflow::start()
{
    InvoiceSettings::load(
        _services.preferences, [self = QPointer<InvoiceWorkflow>(this)](const InvoiceSettings& settings) {
            if (!self)
                return;
            self->_settings = settings;
            OrlixShopClient* client = self->_services.shopClient ? self->_services.shopClient() : nullptr;
            self->_pairing = client ? client->loadPairing() : std::nullopt;
            self->_recipients = settings.recipients;
            Q_EMIT self->formChanged();
        });
}

QString InvoiceWorkflow::text(const char* key, const TextArgs& args) const
{
    return qtText(orlix::tr(_inputs.language, key, args));
}

void InvoiceWorkflow::setPurchaseOrder(bool on)
{
    _form.purchaseOrder = on;
    Q_EMIT formChanged();
}

void InvoiceWorkflow::setRecipients(EmailRecipients recipients)
{
    _recipients = recipients;
    Q_EMIT formChanged();
}

// Depends on the settings and on whether a pairing was loaded, so the answer can change once
// start's callback has run.
InvoiceDestination InvoiceWorkflow::destination() const
{
    return effectiveDestination(_settings, _pairing.has_value());
}

// A non-blank company name wins over the paired shop's name. With neither, the result is empty.
std::string InvoiceWorkflow::shopName() const
{
    const std::string company = trimmedText(_inputs.companyName);
    if (!company.empty())
        return company;
    return _pairing ? _pairing->shopName : std::string();
}

std::string InvoiceWorkflow::notice() const
{
    return destinationNotice(destination(), kind(), _inputs.language, _recipients, shopName());
}

// True as soon as any one of the seven customer fields is non-blank after trimming.
bool InvoiceWorkflow::hasCustomerDetails() const
{
    for (const std::string* field : {&_form.name, &_form.address, &_form.email, &_form.phone, &_form.idNumber,
                                     &_form.birthdate, &_form.itemsFrom}) {
        if (!trimmedText(*field).empty())
            return true;
    }
    return false;
}

void InvoiceWorkflow::setStep(Step step)
{
    _step = step;
    Q_EMIT stepChanged(step);
}

void InvoiceWorkflow::next()
{
    // Only acts from the form step, and never while busy or after the document is finished.
    if (_busy || _finished || _step != Step::Form)
        return;
    if (const std::optional<FormAlert> problem = validateInvoiceForm(_form, _inputs.kind, _inputs.language)) {
        Q_EMIT alert(qtText(problem->title), qtText(problem->message), problem->field);
        return;
    }
    // Checked after validation but before the signature step, so an overlong document is caught
    // before anything is signed or numbered.
    if (!documentWillFit()) {
        // Found now, before the customer signs and before a number is used.
        Q_EMIT alert(
            text("alertDocTooLongTitle"),
            text("alertDocTooLong",
                 {{"doc", docWord(_inputs.language, kind())}, {"count", std::to_string(_inputs.items.size())}}),
            std::nullopt);
        return;
    }
    if (_form.collectSignature) {
        setStep(Step::Signature);
        return;
    }
    finalize(std::nullopt, std::nullopt);
}

// Lays out a trial document and asks the fits service about it. When no fits service is present,
// the document is assumed to fit.
bool InvoiceWorkflow::documentWillFit() const
{
    if (!_services.fits)
        return true;
    // A number as long as any shop or the local counter gives.
    const std::string number(10, '0');
    std::optional<QByteArray> picture;
    // When a signature will be collected, an empty picture is passed for both signature and photo
    // so the check lays out those areas.
    if (_form.collectSignature)
        picture = QByteArray();
    return _services.fits(invoiceDoc(_inputs, _form, number, picture, picture, notice()));
}

// Moves back only from the signature step when not busy. The return value says whether it moved.
bool InvoiceWorkflow::back()
{
    if (_busy || _step != Step::Signature)
        return false;
    setStep(Step::Form);
    return true;
}

void InvoiceWorkflow::signatureDone(const QByteArray& png)
{
    if (_busy || _step != Step::Signature)
        return;
    // An empty PNG means nothing was drawn, so the step stays on Signature.
    if (png.isEmpty()) {
        Q_EMIT signatureMissing(QStringLiteral("Signature"), QStringLiteral("Please sign before continuing."));
        return;
    }
    _signature = png;
    setStep(Step::Photo);
}

// A photo of nullopt means none was taken. finalize still receives the stored signature.
void InvoiceWorkflow::photoDone(const std::optional<QByteArray>& photo)
{
    if (_step != Step::Photo)
        return;
    _photo = photo;
    finalize(_signature, _photo);
}

void InvoiceWorkflow::finalize(const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo)
{
    if (_busy || _finished)
        return; // one document per opening
    // _busy is set before any asynchronous work, so repeated presses hit the guard above.
    _busy = true;
    _signature = signature;
    _photo = photo;
    Q_EMIT statusChanged(QString());
    setStep(Step::Busy);
    const InvoiceDestination where = destination();
    if (where == InvoiceDestination::orlixShop)
        postToShop();
    else
        numberAndDeliver(std::string(), where);
}

// A missing client takes the same failure path as a failed request, with the code "offline".
void InvoiceWorkflow::postToShop()
{
    const std::string shop = _pairing ? _pairing->shopName : std::string("OrlixShop");
    Q_EMIT statusChanged(text("shopSaving", {{"shop", shop}}));
    OrlixShopClient* client = _services.shopClient ? _services.shopClient() : nullptr;
    const auto failed = [self = QPointer<InvoiceWorkflow>(this)](const OrlixShopException& failure) {
        if (!self)
            return; // closed meanwhile: no document
        Q_EMIT self->statusChanged(QString());
        const std::string name =
            self->_pairing && !self->_pairing->shopName.empty() ? self->_pairing->shopName : std::string("OrlixShop");
        // A locked secret store is the user's to fix, and said in the user's language.
        const std::string error = failure.code() == "secret_store_locked"
            ? orlix::tr(self->_inputs.language, "shopSecretLocked")
            : (failure.message().empty() ? failure.code() : failure.message());
        const QString message = self->text(
            "shopFailMsg", {{"doc", docWord(self->_inputs.language, self->kind())}, {"shop", name}, {"error", error}});
        // Set just before asking, so answerShopFailure accepts exactly one answer to this failure.
        self->_askingShop = true;
        Q_EMIT self->shopFailed(self->text("shopFailTitle"), message);
    };
    if (!client) {
        failed(OrlixShopException("offline", "The shop website cannot be reached from here."));
        return;
    }
    // The body carries _idem, so every retry of this document sends the same key.
    const AnswerJson body = shopBody(_inputs, _form, _idem, _signature, _photo);
    client->createInvoice(
        body, [self = QPointer<InvoiceWorkflow>(this), failed](const ShopOutcome<ShopInvoiceResult>& outcome) {
            if (!self)
                return;
            if (const auto* result = std::get_if<ShopInvoiceResult>(&outcome))
                self->numberAndDeliver(result->number, InvoiceDestination::orlixShop);
            else
                failed(std::get<OrlixShopException>(outcome));
        });
}

void InvoiceWorkflow::answerShopFailure(InvoiceDestination answer)
{
    if (!_askingShop)
        return; // one answer per question
    _askingShop = false;
    // Retrying the shop goes through postToShop again. Any other answer numbers the document
    // locally for that destination.
    if (answer == InvoiceDestination::orlixShop)
        postToShop(); // the same idem again
    else
        numberAndDeliver(std::string(), answer);
}

void InvoiceWorkflow::numberAndDeliver(const std::string& number, InvoiceDestination destination)
{
    // make renders the document, builds the delivery, records it in the journal and only then
    // emits deliver. A render error ends the workflow, and a journal failure stops before
    // delivery.
    const auto make = [self = QPointer<InvoiceWorkflow>(this), destination](const std::string& n) {
        if (!self)
            return;
        const DocumentKind kind = self->kind();
        const std::string notice =
            destinationNotice(destination, kind, self->_inputs.language, self->_recipients, self->shopName());
        const InvoiceDoc doc = invoiceDoc(self->_inputs, self->_form, n, self->_signature, self->_photo, notice);
        const RenderedDocument rendered = self->_services.render
            ? self->_services.render(doc)
            : RenderedDocument {QByteArray(), QStringLiteral("No document writer is available.")};
        if (!rendered.error.isEmpty()) {
            self->finish(rendered.error);
            return;
        }
        DocumentDelivery delivery;
        delivery.pdf = rendered.pdf;
        delivery.fileName = qtText(doc.fileName());
        delivery.number = n;
        // A shop destination sets neither email nor keep, so delivered treats it as a document
        // that was only shown.
        delivery.email = destination == InvoiceDestination::email;
        delivery.keep = destination == InvoiceDestination::device;
        delivery.keepFolder = keepFolder(self->_settings);
        if (delivery.email) {
            const EmailText mail = emailText(self->_inputs.language, kind, n, self->_inputs.companyName,
                                             self->_pairing ? self->_pairing->shopName : std::string());
            delivery.subject = qtText(mail.subject);
            delivery.body = qtText(mail.body);
            delivery.recipients =
                qtTexts(emailRecipients(self->_recipients, self->_settings.ownerEmail, self->_form.email));
        }
        if (!self->journal(doc, delivery, destination))
            return;
        self->_delivery = delivery;
        Q_EMIT self->deliver(delivery);
    };
    // A number from the shop is used as is. Only an empty number asks the local counter.
    if (!number.empty()) {
        make(number);
        return;
    }
    LocalInvoiceCounter::next(
        _services.preferences,
        [self = QPointer<InvoiceWorkflow>(this), make](const std::optional<QString>& n, const QString& error) {
            if (!self)
                return;
            if (!n) {
                // Nothing was made: the form keeps what was typed, to be tried again once
                // the store is mended.
                self->_busy = false;
                self->setStep(Step::Form);
                Q_EMIT self->alert(QStringLiteral("No Document Number"),
                                   QStringLiteral("No document number could be given: %1").arg(error), std::nullopt);
                return;
            }
            make(n->toStdString());
        });
}

void InvoiceWorkflow::delivered(const DeliveryReport& report)
{
    // Without a pending delivery the report is ignored, so a second report for the same delivery
    // does nothing.
    if (!_delivery)
        return;
    const std::string doc = docWord(_inputs.language, kind());
    const auto notSent = [this](const QString& reason) {
        return text("mailNotSent", {{"reason", reason.toStdString()}});
    };
    // When the e-mail delivery failed outright, the same delivery is sent again as a file to keep.
    // _mailError carries the reason to that second report's keep branch.
    if (_delivery->email) {
        if (!report.error.isEmpty()) {
            // Neither e-mailed nor shared: kept on this device and shown, never lost.
            _mailError = report.mailError.isEmpty() ? report.error : report.mailError;
            _delivery->email = false;
            _delivery->keep = true;
            _delivery->keepFolder = keepFolder(_settings);
            Q_EMIT deliver(*_delivery);
            return;
        }
        _delivery.reset();
        // A report with no mail error counts as e-mailed. Otherwise the document was shared
        // instead, and that is recorded.
        journalDelivery(InvoiceDestination::email,
                        report.mailError.isEmpty() ? JournalDelivery::emailed : JournalDelivery::shared);
        if (!report.mailError.isEmpty()) {
            // The page says the document is e-mailed: the clerk learns that it was not.
            const QString where = report.sharedTo.isEmpty()
                ? text("mailShared", {{"doc", doc}})
                : text("mailSharedAt", {{"doc", doc}, {"path", report.sharedTo.toStdString()}});
            Q_EMIT told(text("mailNotSentTitle"), notSent(report.mailError) + QStringLiteral("\n\n") + where);
        }
        finish();
        return;
    }
    const DocumentDelivery done = *_delivery;
    _delivery.reset();
    // A delivery that was neither e-mailed nor kept came from the shop and was only shown. Its
    // report's error decides shown or failed, and it finishes with that error.
    if (!done.keep) {
        journalDelivery(InvoiceDestination::orlixShop,
                        report.error.isEmpty() ? JournalDelivery::shown : JournalDelivery::failed);
        finish(report.error);
        return;
    }
    journalDelivery(InvoiceDestination::device,
                    report.keptAt.isEmpty() ? JournalDelivery::failed : JournalDelivery::kept);
    // A keep that produced no path joins the earlier mail failure and any report error into one
    // failure text.
    if (report.keptAt.isEmpty()) {
        QString failure = text("keepFailed", {{"doc", doc}, {"error", report.keepError.toStdString()}});
        if (!_mailError.isEmpty())
            failure = notSent(_mailError) + QStringLiteral("\n\n") + failure;
        if (!report.error.isEmpty())
            failure += QStringLiteral("\n\n") + report.error;
        finish(failure);
        return;
    }
    // For example, a mail error followed by keptAt "/docs/x.pdf" tells the clerk both that the
    // mail was not sent and where the file was kept.
    const QString keptAt = text("keptAt", {{"doc", doc}, {"path", report.keptAt.toStdString()}});
    if (!_mailError.isEmpty())
        Q_EMIT told(text("mailNotSentTitle"), notSent(_mailError) + QStringLiteral("\n\n") + keptAt);
    else if (!report.error.isEmpty() || QFileInfo(report.keptAt).fileName() != done.fileName)
        Q_EMIT told(text("keptTitle"), keptAt); // not shown, or under another name than its own
    finish();
}

QDateTime InvoiceWorkflow::now() const
{
    return _services.clock ? _services.clock->now() : QDateTime::currentDateTime();
}

// With no journal service every document passes. The entry copies the rendered document's fields,
// so the journal matches what was printed.
bool InvoiceWorkflow::journal(const InvoiceDoc& doc, const DocumentDelivery& delivery, InvoiceDestination destination)
{
    if (!_services.journal)
        return true;
    JournalDocument entry;
    entry.number = doc.number;
    entry.kind = doc.kind;
    entry.createdAt = now();
    entry.language = doc.language;
    entry.customerName = doc.customerName;
    entry.customerAddress = doc.customerAddress;
    entry.customerEmail = doc.customerEmail;
    entry.customerPhone = doc.customerPhone;
    entry.idNumber = doc.idNumber;
    entry.birthdate = doc.birthdate;
    entry.itemsFrom = doc.itemsFrom;
    for (const ComboItem& item : doc.items) {
        JournalItem line {item.metal, item.purity, item.weight, item.unit, item.valueUsd, {}, {}};
        if (doc.formatMoney)
            line.valueText = doc.formatMoney(item.valueUsd);
        if (item.weighted) {
            // ordered_json keeps the keys in the order written here when dumped.
            nlohmann::ordered_json details {{"style", item.weighted->style},
                                            {"share", item.weighted->share},
                                            {"pieces", item.weighted->pieces},
                                            {"shell", item.weighted->shell},
                                            {"grossWeight", item.weighted->grossWeight}};
            line.weighted = details.dump();
        }
        entry.items.push_back(std::move(line));
    }
    entry.totalUsd = doc.total;
    entry.currency = _inputs.currency;
    if (doc.formatMoney)
        entry.totalText = doc.formatMoney(doc.total);
    entry.destination = destination;
    if (destination == InvoiceDestination::orlixShop)
        entry.shopNumber = doc.number; // the shop website gave it
    entry.fileName = delivery.fileName.toStdString();
    entry.pdf = delivery.pdf;
    const QString error = _services.journal->add(entry);
    if (error.isEmpty()) {
        // _journalId is read from the entry after add. journalDelivery skips updates while it is
        // 0.
        _journalId = entry.id;
        return true;
    }
    // Not made: the form keeps everything, and the number is never given to another document.
    _busy = false;
    setStep(Step::Form);
    Q_EMIT alert(
        text("journalFailTitle"),
        text("journalFailed",
             {{"doc", docWord(_inputs.language, kind())}, {"number", doc.number}, {"error", error.toStdString()}}),
        std::nullopt);
    return false;
}

// A failure here only tells the clerk, since the document already exists and has been delivered.
void InvoiceWorkflow::journalDelivery(InvoiceDestination destination, JournalDelivery delivery)
{
    if (!_services.journal || _journalId == 0)
        return;
    const QString error = _services.journal->setDelivery(_journalId, destination, delivery, now());
    if (!error.isEmpty()) {
        Q_EMIT told(
            text("journalFailTitle"),
            text("journalNotUpdated", {{"doc", docWord(_inputs.language, kind())}, {"error", error.toStdString()}}));
    }
}

// _finished blocks any further finalize or next. The successful paths pass an empty failure
// string.
void InvoiceWorkflow::finish(const QString& failure)
{
    _busy = false;
    _finished = true;
    setStep(Step::Form);
    Q_EMIT finished(failure);
}

} // namespace orlix
