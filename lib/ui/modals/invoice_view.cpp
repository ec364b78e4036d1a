/*
 * Runs the invoice or pawn-ticket modal as four stacked pages: a customer form, a signature pad, a
 * photo-ID step and a busy page. The form copies each field straight into _form. Once it passes
 * validation, it either goes on to the signature and photo steps or straight to finalize. The
 * photo step tries the desktop camera, falls back to a file chooser, and ends in finalize with
 * whatever signature and photo were kept. finalize picks the destination from the loaded settings
 * and pairing, posts to the shop when that is the destination, takes a number from the shop or the
 * local counter, builds the PDF and shows or e-mails it. Late callbacks are held off by QPointer
 * guards, camera run numbers, _busy and _finished, and finish closes the view through onClose.
 */
#include "modals/invoice_view.h"

#include "documents/invoice_output.h"
#include "documents/invoice_pdf.h"
#include "i18n.h"
#include "modals/setup_rows.h"
#include "models/invoice_texts.h"
#include "qt_text.h"
#include "services/invoice_counter.h"
#include "shop/orlix_shop_client.h"
#include "theme.h"
#include "widgets/buttons.h"
#include "widgets/camera_preview.h"
#include "widgets/overlay_layer.h"
#include "widgets/signature_pad.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orlix {

namespace {

// A photo ID is kept as a camera app delivers it: a JPEG of quality 70, at most this many
// pixels on its longer side, whether it was taken or chosen from a file.
constexpr int photoLongestSide = 1600;
constexpr int photoQuality = 70;

// Makes a named check box with a pointing-hand cursor; the caller places it and connects its
// toggled signal.
QCheckBox* checkBox(QWidget* parent, const QString& text, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// Centred, word-wrapping heading label that carries the role property invoice-heading besides its
// own object name.
QLabel* heading(QWidget* parent, const QString& text, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("role", "invoice-heading");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Appends a new horizontal row with 8-pixel spacing to column and returns it; the column's layout
// owns the row.
QHBoxLayout* buttonRow(QBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);
    return row;
}

// Flat push button tagged with the text-button role, used for the secondary actions such as Back
// and Skip Photo.
QPushButton* textButton(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setProperty("role", "text-button");
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A picture kept as the photo ID: a JPEG of quality 70, at most photoLongestSide pixels on
// its longer side. Empty when it cannot be encoded.
QByteArray photoBytes(QImage image)
{
    // Only shrinks: a 4000x3000 picture becomes 1600x1200 with its aspect ratio kept, while a
    // 1200x900 one is left as it is.
    if (std::max(image.width(), image.height()) > photoLongestSide)
        image = image.scaled(photoLongestSide, photoLongestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The null check comes first, so a null image is not converted. Converting to RGB32 drops any
    // alpha channel before JPEG encoding, and a failed save gives the empty result that callers
    // test for.
    if (image.isNull() || !image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", photoQuality))
        return QByteArray();
    return bytes;
}

// The picture bytes of a chosen file, or nothing and why not.
std::optional<QByteArray> photoFromFile(const QString& path, QString& error)
{
    // Each of the three failures below leaves its own message in error and returns nothing; the
    // caller shows that message as it is.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // fromData works out the format from the bytes themselves, so the file's extension does not
    // decide whether it can be read.
    const QImage image = QImage::fromData(file.readAll());
    if (image.isNull()) {
        error = QStringLiteral("%1 is not a picture.").arg(path);
        return std::nullopt;
    }
    // Re-encoded the same way as a camera picture, so a chosen file and a capture end up stored
    // alike.
    QByteArray bytes = photoBytes(image);
    if (bytes.isEmpty()) {
        error = QStringLiteral("Could not read %1 as a picture.").arg(path);
        return std::nullopt;
    }
    return bytes;
}

// text as a sentence, ending in a full stop, to be followed by another.
QString sentence(const QString& text)
{
    // Example: "Device busy" becomes "Device busy.", while "No camera was found on this computer."
    // is kept as it is, so joining two sentences does not double the full stop.
    return text.endsWith(u'.') ? text : text + u'.';
}

// The camera a photo ID is taken with: the first rear camera, else the system's default.
const platform::CameraDevice& preferredCamera(const QList<platform::CameraDevice>& cameras)
{
    // Precondition: cameras is not empty, because front() is used when no rear camera is listed;
    // openCamera checks for an empty list before calling this.
    for (const platform::CameraDevice& camera : cameras) {
        if (camera.rear)
            return camera;
    }
    return cameras.front();
}

} // namespace

// Builds every page up front, then starts on the form and asks for the stored settings; until they
// arrive, the form shows the destination worked out from whatever _settings and _pairing hold at
// construction.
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
    _pages = new QStackedWidget(this);
    column->addWidget(_pages);
    // Pages are added in the order Form, Signature, Photo, Busy, and showStep uses the step's
    // integer value as the page index, so this list must follow the order of Step.
    for (const auto& build :
         {&InvoiceView::buildForm, &InvoiceView::buildSignature, &InvoiceView::buildPhoto, &InvoiceView::buildBusy}) {
        auto* page = new QWidget(_pages);
        (this->*build)(page);
        _pages->addWidget(page);
    }

    // A fresh document: every attempt to post it to the shop carries this key.
    _form.purchaseOrder = _inputs.kind == "pawn";
    _idem = newIdem();
    // A pawn ticket starts as a purchase order and its form has no box to change that, so the
    // birthdate and items-from fields show from the start.
    refreshForm();
    showStep(Step::Form);
    // Asynchronous: the view may already be on screen when the settings and pairing arrive.
    loadDestination();
}

InvoiceView::~InvoiceView() = default;

QString InvoiceView::t(const char* key) const
{
    // Looks key up in the document's language and converts the result to a QString.
    return qtText(orlix::tr(_inputs.language, key));
}

// ---- Form ----------------------------------------------------------------------------

void InvoiceView::buildForm(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    // The form sits in a scroll area with horizontal scrolling off, so long content scrolls
    // vertically inside the view's 700-pixel maximum height.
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
    // pawn changes the heading, where the licence field goes and whether the purchase-order box
    // exists at all.
    const bool pawn = _inputs.kind == "pawn";

    column->addWidget(
        heading(content, pawn ? QStringLiteral("Create Pawn Ticket") : t("invoiceTitle"), "invoice-heading"));
    // Adds a labelled single-line field bound to one InvoiceForm string through a member pointer:
    // every edit is copied into _form at once, and Return moves focus to the next field.
    const auto line = [&](QWidget* parent, QBoxLayout* into, const QString& label, const QString& hint,
                          const char* name, std::string InvoiceForm::*field) {
        into->addWidget(setupLabel(parent, label));
        QLineEdit* edit = setupInput(parent, hint);
        edit->setObjectName(QString::fromLatin1(name));
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { _form.*field = text.toStdString(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        into->addWidget(edit);
        return edit;
    };
    // Like line, but with a growing text box whose plain text is copied into _form on every
    // change; rich text is refused.
    const auto lines = [&](QWidget* parent, QBoxLayout* into, const QString& label, const QString& hint,
                           const char* name, std::string InvoiceForm::*field) {
        into->addWidget(setupLabel(parent, label));
        auto* edit = new GrowingTextEdit(2, 0, parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(hint);
        edit->setAcceptRichText(false);
        connect(edit, &QTextEdit::textChanged, this,
                [this, edit, field] { _form.*field = edit->toPlainText().toStdString(); });
        into->addWidget(edit);
        return edit;
    };
    // On a pawn ticket the licence number is asked above the name; otherwise it sits in the
    // purchase-order block below, and both fields write the same idNumber.
    if (pawn) {
        line(content, column, QStringLiteral("Driver's License #"), QStringLiteral("DL or ID number"),
             "invoice-licence", &InvoiceForm::idNumber);
    }
    // The name, e-mail and phone edits are kept so that a failed validation can move focus to the
    // field it concerns.
    _nameField = line(content, column, t("customerName"), t("custNamePlaceholder"), "invoice-name", &InvoiceForm::name);
    lines(content, column, t("customerAddress"), t("custAddrPlaceholder"), "invoice-address", &InvoiceForm::address);
    _emailField = line(content, column, t("emailAddress"), QStringLiteral("name@example.com"), "invoice-email",
                       &InvoiceForm::email);
    _emailField->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _phoneField =
        line(content, column, t("phoneNumber"), QStringLiteral("(555) 555-5555"), "invoice-phone", &InvoiceForm::phone);
    _phoneField->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    if (!pawn) {
        QCheckBox* purchase = checkBox(content, QStringLiteral("Is this a Purchase Order?"), "invoice-purchase-order");
        // Toggling shows or hides the purchase block and, through documentType, changes the
        // document word in the notice.
        connect(purchase, &QCheckBox::toggled, this, [this](bool on) {
            _form.purchaseOrder = on;
            refreshForm();
        });
        column->addSpacing(6);
        column->addWidget(purchase);
    }
    // Visible only while _form.purchaseOrder is set; refreshForm toggles it. Hidden fields keep
    // their text in _form.
    _purchaseBlock = new QWidget(content);
    _purchaseBlock->setObjectName(QStringLiteral("invoice-purchase-block"));
    auto* block = new QVBoxLayout(_purchaseBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(4);
    if (!pawn) {
        line(_purchaseBlock, block, QStringLiteral("Driver's License #"), QStringLiteral("DL or ID number"),
             "invoice-licence", &InvoiceForm::idNumber);
    }
    // Birthdate and items-from are kept so a failed check can focus them.
    _birthdateField = line(_purchaseBlock, block, QStringLiteral("Customer Birthdate *"), QStringLiteral("MM/DD/YYYY"),
                           "invoice-birthdate", &InvoiceForm::birthdate);
    _itemsFromField = lines(_purchaseBlock, block, QStringLiteral("Items Purchased Came From *"),
                            QStringLiteral("Where did the customer obtain these items?"), "invoice-items-from",
                            &InvoiceForm::itemsFrom);
    column->addWidget(_purchaseBlock);

    QCheckBox* collect = checkBox(content, QStringLiteral("Collect signature && photo ID"), "invoice-collect");
    // Read only when Generate is pressed, where it decides whether the signature and photo steps
    // come before the document.
    connect(collect, &QCheckBox::toggled, this, [this](bool on) { _form.collectSignature = on; });
    column->addSpacing(6);
    column->addWidget(collect);

    // Shown only when the destination is e-mail.
    _recipientsRow = new QWidget(content);
    _recipientsRow->setObjectName(QStringLiteral("invoice-recipients-row"));
    auto* recipients = new QHBoxLayout(_recipientsRow);
    recipients->setContentsMargins(0, 6, 0, 0);
    recipients->addWidget(setupLabel(_recipientsRow, t("invRecipients")));
    // Each chip's value is the string form of an EmailRecipients choice and is converted back when
    // the chip is picked.
    _recipientChips = new ChipRow(_recipientsRow, QStringLiteral("invoice-recipients"),
                                  {{t("recipCustomer"), recipientsValue(EmailRecipients::customer)},
                                   {t("recipOwner"), recipientsValue(EmailRecipients::owner)},
                                   {t("recipBoth"), recipientsValue(EmailRecipients::both)}},
                                  [this](const std::string& value) {
                                      // For this document only; the settings stay as they are.
                                      _recipients = recipientsFromValue(value);
                                      refreshForm();
                                  });
    recipients->addWidget(_recipientChips, 1);
    column->addWidget(_recipientsRow);

    // Says where the document will go; refreshForm rewrites it whenever the destination, the
    // recipients or the document type may have changed.
    _notice = new QLabel(content);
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
    // Ignored while _busy, as Escape is, so the view is not closed while a document is being made.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!_busy && _onClose)
            _onClose();
    });
    row->addWidget(generate, 1);
    row->addWidget(cancel, 1);
    column->addStretch(1);
    scroll->setWidget(content);
}

InvoiceDestination InvoiceView::destination() const
{
    // The result depends on both the loaded settings and whether a pairing was loaded.
    return effectiveDestination(_settings, _pairing.has_value());
}

std::string InvoiceView::shopName() const
{
    // Example: a company name of "  " trims to empty, so the paired shop's name is used; with no
    // pairing the result is empty.
    const std::string company = QString::fromStdString(_inputs.companyName).trimmed().toStdString();
    if (!company.empty())
        return company;
    return _pairing ? _pairing->shopName : std::string();
}

std::string InvoiceView::documentType() const
{
    // Depends on the form, so the document type changes when the purchase-order box is toggled.
    return invoiceDocumentType(_inputs.kind, _form.purchaseOrder);
}

QString InvoiceView::notice() const
{
    return _notice->text();
}

QString InvoiceView::status() const
{
    return _statusLine->text();
}

void InvoiceView::refreshForm()
{
    // Recomputes every destination-dependent part from _form, _settings, _pairing and _recipients,
    // so callers only change that state and call this.
    _purchaseBlock->setVisible(_form.purchaseOrder);
    const InvoiceDestination where = destination();
    _recipientsRow->setVisible(where == InvoiceDestination::email);
    _recipientChips->setCurrent(recipientsValue(_recipients));
    _notice->setText(qtText(destinationNotice(where, documentType(), _inputs.language, _recipients, shopName())));
}

void InvoiceView::loadDestination()
{
    // The QPointer guard turns an answer that arrives after the view was destroyed into a no-op.
    InvoiceSettings::load(
        _environment.preferences, [self = QPointer<InvoiceView>(this)](const InvoiceSettings& settings) {
            if (!self)
                return;
            self->_settings = settings;
            // The shop client is produced on demand and may be absent; without one, no pairing is
            // kept and destination() sees the app as unpaired.
            OrlixShopClient* client = self->_environment.shopClient ? self->_environment.shopClient() : nullptr;
            self->_pairing = client ? client->loadPairing() : std::nullopt;
            // The saved recipients are the starting point; the chips change them for this document
            // only.
            self->_recipients = settings.recipients;
            self->refreshForm();
        });
}

void InvoiceView::alert(const QString& title, const QString& message, QWidget* focusAfter)
{
    // With no dialog provider, the alert is dropped and focus stays where it is.
    if (!_environment.dialog)
        return;
    // Held by QPointer because the field may be gone by the time OK is pressed.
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

void InvoiceView::onFormNext()
{
    if (_busy)
        return;
    // The reported field indexes the array below: a field value of 2 focuses the phone edit. The
    // array must therefore follow the order of FormAlert's field values.
    if (const std::optional<FormAlert> problem = validateInvoiceForm(_form, _inputs.kind, _inputs.language)) {
        QWidget* const fields[] = {_nameField, _emailField, _phoneField, _birthdateField, _itemsFromField};
        alert(qtText(problem->title), qtText(problem->message), fields[static_cast<int>(problem->field)]);
        return;
    }
    if (_form.collectSignature) {
        // The pad is cleared on each pass, so going back to the form and forward again starts a
        // fresh signature.
        _pad->clear();
        showStep(Step::Signature);
        return;
    }
    // Without collection, the document is made at once with neither a signature nor a photo.
    finalize(std::nullopt, std::nullopt);
}

// ---- Signature and photo ---------------------------------------------------------------

void InvoiceView::buildSignature(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(heading(page, QStringLiteral("Customer Signature"), "signature-heading"));
    _pad = new SignaturePad(page);
    _pad->setFixedHeight(220);
    column->addWidget(_pad);
    QHBoxLayout* row = buttonRow(column);
    QPushButton* clear = dialogButton(page, QStringLiteral("Clear"), theme::grey);
    clear->setObjectName(QStringLiteral("signature-clear"));
    // Clear acts on the pad directly; Done goes through onSignatureDone, which checks the pad is
    // not empty.
    connect(clear, &QPushButton::clicked, _pad, &SignaturePad::clear);
    QPushButton* done = dialogButton(page, QStringLiteral("Done  ›"), theme::blue);
    done->setObjectName(QStringLiteral("signature-done"));
    connect(done, &QPushButton::clicked, this, &InvoiceView::onSignatureDone);
    row->addWidget(clear, 1);
    row->addWidget(done, 1);
    QPushButton* back = textButton(page, QStringLiteral("← Back to Form"), "signature-back");
    // Back keeps the drawn strokes until Generate is pressed again, which clears them.
    connect(back, &QPushButton::clicked, this, [this] { showStep(Step::Form); });
    column->addWidget(back, 0, Qt::AlignCenter);
    column->addStretch(1);
}

void InvoiceView::onSignatureDone()
{
    // An empty pad is refused, and focus returns to it after the alert.
    if (_pad->isEmpty()) {
        alert(QStringLiteral("Signature"), QStringLiteral("Please sign before continuing."), _pad);
        return;
    }
    // The PNG is kept for the rest of this opening and goes into the document whether or not a
    // photo follows.
    _signature = _pad->toPng();
    launchCamera();
}

void InvoiceView::buildPhoto(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    // The photo page holds three panels (waiting, live camera, captured picture), and
    // showPhotoPanel shows exactly one of them.
    _photoWaiting = new QWidget(page);
    auto* waiting = new QVBoxLayout(_photoWaiting);
    auto* progress = new QProgressBar(_photoWaiting);
    // A 0..0 range turns the bar into a busy indicator with no percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    waiting->addWidget(progress);
    _photoWaitingText = new QLabel(_photoWaiting);
    _photoWaitingText->setObjectName(QStringLiteral("photo-waiting"));
    _photoWaitingText->setAlignment(Qt::AlignCenter);
    waiting->addWidget(_photoWaitingText);
    column->addWidget(_photoWaiting);

    _photoLive = new QWidget(page);
    auto* live = new QVBoxLayout(_photoLive);
    live->setContentsMargins(0, 0, 0, 0);
    live->setSpacing(10);
    live->addWidget(heading(_photoLive, QStringLiteral("Photo ID"), "photo-live-heading"));
    _cameraPreview = new CameraPreview(_photoLive);
    _cameraPreview->setObjectName(QStringLiteral("photo-live"));
    _cameraPreview->setFixedHeight(220);
    live->addWidget(_cameraPreview);
    QHBoxLayout* liveRow = buttonRow(live);
    QPushButton* choose = dialogButton(_photoLive, QStringLiteral("Choose a picture…"), theme::grey);
    choose->setObjectName(QStringLiteral("photo-choose"));
    // The camera is closed before the chooser opens, and the empty reason tells choosePicture that
    // cancelling should reopen the camera.
    connect(choose, &QPushButton::clicked, this, [this] {
        stopCamera();
        choosePicture(QString());
    });
    _takeButton = dialogButton(_photoLive, QStringLiteral("Take"), theme::blue);
    _takeButton->setObjectName(QStringLiteral("photo-take"));
    connect(_takeButton, &QPushButton::clicked, this, &InvoiceView::takePicture);
    liveRow->addWidget(choose, 1);
    liveRow->addWidget(_takeButton, 1);
    QPushButton* liveSkip = textButton(_photoLive, QStringLiteral("Skip Photo"), "photo-live-skip");
    // Empty failure: no alert is shown, and the document is made with the signature alone.
    connect(liveSkip, &QPushButton::clicked, this, [this] { withoutPhoto(QString()); });
    live->addWidget(liveSkip, 0, Qt::AlignCenter);
    column->addWidget(_photoLive);

    _photoShown = new QWidget(page);
    auto* shown = new QVBoxLayout(_photoShown);
    shown->setContentsMargins(0, 0, 0, 0);
    shown->setSpacing(10);
    shown->addWidget(heading(_photoShown, QStringLiteral("Photo ID Captured"), "photo-heading"));
    _photoPicture = new QLabel(_photoShown);
    _photoPicture->setObjectName(QStringLiteral("photo-picture"));
    _photoPicture->setFixedHeight(220);
    _photoPicture->setAlignment(Qt::AlignCenter);
    shown->addWidget(_photoPicture);
    QHBoxLayout* row = buttonRow(shown);
    QPushButton* retake = dialogButton(_photoShown, QStringLiteral("Retake"), theme::red);
    retake->setObjectName(QStringLiteral("photo-retake"));
    // Retake discards the captured photo and starts a new camera session.
    connect(retake, &QPushButton::clicked, this, &InvoiceView::launchCamera);
    QPushButton* accept = dialogButton(_photoShown, QStringLiteral("Accept"), theme::green);
    accept->setObjectName(QStringLiteral("photo-accept"));
    // Accept passes the kept photo; Skip below makes the document without it, even though one was
    // captured.
    connect(accept, &QPushButton::clicked, this, [this] { finalize(_signature, _photo); });
    row->addWidget(retake, 1);
    row->addWidget(accept, 1);
    QPushButton* skip = textButton(_photoShown, QStringLiteral("Skip Photo"), "photo-skip");
    connect(skip, &QPushButton::clicked, this, [this] { finalize(_signature, std::nullopt); });
    shown->addWidget(skip, 0, Qt::AlignCenter);
    column->addWidget(_photoShown);
    column->addStretch(1);
}

void InvoiceView::showPhotoPanel(QWidget* panel)
{
    // Every panel but the chosen one is hidden.
    for (QWidget* each : {_photoWaiting, _photoLive, _photoShown})
        each->setVisible(each == panel);
}

// The photo step: the computer's camera when it has one (a live picture and Take), a picture
// chosen from a file otherwise (a scan of the ID, or a photo taken beforehand).
void InvoiceView::launchCamera()
{
    // Any earlier session is dropped first, so its late answers are ignored.
    stopCamera();
    _photo.reset();
    showStep(Step::Photo);
    _photoWaitingText->setText(QStringLiteral("Opening camera…"));
    showPhotoPanel(_photoWaiting);
    // Looking for cameras may load the multimedia libraries: the waiting page is drawn first.
    QTimer::singleShot(0, this, &InvoiceView::openCamera);
}

void InvoiceView::openCamera()
{
    // By the time this queued call runs, the user may have left the photo step or a document may
    // be under way; in either case no camera is opened.
    if (_step != Step::Photo || _busy || _finished)
        return;
    platform::Camera* camera = desktop().camera;
    QString error;
    // A missing camera service counts as no cameras, and any error text from listing becomes the
    // reason shown later.
    const QList<platform::CameraDevice> cameras = camera ? camera->cameras(error) : QList<platform::CameraDevice>();
    if (cameras.isEmpty()) {
        // Falls back to choosing a file, passing the reason so that a cancelled choice ends the
        // photo step instead of retrying the camera.
        choosePicture(error.isEmpty() ? QStringLiteral("No camera was found on this computer.") : error);
        return;
    }
    _camera = camera->open(preferredCamera(cameras).id, error);
    // Each opening attempt gets a new run number; onCameraAnswer ignores answers tagged with an
    // older one.
    ++_cameraRun;
    if (!_camera) {
        // A failure to open goes on without a photo and shows the error.
        withoutPhoto(error);
        return;
    }
    _cameraPreview->clear();
    // Take stays disabled until the first frame arrives, so no picture is requested before the
    // preview shows one.
    _takeButton->setEnabled(false);
    showPhotoPanel(_photoLive);
    _camera->start(
        [this](const QImage& frame) {
            // On the first frame, Take is enabled and focused, which lets Enter take the picture
            // through keyPressEvent.
            _cameraPreview->setFrame(frame);
            if (!_takeButton->isEnabled()) {
                _takeButton->setEnabled(true);
                _takeButton->setFocus();
            }
        },
        [this, run = _cameraRun](const QString& failure) {
            // Failures are deferred and checked against this session's run number before they end
            // the photo step.
            onCameraAnswer(run, [this, failure] { withoutPhoto(failure); });
        });
}

// The session is ended on a later turn, not from inside its own call, and only if the one
// that answered is still switched on.
void InvoiceView::onCameraAnswer(int run, std::function<void()> answer)
{
    // Example: session 3 reports a failure after Retake has opened session 4; _cameraRun is then
    // 4, so the old answer is dropped. After stopCamera, the check on _camera drops every answer.
    QMetaObject::invokeMethod(
        this,
        [this, run, answer = std::move(answer)] {
            if (_camera && _cameraRun == run)
                answer();
        },
        Qt::QueuedConnection);
}

void InvoiceView::takePicture()
{
    // Take is disabled while a capture is outstanding, so pressing it again before the answer does
    // nothing.
    if (!_camera || !_takeButton->isEnabled())
        return;
    _takeButton->setEnabled(false);
    _camera->capture([this, run = _cameraRun](const QImage& picture, const QString& error) {
        onCameraAnswer(run, [this, picture, error] {
            // A null picture means the capture failed; error says why, and the document is made
            // without a photo.
            if (picture.isNull()) {
                withoutPhoto(error);
                return;
            }
            const QByteArray bytes = photoBytes(picture);
            if (bytes.isEmpty()) {
                withoutPhoto(QStringLiteral("The camera's picture could not be kept."));
                return;
            }
            // The session ends only once the picture has been encoded; then the captured panel
            // replaces the live one.
            stopCamera();
            showPhoto(bytes);
        });
    });
}

void InvoiceView::stopCamera()
{
    // Dropping the session makes onCameraAnswer ignore any answer still on its way.
    _camera.reset();
}

// noCamera says why there is no camera; empty when the user left the camera to choose a file,
// in which case cancelling the choice goes back to the camera.
void InvoiceView::choosePicture(const QString& noCamera)
{
    platform::FileChooser* chooser = desktop().fileChooser;
    // With no chooser there is no way to get a photo, so the reasons are joined and the step ends,
    // as in "No camera was found on this computer. No picture chooser is available either."
    if (!chooser) {
        withoutPhoto(noCamera.isEmpty()
                         ? QStringLiteral("No picture chooser is available on this computer.")
                         : QStringLiteral("%1 No picture chooser is available either.").arg(sentence(noCamera)));
        return;
    }
    _photoWaitingText->setText(QStringLiteral("Choose a picture of the ID…"));
    showPhotoPanel(_photoWaiting);
    chooser->openFile(this, QStringLiteral("Choose a picture…"),
                      {QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.webp *.tif *.tiff)")},
                      [self = QPointer<InvoiceView>(this), noCamera](const std::optional<QString>& path) {
                          // The answer is ignored if the view is gone, the user has left the photo
                          // step, or a document is already being made.
                          if (!self || self->_step != Step::Photo || self->_busy)
                              return;
                          // Cancelled: back to the camera when the user came from it; otherwise
                          // the photo step ends with both reasons.
                          if (!path) {
                              if (noCamera.isEmpty())
                                  self->launchCamera();
                              else
                                  self->withoutPhoto(
                                      QStringLiteral("%1 No picture was chosen.").arg(sentence(noCamera)));
                              return;
                          }
                          QString error;
                          const std::optional<QByteArray> photo = photoFromFile(*path, error);
                          if (!photo) {
                              self->withoutPhoto(error);
                              return;
                          }
                          // The chosen picture is offered for Accept, Retake or Skip, just like a
                          // captured one.
                          self->showPhoto(*photo);
                      });
}

// The camera or the picture failed (failure says why) or the user went on without a photo
// (failure empty): the document is made with the signature alone.
void InvoiceView::withoutPhoto(const QString& failure)
{
    // The camera is closed before the alert and the document.
    stopCamera();
    if (!failure.isEmpty())
        alert(QStringLiteral("Camera Error"), failure);
    // finalize ignores this call if a document is already made or being made.
    finalize(_signature, std::nullopt);
}

void InvoiceView::showPhoto(const QByteArray& photo)
{
    _photo = photo;
    // Decoded again only for display; the stored bytes stay as they were encoded.
    const QImage image = QImage::fromData(photo);
    _photoPicture->setPixmap(QPixmap::fromImage(
        image.scaled(QSize(440, 220) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    showPhotoPanel(_photoShown);
}

// ---- Making the document ------------------------------------------------------------------

void InvoiceView::buildBusy(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 40, 20, 40);
    column->addStretch(1);
    auto* progress = new QProgressBar(page);
    progress->setObjectName(QStringLiteral("invoice-progress"));
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    column->addWidget(progress);
    _statusLine = new QLabel(page);
    _statusLine->setObjectName(QStringLiteral("invoice-status"));
    _statusLine->setAlignment(Qt::AlignCenter);
    _statusLine->setWordWrap(true);
    column->addWidget(_statusLine);
    column->addStretch(1);
}

void InvoiceView::showStep(Step step)
{
    _step = step;
    // Leaving the photo step by any route closes the camera.
    if (step != Step::Photo)
        stopCamera();
    _pages->setCurrentIndex(static_cast<int>(step));
    if (step == Step::Form && _nameField)
        _nameField->setFocus();
    else if (step == Step::Signature)
        _pad->setFocus();
}

void InvoiceView::finalize(const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo)
{
    if (_busy || _finished)
        return; // one document per opening
    // _busy holds off Cancel, Escape, Enter, Generate, openCamera and the file chooser's answer
    // until finish clears it.
    _busy = true;
    _statusLine->clear();
    showStep(Step::Busy);
    // Read now, so it reflects the settings and pairing as far as they have loaded by this moment.
    const InvoiceDestination where = destination();
    // Only the shop destination posts first, and the shop supplies the number; other destinations
    // take one from the local counter.
    if (where == InvoiceDestination::orlixShop)
        postToShop(signature, photo, where);
    else
        numberAndDeliver(std::string(), where, signature, photo);
}

void InvoiceView::postToShop(const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo,
                             InvoiceDestination destination)
{
    // Fallback name used only in the status text when there is no pairing.
    const std::string shop = _pairing ? _pairing->shopName : std::string("OrlixShop");
    _statusLine->setText(qtText(orlix::tr(_inputs.language, "shopSaving", {{"shop", shop}})));
    OrlixShopClient* client = _environment.shopClient ? _environment.shopClient() : nullptr;
    // A failure, from the client or from having no client, asks the user what to do; the answer
    // either posts again or numbers the document locally for e-mail or the device.
    const auto failed = [self = QPointer<InvoiceView>(this), signature, photo](const OrlixShopException& failure) {
        if (!self)
            return; // closed meanwhile: no document
        self->_statusLine->clear();
        self->askShopFailed(failure, [self, signature, photo](InvoiceDestination answer) {
            if (!self)
                return;
            if (answer == InvoiceDestination::orlixShop)
                self->postToShop(signature, photo, answer); // the same idem again
            else
                self->numberAndDeliver(std::string(), answer, signature, photo);
        });
    };
    if (!client) {
        // Having no client is treated like an unreachable shop, so the user gets the same three
        // choices.
        failed(OrlixShopException("offline", "The shop website cannot be reached from here."));
        return;
    }
    const Json body = shopBody(_inputs, _form, _idem, signature, photo);
    client->createInvoice(body,
                          [self = QPointer<InvoiceView>(this), signature, photo, destination,
                           failed](const ShopOutcome<ShopInvoiceResult>& outcome) {
                              if (!self)
                                  return;
                              // Success carries the shop's document number, which is used instead
                              // of a local one.
                              if (const auto* result = std::get_if<ShopInvoiceResult>(&outcome))
                                  self->numberAndDeliver(result->number, destination, signature, photo);
                              else
                                  failed(std::get<OrlixShopException>(outcome));
                          });
}

void InvoiceView::askShopFailed(const OrlixShopException& failure, std::function<void(InvoiceDestination)> answer)
{
    // Unlike the status text, an empty paired shop name also falls back here.
    const std::string shop = _pairing && !_pairing->shopName.empty() ? _pairing->shopName : std::string("OrlixShop");
    // The error shown is the exception's message, or its code when the message is empty.
    const std::string message = orlix::tr(_inputs.language, "shopFailMsg",
                                          {{"doc", docWord(_inputs.language, documentType())},
                                           {"shop", shop},
                                           {"error", failure.message().empty() ? failure.code() : failure.message()}});
    if (!_environment.dialog) {
        // Without a dialog provider, the document is kept on the device.
        answer(InvoiceDestination::device);
        return;
    }
    // No tap outside and no Escape: the buyer decides what happens to the document.
    _environment.dialog(
        t("shopFailTitle"), qtText(message),
        {{t("shopRetry"), theme::blue, [answer] { answer(InvoiceDestination::orlixShop); },
          QStringLiteral("shop-retry")},
         {t("shopUseEmail"), theme::grey, [answer] { answer(InvoiceDestination::email); },
          QStringLiteral("shop-email")},
         {t("shopKeep"), theme::grey, [answer] { answer(InvoiceDestination::device); }, QStringLiteral("shop-keep")}},
        -1);
}

void InvoiceView::numberAndDeliver(const std::string& number, InvoiceDestination destination,
                                   const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo)
{
    // make builds the notice, the document and its PDF for a given number; a PDF error ends the
    // opening with that error.
    const auto make = [self = QPointer<InvoiceView>(this), destination, signature, photo](const std::string& n) {
        if (!self)
            return;
        const std::string notice = destinationNotice(destination, self->documentType(), self->_inputs.language,
                                                     self->_recipients, self->shopName());
        const InvoiceDoc doc = invoiceDoc(self->_inputs, self->_form, n, signature, photo, notice);
        const InvoicePdf pdf = buildInvoicePdf(doc);
        if (!pdf.error.isEmpty()) {
            self->finish(pdf.error);
            return;
        }
        self->deliver(pdf.bytes, qtText(doc.fileName()), destination, n);
    };
    // A shop number is used as it is; otherwise the local counter hands out the next number
    // asynchronously.
    if (!number.empty()) {
        make(number);
        return;
    }
    LocalInvoiceCounter::next(
        _environment.preferences,
        [self = QPointer<InvoiceView>(this), make](const std::optional<QString>& n, const QString& error) {
            if (!self)
                return;
            // No number means no document: the opening ends and the counter's error is reported.
            if (!n) {
                self->finish(QStringLiteral("No document number could be given: %1").arg(error));
                return;
            }
            make(n->toStdString());
        });
}

void InvoiceView::deliver(const QByteArray& pdf, const QString& fileName, InvoiceDestination destination,
                          const std::string& number)
{
    const InvoiceOutput output(desktop());
    QWidget* window = this->window();
    const auto shown = [self = QPointer<InvoiceView>(this)](const QString& error) {
        if (self)
            self->finish(error);
    };
    // Every destination but e-mail shows the PDF, and finish runs once showing reports back.
    if (destination != InvoiceDestination::email) {
        output.show(window, pdf, fileName, shown);
        return;
    }
    const EmailText text = emailText(_inputs.language, documentType(), number, _inputs.companyName,
                                     _pairing ? _pairing->shopName : std::string());
    QStringList recipients;
    // Addresses come from the chosen recipients, the owner's address in the settings and the
    // customer's address in the form.
    for (const std::string& address : emailRecipients(_recipients, _settings.ownerEmail, _form.email))
        recipients << qtText(address);
    output.email(
        window, pdf, fileName, qtText(text.body), qtText(text.subject), recipients,
        [self = QPointer<InvoiceView>(this), window, pdf, fileName, shown](const QString&, const QString& error) {
            if (!self)
                return;
            // An empty error means the e-mail went out; the view closes with no failure.
            if (error.isEmpty()) {
                self->finish();
                return;
            }
            // E-mail and sharing both failed: the document is shown, never lost.
            InvoiceOutput(self->desktop()).show(window, pdf, fileName, shown);
        });
}

void InvoiceView::finish(const QString& failure)
{
    // _finished stays set, so finalize and openCamera refuse any further work in this opening.
    _busy = false;
    _finished = true;
    // Returning to the form also closes the camera if one is open.
    showStep(Step::Form);
    // A failure is passed to the environment before the view asks to be closed.
    if (!failure.isEmpty() && _environment.failed)
        _environment.failed(failure);
    if (_onClose)
        _onClose();
}

void InvoiceView::keyPressEvent(QKeyEvent* event)
{
    // Escape steps back from the signature and closes from the form; on the photo and busy steps,
    // or while _busy, it is passed on to QFrame.
    if (event->key() == Qt::Key_Escape && !_busy) {
        if (_step == Step::Signature) {
            showStep(Step::Form);
            return;
        }
        if (_step == Step::Form && _onClose) {
            _onClose();
            return;
        }
    }
    // Enter presses the button that has the focus (Take, once the camera shows a picture),
    // as in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !_busy) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        // isAncestorOf limits Enter to buttons inside this view, so a focused button elsewhere in
        // the window is not pressed.
        if (button && button->isEnabled() && isAncestorOf(button)) {
            button->click();
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

} // namespace orlix
