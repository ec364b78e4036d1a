/*
 * Builds the invoice view's four pages in a stacked widget and keeps them in step with an
 * InvoiceWorkflow, which holds the form, the current step and the rules. Presses go to the
 * workflow (next, back, signatureDone, answerShopFailure, delivered), and its signals come back
 * here to switch pages, redraw the form, raise alerts, deliver the document and close the view.
 * Typed text is written straight into the workflow's form through member pointers, so the view
 * holds no copy of it. Dialogs come from the environment, and their callbacks guard the view or
 * the workflow with QPointer because either may be gone by the time a button is pressed.
 */
#include "views/invoice_view.h"

#include "base/i18n.h"
#include "documents/invoice_output.h"
#include "documents/invoice_pdf.h"
#include "models/invoice_texts.h"
#include "qt_text.h"
#include "theme.h"
#include "views/invoice_view_parts.h"
#include "views/setup_rows.h"
#include "widgets/buttons.h"
#include "widgets/plain_label.h"
#include "widgets/signature_pad.h"
#include "widgets/view_layer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orlix {

namespace invoice_parts {

// Gives the box an object name so it can be found with findChild, and a hand cursor like the other
// clickable parts.
QCheckBox* checkBox(QWidget* parent, const QString& text, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// The role is a dynamic property that a style sheet can select on; word wrap lets a long
// translated title break instead of widening the view.
QLabel* heading(QWidget* parent, const QString& text, const char* name)
{
    auto* label = plainLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("role", "invoice-heading");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The row is appended to the column at once, so the caller's buttons land at this point in the
// column's order.
QHBoxLayout* buttonRow(QBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);
    return row;
}

QPushButton* textButton(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setProperty("role", "text-button");
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace invoice_parts

using namespace invoice_parts;

InvoiceView::InvoiceView(InvoiceInputs inputs, InvoiceEnvironment environment, std::function<void()> onClose,
                         QWidget* parent)
    : QFrame(parent)
    , _inputs(std::move(inputs))
    , _environment(std::move(environment))
    , _onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("invoice-view"));
    setMaximumSize(500, 700);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The defaults are filled in before the workflow is made from the services, so the workflow
    // never sees an empty render or fits.
    if (!_environment.services.render) {
        _environment.services.render = [](const InvoiceDoc& doc) {
            const InvoicePdf pdf = buildInvoicePdf(doc);
            return RenderedDocument {pdf.bytes, pdf.error};
        };
    }
    if (!_environment.services.fits)
        _environment.services.fits = [](const InvoiceDoc& doc) { return invoiceFits(doc); };
    _workflow = new InvoiceWorkflow(_inputs, _environment.services, this);
    _pages = new QStackedWidget(this);
    column->addWidget(_pages);
    // showStep uses the integer value of a Step as the page index, so the builders must run in the
    // order of the Step values: form, signature, photo, busy.
    for (const auto& build :
         {&InvoiceView::buildForm, &InvoiceView::buildSignature, &InvoiceView::buildPhoto, &InvoiceView::buildBusy}) {
        auto* page = new QWidget(_pages);
        (this->*build)(page);
        _pages->addWidget(page);
    }

    // These connections come after the build loop because they name widgets the builders create;
    // _statusLine, for one, stays null until buildBusy has run.
    connect(_workflow, &InvoiceWorkflow::stepChanged, this, &InvoiceView::showStep);
    connect(_workflow, &InvoiceWorkflow::formChanged, this, &InvoiceView::refreshForm);
    connect(_workflow, &InvoiceWorkflow::alert, this, &InvoiceView::onAlert);
    connect(_workflow, &InvoiceWorkflow::signatureMissing, this,
            [this](const QString& title, const QString& message) { alert(title, message, _pad); });
    connect(_workflow, &InvoiceWorkflow::statusChanged, _statusLine, &QLabel::setText);
    connect(_workflow, &InvoiceWorkflow::shopFailed, this, &InvoiceView::askShopFailed);
    connect(_workflow, &InvoiceWorkflow::deliver, this, &InvoiceView::deliver);
    connect(_workflow, &InvoiceWorkflow::told, this,
            [this](const QString& title, const QString& message) { alert(title, message); });
    connect(_workflow, &InvoiceWorkflow::finished, this, &InvoiceView::finish);
    // The form is drawn and shown before start, so anything start emits already finds every page
    // and field in place.
    refreshForm();
    showStep(Step::Form);
    _workflow->start();
}

InvoiceView::~InvoiceView() = default;

QString InvoiceView::t(const char* key) const
{
    // Uses the language given in the inputs, not one read later, so every text of the view uses
    // one language.
    return qtText(orlix::tr(_inputs.language, key));
}

// ---- Form ----------------------------------------------------------------------------

void InvoiceView::buildForm(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("invoice-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll->viewport());
    content->setObjectName(QStringLiteral("invoice-content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(4);
    // A pawn ticket gets a fixed English title and an extra licence field first; every other kind
    // uses the translated title.
    const bool pawn = _inputs.kind == DocumentKind::pawnTicket;
    const DocumentKindInfo& opened = documentKindInfo(_inputs.kind);

    QLabel* title =
        heading(content, pawn ? QStringLiteral("Create Pawn Ticket") : t("invoiceTitle"), "invoice-heading");
    column->addWidget(title);
    scroll->setAccessibleName(title->text()); // the form, named as its heading
    // Makes a labelled single-line field whose every change is written into the workflow's form at
    // the given member; Return moves on to the next field instead of submitting.
    const auto line = [&](QWidget* parent, QBoxLayout* into, const QString& label, const QString& hint,
                          const char* name, std::string InvoiceForm::*field) {
        QLabel* caption = setupLabel(parent, label);
        into->addWidget(caption);
        QLineEdit* edit = setupInput(parent, hint);
        caption->setBuddy(edit); // a screen reader names the field after its label
        edit->setObjectName(QString::fromLatin1(name));
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { _workflow->editForm().*field = text.toStdString(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        into->addWidget(edit);
        return edit;
    };
    // The multi-line variant: plain text only, and since textChanged carries no text, the edit is
    // captured and read with toPlainText.
    const auto lines = [&](QWidget* parent, QBoxLayout* into, const QString& label, const QString& hint,
                           const char* name, std::string InvoiceForm::*field) {
        QLabel* caption = setupLabel(parent, label);
        into->addWidget(caption);
        auto* edit = new GrowingTextEdit(2, 0, parent);
        caption->setBuddy(edit);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(hint);
        edit->setAcceptRichText(false);
        connect(edit, &QTextEdit::textChanged, this,
                [this, edit, field] { _workflow->editForm().*field = edit->toPlainText().toStdString(); });
        into->addWidget(edit);
        return edit;
    };
    // This field and the purchase-order licence further down both write idNumber.
    if (pawn) { // a pawn ticket asks for the licence first
        line(content, column, QStringLiteral("Driver's License #"), QStringLiteral("DL or ID number"),
             "invoice-licence", &InvoiceForm::idNumber);
    }
    _nameField = line(content, column, t("customerName"), t("custNamePlaceholder"), "invoice-name", &InvoiceForm::name);
    lines(content, column, t("customerAddress"), t("custAddrPlaceholder"), "invoice-address", &InvoiceForm::address);
    _emailField = line(content, column, t("emailAddress"), QStringLiteral("name@example.com"), "invoice-email",
                       &InvoiceForm::email);
    _emailField->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _phoneField =
        line(content, column, t("phoneNumber"), QStringLiteral("(555) 555-5555"), "invoice-phone", &InvoiceForm::phone);
    _phoneField->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    // Only kinds that offer a purchase order get the box; whether the purchase block shows is
    // decided in refreshForm from the workflow's current kind, not from the box itself.
    if (opened.offersPurchaseOrder) {
        QCheckBox* purchase = checkBox(content, QStringLiteral("Is this a Purchase Order?"), "invoice-purchase-order");
        connect(purchase, &QCheckBox::toggled, _workflow, &InvoiceWorkflow::setPurchaseOrder);
        column->addSpacing(6);
        column->addWidget(purchase);
    }
    // The block is always built and starts in the layout; refreshForm hides it unless the
    // workflow's kind identifies the customer.
    _purchaseBlock = new QWidget(content);
    _purchaseBlock->setObjectName(QStringLiteral("invoice-purchase-block"));
    auto* block = new QVBoxLayout(_purchaseBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(4);
    if (opened.offersPurchaseOrder) {
        line(_purchaseBlock, block, QStringLiteral("Driver's License #"), QStringLiteral("DL or ID number"),
             "invoice-licence", &InvoiceForm::idNumber);
    }
    // Birthdate and items-from are kept so that onAlert can move the focus to them.
    _birthdateField = line(_purchaseBlock, block, QStringLiteral("Customer Birthdate *"), QStringLiteral("MM/DD/YYYY"),
                           "invoice-birthdate", &InvoiceForm::birthdate);
    _itemsFromField = lines(_purchaseBlock, block, QStringLiteral("Items Purchased Came From *"),
                            QStringLiteral("Where did the customer obtain these items?"), "invoice-items-from",
                            &InvoiceForm::itemsFrom);
    column->addWidget(_purchaseBlock);

    // The doubled ampersand shows as one "&", because a single one would mark a keyboard mnemonic.
    QCheckBox* collect = checkBox(content, QStringLiteral("Collect signature && photo ID"), "invoice-collect");
    // Only the form's flag is set here; the signature step itself follows when the workflow is
    // asked for next.
    connect(collect, &QCheckBox::toggled, this, [this](bool on) { _workflow->editForm().collectSignature = on; });
    column->addSpacing(6);
    column->addWidget(collect);

    _recipientsRow = new QWidget(content);
    _recipientsRow->setObjectName(QStringLiteral("invoice-recipients-row"));
    auto* recipients = new QHBoxLayout(_recipientsRow);
    recipients->setContentsMargins(0, 6, 0, 0);
    recipients->addWidget(setupLabel(_recipientsRow, t("invRecipients")));
    // Each chip carries the string form of an EmailRecipients value; refreshForm sets the current
    // chip from the workflow's recipients.
    _recipientChips = new ChipRow(_recipientsRow, QStringLiteral("invoice-recipients"),
                                  {{t("recipCustomer"), recipientsValue(EmailRecipients::customer)},
                                   {t("recipOwner"), recipientsValue(EmailRecipients::owner)},
                                   {t("recipBoth"), recipientsValue(EmailRecipients::both)}},
                                  [this](const std::string& value) {
                                      // For this document only; the settings stay as they are.
                                      _workflow->setRecipients(recipientsFromValue(value));
                                  });
    recipients->addWidget(_recipientChips, 1);
    column->addWidget(_recipientsRow);

    // The notice starts empty; refreshForm fills it from the workflow's notice.
    _notice = plainLabel(content);
    _notice->setObjectName(QStringLiteral("invoice-notice"));
    _notice->setWordWrap(true);
    column->addSpacing(8);
    column->addWidget(_notice);
    column->addSpacing(8);

    QHBoxLayout* row = buttonRow(column);
    QPushButton* generate = dialogButton(content, t("generatePdf"), theme::blue);
    generate->setObjectName(QStringLiteral("invoice-generate"));
    connect(generate, &QPushButton::clicked, this, &InvoiceView::onFormNext);
    QPushButton* cancel = dialogButton(content, t("cancel"), theme::grey);
    cancel->setObjectName(QStringLiteral("invoice-cancel"));
    connect(cancel, &QPushButton::clicked, this, &InvoiceView::cancelForm);
    row->addWidget(generate, 1);
    row->addWidget(cancel, 1);
    // The stretch keeps the form at the top when it is shorter than the scroll area.
    column->addStretch(1);
    scroll->setWidget(content);
}

QString InvoiceView::notice() const
{
    return _notice->text();
}

QString InvoiceView::status() const
{
    return _statusLine->text();
}

// Runs on every formChanged signal. For example, when the destination is email the recipients row
// shows and its chip follows the workflow's recipients; for any other destination the row is
// hidden.
void InvoiceView::refreshForm()
{
    _purchaseBlock->setVisible(documentKindInfo(_workflow->kind()).identifiesCustomer);
    _recipientsRow->setVisible(_workflow->destination() == InvoiceDestination::email);
    _recipientChips->setCurrent(recipientsValue(_workflow->recipients()));
    _notice->setText(qtText(_workflow->notice()));
}

void InvoiceView::alert(const QString& title, const QString& message, QWidget* focusAfter)
{
    // Without a dialog the alert is dropped, and no field gets the focus.
    if (!_environment.dialog)
        return;
    // The field may be deleted before OK is pressed; QPointer turns it null then, so setFocus is
    // skipped.
    QPointer<QWidget> field(focusAfter);
    _environment.dialog(title, message,
                        {{QStringLiteral("OK"), theme::blue,
                          [field] {
                              if (field)
                                  field->setFocus();
                          },
                          QStringLiteral("alert-ok")}},
                        0);
}

void InvoiceView::onAlert(const QString& title, const QString& message, std::optional<FormField> field)
{
    // The array is indexed by the integer value of FormField, so its order must follow the
    // FormField values; a field value of 3, for example, focuses the birthdate.
    QWidget* const fields[] = {_nameField, _emailField, _phoneField, _birthdateField, _itemsFromField};
    alert(title, message, field ? fields[static_cast<int>(*field)] : nullptr);
}

void InvoiceView::onFormNext()
{
    _workflow->next();
}

void InvoiceView::cancelForm()
{
    // Does nothing while a document is being made, on any page but the form, or when no one can
    // close the view.
    if (busy() || step() != Step::Form || !_onClose)
        return;
    // With nothing typed worth keeping, or no way to ask, the view closes at once.
    if (!_workflow->hasCustomerDetails() || !_environment.dialog) {
        _onClose();
        return;
    }
    // Escape and Enter both keep the form: only the Discard button throws it away.
    const QPointer<InvoiceView> self(this);
    // The last argument makes Keep editing (index 1) the cancel button, so Escape keeps the form.
    // Discard checks the state again because the view may have been deleted or moved on to another
    // step meanwhile.
    _environment.dialog(t("discardTitle"), t("discardMsg"),
                        {{t("discard"), theme::red,
                          [self] {
                              if (self && !self->busy() && self->step() == Step::Form && self->_onClose)
                                  self->_onClose();
                          },
                          QStringLiteral("invoice-discard")},
                         {t("keepEditing"), theme::blue, [] {}, QStringLiteral("invoice-keep-editing")}},
                        1);
}

// ---- Signature and photo ---------------------------------------------------------------

void InvoiceView::buildSignature(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(heading(page, QStringLiteral("Customer Signature"), "signature-heading"));
    _pad = new SignaturePad(page);
    // A fixed height gives the pad the same drawing area whatever the view's size.
    _pad->setFixedHeight(220);
    // A screen reader hears whether the pad holds a signature yet.
    _pad->setAccessibleName(t("a11ySignaturePad"));
    // Runs once now and again on each change, so the description always says whether the pad is
    // empty or signed.
    const auto describePad = [this] {
        _pad->setAccessibleDescription(t(_pad->isEmpty() ? "a11ySignatureEmpty" : "a11ySignatureSigned"));
    };
    describePad();
    connect(_pad, &SignaturePad::changed, this, describePad);
    column->addWidget(_pad);
    QHBoxLayout* row = buttonRow(column);
    QPushButton* clear = dialogButton(page, QStringLiteral("Clear"), theme::grey);
    clear->setObjectName(QStringLiteral("signature-clear"));
    connect(clear, &QPushButton::clicked, _pad, &SignaturePad::clear);
    QPushButton* done = dialogButton(page, QStringLiteral("Done  ›"), theme::blue);
    done->setObjectName(QStringLiteral("signature-done"));
    connect(done, &QPushButton::clicked, this, &InvoiceView::onSignatureDone);
    row->addWidget(clear, 1);
    row->addWidget(done, 1);
    QPushButton* back = textButton(page, QStringLiteral("← Back to Form"), "signature-back");
    // Back is handled by the workflow, which emits stepChanged when it leaves this step.
    connect(back, &QPushButton::clicked, _workflow, &InvoiceWorkflow::back);
    column->addWidget(back, 0, Qt::AlignCenter);
    column->addStretch(1);
}

void InvoiceView::onSignatureDone()
{
    // An empty pad sends an empty array; the workflow's signatureMissing signal then brings an
    // alert that returns the focus to the pad.
    _workflow->signatureDone(_pad->isEmpty() ? QByteArray() : _pad->toPng());
}

// ---- Making the document ------------------------------------------------------------------

void InvoiceView::buildBusy(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 40, 20, 40);
    column->addStretch(1);
    auto* progress = new QProgressBar(page);
    progress->setObjectName(QStringLiteral("invoice-progress"));
    // A range of 0 to 0 makes the bar a moving busy indicator with no percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    column->addWidget(progress);
    _statusLine = plainLabel(page);
    _statusLine->setObjectName(QStringLiteral("invoice-status"));
    _statusLine->setAlignment(Qt::AlignCenter);
    _statusLine->setWordWrap(true);
    column->addWidget(_statusLine);
    column->addStretch(1);
}

void InvoiceView::showStep(Step step)
{
    // The camera runs only while the photo page is shown; any other step stops it.
    if (step != Step::Photo)
        stopCamera();
    // The pad is cleared only when this page is entered from another one, so a repeated Signature
    // step keeps the strokes already drawn.
    if (step == Step::Signature && _pages->currentIndex() != static_cast<int>(step))
        _pad->clear(); // a fresh signature each time the step is reached from the form
    _pages->setCurrentIndex(static_cast<int>(step));
    // Focus follows the page: the name field on the form, the pad for signing, and the camera
    // starts on the photo page.
    if (step == Step::Form && _nameField)
        _nameField->setFocus();
    else if (step == Step::Signature)
        _pad->setFocus();
    else if (step == Step::Photo)
        launchCamera();
}

void InvoiceView::askShopFailed(const QString& title, const QString& message)
{
    // With no way to ask, the document is kept on the device.
    if (!_environment.dialog) {
        _workflow->answerShopFailure(InvoiceDestination::device);
        return;
    }
    // No tap outside and no Escape: the buyer decides what happens to the document.
    const auto answer = [workflow = QPointer<InvoiceWorkflow>(_workflow)](InvoiceDestination where) {
        if (workflow)
            workflow->answerShopFailure(where);
    };
    // A cancel button of -1 means neither Escape nor a tap outside closes the dialog, so one of
    // the three answers is always given.
    _environment.dialog(
        title, message,
        {{t("shopRetry"), theme::blue, [answer] { answer(InvoiceDestination::orlixShop); },
          QStringLiteral("shop-retry")},
         {t("shopUseEmail"), theme::grey, [answer] { answer(InvoiceDestination::email); },
          QStringLiteral("shop-email")},
         {t("shopKeep"), theme::grey, [answer] { answer(InvoiceDestination::device); }, QStringLiteral("shop-keep")}},
        -1);
}

void InvoiceView::deliver(const DocumentDelivery& delivery)
{
    const InvoiceOutput output(desktop());
    const QPointer<InvoiceWorkflow> workflow(_workflow);
    // The e-mail path reports once the mail is handed on, passing the outcome's error, mail error
    // and where it was shared to; the two keep fields stay empty.
    if (delivery.email) {
        output.email(window(), delivery.pdf, delivery.fileName, delivery.body, delivery.subject, delivery.recipients,
                     [workflow](const EmailOutcome& sent) {
                         if (workflow)
                             workflow->delivered(DeliveryReport {sent.error, sent.mailError, sent.sharedTo, {}, {}});
                     });
        return;
    }
    // Any failure to keep the file is written into the report's keepError and travels with it to
    // the workflow.
    DeliveryReport report;
    if (delivery.keep) {
        // Kept before the preview opens: closing it without printing or saving loses nothing,
        // and a computer without a preview still has the document.
        if (const std::optional<QString> path =
                InvoiceOutput::keep(delivery.pdf, delivery.keepFolder, delivery.fileName, report.keepError))
            report.keptAt = *path;
    }
    // The report is copied into the callback, which is mutable so the preview's error can be added
    // before it is reported.
    output.show(window(), delivery.pdf, delivery.fileName, [workflow, report](const QString& error) mutable {
        report.error = error;
        if (workflow)
            workflow->delivered(report);
    });
}

void InvoiceView::finish(const QString& failure)
{
    // An empty failure means the view finished with a document; only a real failure goes to the
    // program's handler, and it goes before the view is closed.
    if (!failure.isEmpty() && _environment.failed)
        _environment.failed(failure);
    if (_onClose)
        _onClose();
}

void InvoiceView::keyPressEvent(QKeyEvent* event)
{
    // Escape first asks the workflow to step back; only when it cannot, and the form is showing,
    // does it go through the discard check.
    if (event->key() == Qt::Key_Escape && !busy()) {
        if (_workflow->back())
            return;
        if (step() == Step::Form && _onClose) {
            cancelForm();
            return;
        }
    }
    // Enter presses the button that has the focus (Take, once the camera shows a picture),
    // as in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !busy()) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        // isAncestorOf makes sure the focused button belongs to this view and not to a window on
        // top of it.
        if (button && button->isEnabled() && isAncestorOf(button)) {
            button->click();
            return;
        }
    }
    // Every other key, and Escape or Enter that did nothing above, goes on to QFrame.
    QFrame::keyPressEvent(event);
}

} // namespace orlix
