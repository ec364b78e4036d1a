#pragma once
// The invoice view: draws the step its workflow is in (the customer's details, the
// signature, the photo ID, the document being made) and hands presses to it; it runs the
// camera and the file chooser of the photo step and hands the finished document to the
// desktop (e-mail, or shown for printing).

#include "controllers/invoice_workflow.h"
#include "platform/platform.h"
#include "widgets/view_layer.h"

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
class SignaturePad;

// What the view reaches outside itself.
struct InvoiceEnvironment {
    const platform::Platform* platform = nullptr;
    // The workflow's services; without a render the document is drawn by the PDF writer, and
    // without fits the PDF's rule says whether it fits its page.
    InvoiceWorkflowServices services;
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
    using Step = InvoiceWorkflow::Step;

    // Created open with a fresh form and a fresh idempotency key; the invoice settings and
    // the pairing are read at once. onClose tells the calculator to remove the view.
    InvoiceView(InvoiceInputs inputs, InvoiceEnvironment environment, std::function<void()> onClose, QWidget* parent);
    ~InvoiceView() override;

    QSize sizeHint() const override { return {500, 640}; }

    Step step() const { return _workflow->step(); }
    const std::string& idem() const { return _workflow->idem(); }
    InvoiceDestination destination() const { return _workflow->destination(); }
    QString notice() const;
    QString status() const;
    InvoiceWorkflow& workflow() { return *_workflow; }

    // The form's button: checks the form, then the signature step or the document.
    void onFormNext();
    // Cancel and Escape on the form: asks before the customer's typed details are thrown away.
    void cancelForm();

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
    void alert(const QString& title, const QString& message, QWidget* focusAfter = nullptr);
    void onAlert(const QString& title, const QString& message, std::optional<FormField> field);

    void onSignatureDone();
    void launchCamera();
    void openCamera();
    void takePicture();
    void onCameraAnswer(int run, std::function<void()> answer);
    void stopCamera();
    void choosePicture(const QString& noCamera);
    void pictureNotRead(const QString& error, const QString& noCamera);
    void withoutPhoto(const QString& failure);
    void showPhotoPanel(QWidget* panel);
    void showPhoto(const QByteArray& photo);

    void askShopFailed(const QString& title, const QString& message);
    void deliver(const DocumentDelivery& delivery);
    void finish(const QString& failure);
    bool busy() const { return _workflow->step() == Step::Busy || _workflow->isFinished(); }

    InvoiceInputs _inputs;
    InvoiceEnvironment _environment;
    const platform::Platform _noPlatform;
    std::function<void()> _onClose;

    InvoiceWorkflow* _workflow = nullptr;
    std::optional<QByteArray> _photo;                 // the picture shown for Accept
    std::unique_ptr<platform::CameraSession> _camera; // while the live picture is shown
    int _cameraRun = 0; // counts the sessions, so that a late answer of an ended one is ignored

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
