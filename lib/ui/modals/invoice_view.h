#pragma once
// The invoice view: the customer's details, an optional signature and photo ID, then one
// document (invoice, purchase order or pawn ticket) numbered by the paired shop website or
// locally, drawn as PDF and delivered by e-mail or shown for printing. A document is made
// exactly once per opening, and whatever fails after the shop accepted it, its PDF is shown.

#include "models/invoice_form.h"
#include "platform/platform.h"
#include "services/invoice_settings.h"
#include "services/preferences.h"
#include "shop/shop_protocol.h"
#include "widgets/overlay_layer.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;

namespace orlix {

class CameraPreview;
class ChipRow;
class OrlixShopClient;
class SignaturePad;

// What the view reaches outside itself.
struct InvoiceEnvironment {
    const platform::Platform* platform = nullptr;
    Preferences preferences;                      // invoice settings, pairing, local counter
    std::function<OrlixShopClient*()> shopClient; // made on first use and kept
    // Shows a dialog over everything; Escape presses cancelButton (-1: none, nor a tap outside).
    std::function<void(const QString& title, const QString& message, std::vector<DialogButton> buttons,
                       int cancelButton)>
        dialog;
    // The program's own handling of a failure that ends the view without a document.
    std::function<void(const QString& message)> failed;
};

class InvoiceView : public QFrame {
    Q_OBJECT
public:
    enum class Step { Form, Signature, Photo, Busy };

    // Created open with a fresh form and a fresh idempotency key; the invoice settings and
    // the pairing are read at once. onClose tells the calculator to remove the view.
    InvoiceView(InvoiceInputs inputs, InvoiceEnvironment environment, std::function<void()> onClose, QWidget* parent);
    ~InvoiceView() override;

    QSize sizeHint() const override { return {500, 640}; }

    Step step() const { return _step; }
    const std::string& idem() const { return _idem; }
    InvoiceDestination destination() const;
    QString notice() const;
    QString status() const;

    // The form's button: checks the form, then the signature step or the document.
    void onFormNext();
    // Makes the document once; a second call while one is made does nothing.
    void finalize(const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString t(const char* key) const;
    // The plug-ins in force; none at all when the view was given no platform.
    const platform::Platform& desktop() const { return _environment.platform ? *_environment.platform : _noPlatform; }
    void buildForm(QWidget* page);
    void buildSignature(QWidget* page);
    void buildPhoto(QWidget* page);
    void buildBusy(QWidget* page);
    void showStep(Step step);
    void refreshForm();
    void loadDestination();
    void alert(const QString& title, const QString& message, QWidget* focusAfter = nullptr);

    void onSignatureDone();
    void launchCamera();
    void openCamera();
    void takePicture();
    void onCameraAnswer(int run, std::function<void()> answer);
    void stopCamera();
    void choosePicture(const QString& noCamera);
    void withoutPhoto(const QString& failure);
    void showPhotoPanel(QWidget* panel);
    void showPhoto(const QByteArray& photo);

    std::string shopName() const;
    std::string documentType() const;
    void postToShop(const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo,
                    InvoiceDestination destination);
    void askShopFailed(const OrlixShopException& failure, std::function<void(InvoiceDestination)> answer);
    void numberAndDeliver(const std::string& number, InvoiceDestination destination,
                          const std::optional<QByteArray>& signature, const std::optional<QByteArray>& photo);
    void deliver(const QByteArray& pdf, const QString& fileName, InvoiceDestination destination,
                 const std::string& number);
    void finish(const QString& failure = QString());

    InvoiceInputs _inputs;
    InvoiceEnvironment _environment;
    const platform::Platform _noPlatform;
    std::function<void()> _onClose;

    InvoiceForm _form;
    InvoiceSettings _settings;
    std::optional<ShopPairing> _pairing;
    EmailRecipients _recipients = EmailRecipients::both;
    std::string _idem;
    std::optional<QByteArray> _signature;
    std::optional<QByteArray> _photo;
    std::unique_ptr<platform::CameraSession> _camera; // while the live picture is shown
    int _cameraRun = 0; // counts the sessions, so that a late answer of an ended one is ignored
    Step _step = Step::Form;
    bool _busy = false;
    bool _finished = false;

    QStackedWidget* _pages = nullptr;
    QWidget* _licenceBlock = nullptr;
    QWidget* _purchaseBlock = nullptr;
    QWidget* _formLicence = nullptr; // the licence field of a purchase order (not a pawn ticket)
    QWidget* _recipientsRow = nullptr;
    ChipRow* _recipientChips = nullptr;
    QLabel* _notice = nullptr;
    QLineEdit* _nameField = nullptr;
    QLineEdit* _emailField = nullptr;
    QLineEdit* _phoneField = nullptr;
    QLineEdit* _birthdateField = nullptr;
    QTextEdit* _itemsFromField = nullptr;
    SignaturePad* _pad = nullptr;
    QLabel* _photoPicture = nullptr;
    QWidget* _photoWaiting = nullptr;
    QLabel* _photoWaitingText = nullptr;
    QWidget* _photoLive = nullptr;
    CameraPreview* _cameraPreview = nullptr;
    QPushButton* _takeButton = nullptr;
    QWidget* _photoShown = nullptr;
    QLabel* _statusLine = nullptr;
};

} // namespace orlix
