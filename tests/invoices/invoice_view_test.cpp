// The invoice view driven through the calculator as the buyer does: the form of each
// document kind, its checks, the notice and recipients, the signature and photo steps, and
// one document made and delivered per opening.
#ifdef ORLIX_CAMERA_MODULE
#include "host/plugins/module_proxies.h"
#endif
#include "recording_platform.h"
#include "screens/calculator_screen.h"
#include "services/invoice_counter.h"
#include "services/invoice_settings.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "theme.h"
#include "ui/ui_support.h"
#include "views/invoice_view.h"
#include "widgets/signature_pad.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace orlix {
namespace {

using namespace orlix::testing;

class InvoiceViewTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        // Each test keeps its documents afresh, numbered from 1001 again.
        QDir(keptFile(QString())).removeRecursively();
        platform.printPreview = &preview;
        platform.launcher = &launcher;
        platform.share = &share;
        platform.fileChooser = &chooser;
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        addGoldLine();
        ASSERT_NO_FATAL_FAILURE(showScreen());
    }
    void TearDown() override
    {
        qunsetenv("TMPDIR");
        ScreenFixture::TearDown();
    }

    void chooseDestination(InvoiceDestination destination, const std::string& ownerEmail = "owner@shop.com",
                           const std::string& folder = std::string())
    {
        expectedNotice = destination == InvoiceDestination::device
            ? QStringLiteral("This invoice will be kept on this device only.")
            : QStringLiteral("This invoice will be e-mailed to you and to Main Street Gold.");
        InvoiceSettings settings;
        settings.chosen = destination;
        settings.ownerEmail = ownerEmail;
        settings.folder = folder;
        QString error = QStringLiteral("not saved");
        settings.save(*std::make_unique<Preferences>(storePath()), [&error](const QString& e) { error = e; });
        ASSERT_EVENTUALLY(error.isEmpty());
    }

    // Opens the view with the combination's button for kind.
    InvoiceView* open(const char* button = "cc-invoice")
    {
        QTest::mouseClick(find<QPushButton>(screen, button), Qt::LeftButton);
        auto* view = screen->findChild<InvoiceView*>();
        EXPECT_NE(view, nullptr) << button << " opened no view";
        if (view) {
            EXPECT_TRUE(ORLIX_WAIT_FOR(view->isVisible(), 5000));
        }
        return view;
    }

    static void type(QWidget* view, const char* name, const QString& text)
    {
        if (auto* line = view->findChild<QLineEdit*>(QString::fromLatin1(name))) {
            line->setFocus();
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
            line->insert(text); // as typed, letters beyond ASCII too
            return;
        }
        auto* edit = view->findChild<QTextEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->insertPlainText(text);
    }

    // Fills the required fields once the stored destination has been read.
    void fill(InvoiceView* view)
    {
        EXPECT_EVENTUALLY(view->notice() == expectedNotice);
        type(view, "invoice-name", QStringLiteral("Zoë Ægir"));
        type(view, "invoice-email", QStringLiteral("zoe@example.com"));
        type(view, "invoice-phone", QStringLiteral("(555) 555-0100"));
    }

    static void press(QWidget* view, const char* name)
    {
        QTest::mouseClick(find<QPushButton>(view, name), Qt::LeftButton);
    }

    // The text of the PDF the preview was handed.
    QString previewText()
    {
        bytes = preview.shown;
        buffer.close();
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        pdf.load(&buffer);
        return pdf.pageCount() == 1 ? pdf.getAllText(0).text().simplified() : QString();
    }

    QString expectedNotice = QStringLiteral("This invoice will be e-mailed to you and to Main Street Gold.");

    bool viewOpen() const { return screen->findChild<InvoiceView*>() != nullptr; }
    // Where documents kept on this device go unless Setup says otherwise.
    static QString keptFile(const QString& name)
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Orlix/") + name;
    }
    // Closes the dialog that must be open, with its title and text, by the button at index.
    void answerDialog(const QString& title, const QString& message, int index = 0)
    {
        ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
        EXPECT_EQ(screen->openDialog()->title(), title);
        EXPECT_EQ(screen->openDialog()->message(), message);
        screen->openDialog()->press(index);
        ASSERT_EVENTUALLY(screen->openDialog() == nullptr);
    }
    InvoiceView* toPhotoStep();

    RecordingPreview preview;
    RecordingLauncher launcher;
    RecordingShare share;
    RecordingChooser chooser;
    RecordingCamera camera;
    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument pdf;
};

TEST_F(InvoiceViewTest, EachKindShowsItsForm)
{
    const struct {
        const char* button;
        QString heading;
        bool purchaseChoice;
        bool purchaseFieldsAtOnce;
    } cases[] = {
        {"cc-invoice", QStringLiteral("Create Invoice/Purchase Order"), true, false},
        {"cc-pawn-ticket", QStringLiteral("Create Pawn Ticket"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        InvoiceView* view = open(c.button);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(textOf(view, "invoice-heading"), c.heading);
        EXPECT_EQ(view->findChild<QCheckBox*>(QStringLiteral("invoice-purchase-order")) != nullptr, c.purchaseChoice);
        EXPECT_EQ(find<QWidget>(view, "invoice-purchase-block")->isVisible(), c.purchaseFieldsAtOnce);
        if (c.purchaseChoice) {
            // The purchase order's licence, birth date and origin appear with the choice.
            auto* choice = find<QCheckBox>(view, "invoice-purchase-order");
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
            EXPECT_TRUE(find<QWidget>(view, "invoice-birthdate")->isVisible());
            EXPECT_TRUE(find<QWidget>(view, "invoice-licence")->isVisible());
        }
        press(view, "invoice-cancel");
        ASSERT_EVENTUALLY(!viewOpen());
    }
}

// The first problem is named, and the focus goes back to its field once the alert closes.
TEST_F(InvoiceViewTest, ChecksTheFormInOrderAndReturnsToTheField)
{
    InvoiceView* view = open("cc-pawn-ticket");
    ASSERT_NE(view, nullptr);
    const struct {
        const char* field;
        QString text;
        QString message;     // the alert when Generate PDF is pressed before typing text
        const char* focused; // where the focus is after OK
    } steps[] = {
        {"invoice-name", QStringLiteral("Zoë"), QStringLiteral("Customer name is required."), "invoice-name"},
        {"invoice-email", QStringLiteral("zoe@example"), QStringLiteral("Customer email is required."),
         "invoice-email"},
        {"invoice-email", QStringLiteral("zoe@example.com"), QStringLiteral("Please enter a valid email address."),
         "invoice-email"},
        {"invoice-phone", QStringLiteral("555"), QStringLiteral("Customer phone is required."), "invoice-phone"},
        {"invoice-birthdate", QStringLiteral("01/02/1980"),
         QStringLiteral("Customer Birthdate is required for a Pawn Ticket."), "invoice-birthdate"},
        {"invoice-items-from", QStringLiteral("Estate"),
         QStringLiteral("Items Purchased Came From is required for a Pawn Ticket."), "invoice-items-from"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.field);
        press(view, "invoice-generate");
        ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
        EXPECT_EQ(screen->openDialog()->message(), s.message);
        screen->openDialog()->press(0);
        ASSERT_EVENTUALLY(screen->openDialog() == nullptr);
        EXPECT_EVENTUALLY(QApplication::focusWidget() &&
                          QApplication::focusWidget()->objectName() == QString::fromLatin1(s.focused));
        type(view, s.field, s.text);
    }
    EXPECT_EQ(view->step(), InvoiceView::Step::Form);
}

TEST_F(InvoiceViewTest, NoticeAndRecipientsFollowTheChoices)
{
    InvoiceView* view = open();
    ASSERT_NE(view, nullptr);
    // Never paired, nothing chosen: the document goes by e-mail, to both.
    EXPECT_EVENTUALLY(view->notice() ==
                      QStringLiteral("This invoice will be e-mailed to you and to Main Street Gold."));
    EXPECT_TRUE(find<QWidget>(view, "invoice-recipients-row")->isVisible());
    press(view, "invoice-recipients-owner");
    EXPECT_EQ(view->notice(), QStringLiteral("This invoice will be e-mailed to Main Street Gold."));
    auto* choice = find<QCheckBox>(view, "invoice-purchase-order");
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
    EXPECT_EQ(view->notice(), QStringLiteral("This purchase order will be e-mailed to Main Street Gold."));
    // The choice is for this document only.
    EXPECT_EQ(InvoiceSettings::loadNow(Preferences(storePath())).recipients, EmailRecipients::both);
}

// Kept on the device: numbered locally, shown once however often the button is pressed.
TEST_F(InvoiceViewTest, OneDocumentPerOpeningShownForPrinting)
{
    chooseDestination(InvoiceDestination::device);
    InvoiceView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EVENTUALLY(view->notice() == QStringLiteral("This invoice will be kept on this device only."));
    EXPECT_FALSE(find<QWidget>(view, "invoice-recipients-row")->isVisible());
    fill(view);
    press(view, "invoice-generate");
    view->onFormNext(); // a second press before the first has finished
    ASSERT_EVENTUALLY(!viewOpen());
    EXPECT_EQ(preview.count, 1);
    EXPECT_EQ(preview.job, QStringLiteral("Invoice-1001.pdf"));
    const QString text = previewText();
    EXPECT_TRUE(text.contains(QStringLiteral("INVOICE #1001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Zoë Ægir")));
    EXPECT_TRUE(text.contains(QStringLiteral("This invoice will be kept on this device only.")));
    EXPECT_EQ(Preferences(storePath()).readNumber(QStringLiteral("BKLInvoiceCounter")).value, 1002);
    // Kept as the document itself, whatever became of the preview.
    EXPECT_EQ(readAll(keptFile(QStringLiteral("Invoice-1001.pdf"))), preview.shown);
    EXPECT_EQ(screen->openDialog(), nullptr) << "the preview showed where it went";
}

// Kept without a preview to show it, under another name than its own, or not kept at all:
// the clerk is told where the document is, or why it is not there.
TEST_F(InvoiceViewTest, KeepingOnThisDeviceSaysWhereTheDocumentIsWhenItIsNotInSight)
{
    const QString blocked = dir.filePath(QStringLiteral("Orlix.conf/documents")); // inside a file
    const struct {
        const char* name;
        bool preview;
        std::string folder;
        QByteArray present; // another document already under the name
        QString title;
        QString message; // {path} stands for the kept file
        QString keptName;
    } cases[] = {
        {"no preview", false, "", QByteArray(), QStringLiteral("Kept on this device"),
         QStringLiteral("The invoice is kept on this device as {path}."), QStringLiteral("Invoice-1001.pdf")},
        {"name taken", true, "", QByteArray("%PDF-1.4 an older document"), QStringLiteral("Kept on this device"),
         QStringLiteral("The invoice is kept on this device as {path}."), QStringLiteral("Invoice-1002-2.pdf")},
        {"folder cannot be made", true, blocked.toStdString(), QByteArray(), QStringLiteral("Error"),
         QStringLiteral("The invoice could not be kept on this device: Could not keep Invoice-1003.pdf: the folder "
                        "%1 cannot be made.")
             .arg(blocked),
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooseDestination(InvoiceDestination::device, "owner@shop.com", c.folder);
        platform.printPreview = c.preview ? &preview : nullptr;
        if (!c.present.isEmpty()) {
            QFile present(keptFile(QStringLiteral("Invoice-1002.pdf")));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(present).path()) && present.open(QIODevice::WriteOnly));
            present.write(c.present);
        }
        preview.count = 0;
        InvoiceView* view = open();
        ASSERT_NE(view, nullptr);
        fill(view);
        press(view, "invoice-generate");
        const QString kept = c.keptName.isEmpty() ? QString() : keptFile(c.keptName);
        answerDialog(c.title, QString(c.message).replace(QStringLiteral("{path}"), kept));
        ASSERT_EVENTUALLY(!viewOpen());
        EXPECT_EQ(preview.count, c.preview ? 1 : 0);
        if (!kept.isEmpty()) {
            EXPECT_TRUE(readAll(kept).startsWith("%PDF-"));
        }
        if (!c.present.isEmpty()) {
            EXPECT_EQ(readAll(keptFile(QStringLiteral("Invoice-1002.pdf"))), c.present) << "another document's file";
        }
    }
}

TEST_F(InvoiceViewTest, ByEmailTheDraftCarriesTheDocumentAndAFailureStillShowsIt)
{
    chooseDestination(InvoiceDestination::email);
    InvoiceView* view = open();
    ASSERT_NE(view, nullptr);
    fill(view);
    press(view, "invoice-generate");
    ASSERT_EVENTUALLY(!viewOpen());
    ASSERT_TRUE(launcher.draft.has_value());
    EXPECT_EQ(launcher.draft->subject, QStringLiteral("Invoice #1001 - Main Street Gold"));
    EXPECT_EQ(launcher.draft->body, QStringLiteral("Attached: Invoice #1001 from Main Street Gold."));
    EXPECT_EQ(launcher.draft->recipients,
              (QStringList {QStringLiteral("zoe@example.com"), QStringLiteral("owner@shop.com")}));
    EXPECT_TRUE(launcher.attachmentWhenOpened.startsWith("%PDF-"));
    EXPECT_EQ(preview.count, 0);

    // No draft: the clerk is told that nothing was sent and where the document is, whether
    // sharing saved a copy or the document is kept on this device (and shown), never lost.
    launcher.error = QStringLiteral("No e-mail program.");
    const struct {
        const char* name;
        QString shareError;
        QString where;
        int shown;
    } cases[] = {
        {"shared", QString(), QStringLiteral("The invoice was saved as /home/shop/Invoice-1002.pdf."), 0},
        {"sharing cancelled too", QStringLiteral("Sharing was cancelled."),
         QStringLiteral("The invoice is kept on this device as %1.").arg(keptFile(QStringLiteral("Invoice-1003.pdf"))),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        share.error = c.shareError;
        share.savedAt = QStringLiteral("/home/shop/Invoice-1002.pdf");
        view = open();
        ASSERT_NE(view, nullptr);
        fill(view);
        press(view, "invoice-generate");
        answerDialog(QStringLiteral("No e-mail sent"),
                     QStringLiteral("Nothing was e-mailed: No e-mail program.\n\n") + c.where);
        ASSERT_EVENTUALLY(!viewOpen());
        EXPECT_EQ(preview.count, c.shown);
    }
    EXPECT_EQ(preview.job, QStringLiteral("Invoice-1003.pdf"));
    EXPECT_EQ(readAll(keptFile(QStringLiteral("Invoice-1003.pdf"))), preview.shown);
}

// A list too long for one page is refused when the form is sent, before the signature and
// before a number is used; the form keeps what was typed, and a shorter list goes on.
TEST_F(InvoiceViewTest, AListTooLongForThePageIsRefusedBeforeTheSignature)
{
    chooseDestination(InvoiceDestination::device);
    std::vector<ComboItem> lines(120, screen->state().comboItems.front());
    screen->controller().setComboItems(lines);
    InvoiceView* view = open();
    ASSERT_NE(view, nullptr);
    fill(view);
    auto* collect = find<QCheckBox>(view, "invoice-collect");
    QTest::mouseClick(collect, Qt::LeftButton, {}, QPoint(8, collect->height() / 2));
    press(view, "invoice-generate");
    ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
    EXPECT_EQ(screen->openDialog()->title(), QStringLiteral("Too Many Items"));
    EXPECT_TRUE(screen->openDialog()->message().startsWith(
        QStringLiteral("The invoice does not fit on one page with 120 items.")))
        << screen->openDialog()->message().toStdString();
    EXPECT_TRUE(screen->openDialog()->message().contains(QStringLiteral("Everything you typed here is kept.")));
    screen->openDialog()->press(0);
    ASSERT_EVENTUALLY(screen->openDialog() == nullptr);
    EXPECT_TRUE(viewOpen());
    EXPECT_EQ(view->step(), InvoiceView::Step::Form);
    EXPECT_EQ(find<QLineEdit>(view, "invoice-name")->text(), QStringLiteral("Zoë Ægir"));
    EXPECT_EQ(find<QLineEdit>(view, "invoice-email")->text(), QStringLiteral("zoe@example.com"));
    EXPECT_TRUE(collect->isChecked());
    EXPECT_FALSE(Preferences(storePath()).readNumber(QStringLiteral("BKLInvoiceCounter")).value);
    EXPECT_EQ(preview.count, 0);
    press(view, "invoice-cancel");
    answerDialog(QStringLiteral("Discard the customer's details?"),
                 QStringLiteral("What was typed into this form will be lost."), 0);
    ASSERT_EVENTUALLY(!viewOpen());

    // Twenty lines fit: the signature step follows.
    screen->controller().setComboItems(std::vector<ComboItem>(20, lines.front()));
    view = open();
    ASSERT_NE(view, nullptr);
    fill(view);
    collect = find<QCheckBox>(view, "invoice-collect");
    QTest::mouseClick(collect, Qt::LeftButton, {}, QPoint(8, collect->height() / 2));
    press(view, "invoice-generate");
    EXPECT_EQ(screen->openDialog(), nullptr);
    EXPECT_EQ(view->step(), InvoiceView::Step::Signature);
}

QString pictureFile(const QString& path)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(path, "PNG");
    return path;
}

void sign(SignaturePad* pad)
{
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 100));
    for (int x = 40; x < 300; x += 20)
        QTest::mouseMove(pad, QPoint(x, 100 + (x % 40)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(300, 100));
}

TEST_F(InvoiceViewTest, SignatureAndAChosenPictureReachTheDocument)
{
    chooseDestination(InvoiceDestination::device);
    chooser.answer = pictureFile(dir.filePath(QStringLiteral("id.png")));
    InvoiceView* view = open();
    ASSERT_NE(view, nullptr);
    fill(view);
    auto* collect = find<QCheckBox>(view, "invoice-collect");
    QTest::mouseClick(collect, Qt::LeftButton, {}, QPoint(8, collect->height() / 2));
    press(view, "invoice-generate");
    ASSERT_EQ(view->step(), InvoiceView::Step::Signature);

    press(view, "signature-done"); // nothing signed yet
    ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
    EXPECT_EQ(screen->openDialog()->message(), QStringLiteral("Please sign before continuing."));
    screen->openDialog()->press(0);
    EXPECT_EQ(view->step(), InvoiceView::Step::Signature);

    sign(find<SignaturePad>(view, "signature-pad"));
    press(view, "signature-done");
    ASSERT_EQ(view->step(), InvoiceView::Step::Photo);
    ASSERT_EVENTUALLY(find<QWidget>(view, "photo-accept")->isVisible());
    EXPECT_EQ(chooser.titles, QStringList {QStringLiteral("Choose a picture…")}) << "no camera: a file at once";
    press(view, "photo-accept");
    ASSERT_EVENTUALLY(!viewOpen());
    EXPECT_EQ(screen->openDialog(), nullptr)
        << (screen->openDialog() ? screen->openDialog()->message().toStdString() : "");
    EXPECT_EQ(preview.count, 1);
    const QString text = previewText();
    EXPECT_TRUE(text.contains(QStringLiteral("CUSTOMER SIGNATURE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PHOTO ID")));
}

// Opens the view, fills the form, asks for a signature and signs: the photo step begins.
InvoiceView* InvoiceViewTest::toPhotoStep()
{
    InvoiceView* view = open();
    if (!view)
        return nullptr;
    fill(view);
    auto* collect = find<QCheckBox>(view, "invoice-collect");
    QTest::mouseClick(collect, Qt::LeftButton, {}, QPoint(8, collect->height() / 2));
    press(view, "invoice-generate");
    sign(find<SignaturePad>(view, "signature-pad"));
    press(view, "signature-done");
    EXPECT_EQ(view->step(), InvoiceView::Step::Photo);
    return view;
}

// Closes the alert that must be open, with its text.
#define EXPECT_CAMERA_ERROR(text)                                                                                      \
    do {                                                                                                               \
        ASSERT_EVENTUALLY(screen->openDialog() != nullptr);                                                            \
        EXPECT_EQ(screen->openDialog()->title(), QStringLiteral("Camera Error"));                                      \
        EXPECT_EQ(screen->openDialog()->message(), QString(text));                                                     \
        screen->openDialog()->press(0);                                                                                \
    } while (false)

// No camera on the computer (the host's camera module on a machine without one), or no camera
// module at all: the picture is chosen from a file. No picture chosen: the document goes on
// without a photo, as the clerk chose, with no error. A file that is not a picture: the clerk
// is asked to choose another or go on without the photo ID.
TEST_F(InvoiceViewTest, WithoutACameraOrAPictureTheDocumentKeepsTheSignatureOnly)
{
    chooseDestination(InvoiceDestination::device);
    QFile notAPicture(dir.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();
    const QString missingModule = dir.filePath(QStringLiteral("plugins/orlix_camera_plugin.so"));
#ifdef ORLIX_CAMERA_MODULE
    host::CameraProxy computersCamera {QStringLiteral(ORLIX_CAMERA_MODULE)};
    host::CameraProxy noCameraModule {missingModule};
#else
    RecordingCamera computersCamera; // none attached
    RecordingCamera noCameraModule;
    noCameraModule.unavailable =
        QStringLiteral("The camera is not available: its module %1 is missing").arg(missingModule);
#endif
    const struct {
        const char* name;
        platform::Camera* camera;
        std::optional<QString> chosen;
        QString question; // asked about the file, answered with Skip Photo
    } cases[] = {
        {"cancelled", &computersCamera, std::nullopt, QString()},
        {"camera module missing, cancelled", &noCameraModule, std::nullopt, QString()},
        {"not a picture", &computersCamera, notAPicture.fileName(),
         notAPicture.fileName() + " is not a picture.\n\nChoose another picture, or go on without a photo ID."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooser.answer = c.chosen;
        platform.camera = c.camera;
        InvoiceView* view = toPhotoStep();
        ASSERT_NE(view, nullptr);
        if (!c.question.isEmpty()) {
            EXPECT_EQ(find<QPushButton>(view, "photo-accept")->isVisible(), false);
            answerDialog(QStringLiteral("Picture not read"), c.question, 1);
        }
        ASSERT_EVENTUALLY(!viewOpen());
        EXPECT_EQ(screen->openDialog(), nullptr) << "no error: nothing failed";
        const QString text = previewText();
        EXPECT_TRUE(text.contains(QStringLiteral("CUSTOMER SIGNATURE"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("PHOTO ID")));
    }
}

// A picture written once for the tests that need it, in a folder that lasts as long as they do.
QString largePicture(const char* name, QSize size, const char* format)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!QFile::exists(path)) {
        QImage image(size, QImage::Format_Grayscale8);
        image.fill(160);
        image.save(path, format, 50);
    }
    return path;
}

// A photo of 100 megapixels, an A4 page scanned at 600 dpi, or a good picture chosen after one
// that could not be read: each is the photo ID in the document.
TEST_F(InvoiceViewTest, LargePicturesAndASecondChoiceBecomeThePhotoID)
{
    // Grey pictures are quick to write but take a byte a pixel; under a quarter of the
    // toolkit's usual allowance a picture read whole at either size is refused, as a colour
    // photo of that size is under the usual one.
    struct SmallerAllowance {
        int before = QImageReader::allocationLimit();
        SmallerAllowance() { QImageReader::setAllocationLimit(32); }
        ~SmallerAllowance() { QImageReader::setAllocationLimit(before); }
    } allowance;
    chooseDestination(InvoiceDestination::device);
    QFile notAPicture(dir.filePath(QStringLiteral("scan.jpg")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("\xff\xd8 cut short");
    notAPicture.close();
    const struct {
        const char* name;
        QString chosen;
        QString second; // chosen after "Choose another…"
    } cases[] = {
        {"100 megapixels", largePicture("photo-100mp.jpg", {10000, 10000}, "JPEG"), QString()},
        {"A4 at 600 dpi", largePicture("scan-a4-600dpi.png", {4960, 7016}, "PNG"), QString()},
        {"another after one not read", notAPicture.fileName(), pictureFile(dir.filePath(QStringLiteral("id.png")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooser.answer = c.chosen;
        InvoiceView* view = toPhotoStep();
        ASSERT_NE(view, nullptr);
        if (!c.second.isEmpty()) {
            ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
            EXPECT_EQ(screen->openDialog()->title(), QStringLiteral("Picture not read"));
            chooser.answer = c.second;
            screen->openDialog()->press(0);
        }
        ASSERT_EVENTUALLY(find<QWidget>(view, "photo-accept")->isVisible());
        EXPECT_EQ(screen->openDialog(), nullptr);
        press(view, "photo-accept");
        ASSERT_EVENTUALLY(!viewOpen());
        const QString text = previewText();
        EXPECT_TRUE(text.contains(QStringLiteral("PHOTO ID"))) << text.toStdString();
    }
}

// Escape or Cancel on a form with the customer's details asks first; Keep editing (also Escape
// and Enter on the question) keeps them. An empty form closes at once.
TEST_F(InvoiceViewTest, EscapeAndCancelAskBeforeTheCustomersDetailsAreDiscarded)
{
    const struct {
        const char* name;
        const char* field;
        QString typed;
        bool escape; // else Cancel
        bool asked;
    } cases[] = {
        {"empty, Escape", "invoice-name", QString(), true, false},
        {"blanks, Cancel", "invoice-address", QStringLiteral("  \n "), false, false},
        {"a name, Escape", "invoice-name", QStringLiteral("Zoë"), true, true},
        {"a phone, Cancel", "invoice-phone", QStringLiteral("555"), false, true},
    };
    const auto leave = [this](InvoiceView* view, bool escape) {
        if (escape)
            QTest::keyClick(find<QLineEdit>(view, "invoice-name"), Qt::Key_Escape);
        else
            press(view, "invoice-cancel");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceView* view = open();
        ASSERT_NE(view, nullptr);
        if (!c.typed.isEmpty())
            type(view, c.field, c.typed);
        leave(view, c.escape);
        if (c.asked) {
            ASSERT_EVENTUALLY(screen->openDialog() != nullptr);
            EXPECT_EQ(screen->openDialog()->title(), QStringLiteral("Discard the customer's details?"));
            QTest::keyClick(screen->openDialog(), Qt::Key_Escape);
            ASSERT_EVENTUALLY(screen->openDialog() == nullptr);
            ASSERT_TRUE(viewOpen()) << "Escape on the question keeps the form";
            EXPECT_EQ(find<QLineEdit>(view, c.field)->text(), c.typed);
            leave(view, c.escape);
            answerDialog(QStringLiteral("Discard the customer's details?"),
                         QStringLiteral("What was typed into this form will be lost."), 0);
        }
        ASSERT_EVENTUALLY(!viewOpen());
        EXPECT_EQ(screen->openDialog(), nullptr);
    }
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// With a camera: its live picture, Take, the picture shown for Accept or Retake, and the
// photo in the document; the camera is on only while its picture is shown.
TEST_F(InvoiceViewTest, TheCameraTakesThePhotoIDFromItsLivePicture)
{
    chooseDestination(InvoiceDestination::device);
    platform.camera = &camera;
    camera.attached = {{QStringLiteral("usb-front"), QStringLiteral("Webcam"), false},
                       {QStringLiteral("usb-rear"), QStringLiteral("Document camera"), true}};
    camera.still = filled({4000, 3000}, Qt::blue);
    InvoiceView* view = toPhotoStep();
    ASSERT_NE(view, nullptr);
    ASSERT_EVENTUALLY(camera.session != nullptr);
    EXPECT_EQ(camera.opened, QStringList {QStringLiteral("usb-rear")}) << "the rear camera, as for an ID card";
    auto* live = find<QWidget>(view, "photo-live");
    auto* take = find<QPushButton>(view, "photo-take");
    ASSERT_TRUE(live->isVisible());
    EXPECT_FALSE(take->isEnabled()) << "nothing to take before the camera shows a picture";
    EXPECT_TRUE(chooser.titles.isEmpty());

    camera.session->show(filled({640, 480}, Qt::red));
    EXPECT_TRUE(take->isEnabled());
    EXPECT_TRUE(take->hasFocus()) << "Enter takes the picture";
    const QImage drawn = live->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.rect().center()), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(2, 2), QColor(Qt::black)) << "a 4:3 picture in a wider box, centred on black";

    QTest::keyClick(take, Qt::Key_Return);
    ASSERT_EVENTUALLY(find<QWidget>(view, "photo-accept")->isVisible());
    EXPECT_EQ(camera.session, nullptr) << "the camera is switched off once the picture is taken";
    EXPECT_EQ(camera.captures, 1);

    press(view, "photo-retake");
    ASSERT_EVENTUALLY(camera.session != nullptr);
    EXPECT_TRUE(live->isVisible());
    EXPECT_FALSE(take->isEnabled());
    camera.session->show(filled({640, 480}, Qt::green));
    press(view, "photo-take");
    ASSERT_EVENTUALLY(find<QWidget>(view, "photo-accept")->isVisible());
    const QImage shown = find<QLabel>(view, "photo-picture")->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    const QColor middle = shown.pixelColor(shown.rect().center());
    EXPECT_TRUE(middle.blue() > 200 && middle.green() < 60 && middle.red() < 60)
        << "the still picture, not the last live frame: " << middle.name().toStdString();
    press(view, "photo-accept");
    ASSERT_EVENTUALLY(!viewOpen());
    EXPECT_EQ(camera.session, nullptr);
    const QString text = previewText();
    EXPECT_TRUE(text.contains(QStringLiteral("CUSTOMER SIGNATURE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PHOTO ID")));
}

// A camera that cannot be opened, stops, or cannot take the picture: "Camera Error" with the
// reason, then the document without a photo and the camera off.
TEST_F(InvoiceViewTest, ACameraFailureSaysWhyAndTheDocumentGoesOnWithoutAPhoto)
{
    chooseDestination(InvoiceDestination::device);
    platform.camera = &camera;
    camera.attached = {{QStringLiteral("usb-1"), QStringLiteral("Webcam"), false}};
    const struct {
        const char* name;
        QString openError;
        QString stopsWith; // the camera stops on its own after its first picture
        QString stillError;
    } cases[] = {
        {"cannot be opened", QStringLiteral("The camera is no longer attached."), QString(), QString()},
        {"stops", QString(), QStringLiteral("Camera is in use by another program."), QString()},
        {"cannot take the picture", QString(), QString(), QStringLiteral("Could not focus.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera.openError = c.openError;
        camera.stillError = c.stillError;
        camera.still = QImage();
        InvoiceView* view = toPhotoStep();
        ASSERT_NE(view, nullptr);
        if (c.openError.isEmpty()) {
            ASSERT_EVENTUALLY(camera.session != nullptr);
            camera.session->show(filled({64, 48}, Qt::red));
            if (!c.stopsWith.isEmpty())
                camera.session->fail(c.stopsWith);
            else
                press(view, "photo-take");
        }
        EXPECT_CAMERA_ERROR(c.openError + c.stopsWith + c.stillError);
        ASSERT_EVENTUALLY(!viewOpen());
        EXPECT_EQ(camera.session, nullptr);
        const QString text = previewText();
        EXPECT_TRUE(text.contains(QStringLiteral("CUSTOMER SIGNATURE"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("PHOTO ID")));
    }
}

// From the live picture the buyer may instead choose a scan of the ID (cancelling that goes
// back to the camera), or skip the photo.
TEST_F(InvoiceViewTest, TheLivePictureOffersAFileOrNoPhoto)
{
    chooseDestination(InvoiceDestination::device);
    platform.camera = &camera;
    camera.attached = {{QStringLiteral("usb-1"), QStringLiteral("Webcam"), false}};
    InvoiceView* view = toPhotoStep();
    ASSERT_NE(view, nullptr);
    ASSERT_EVENTUALLY(camera.session != nullptr);

    chooser.answer = std::nullopt;
    press(view, "photo-choose");
    EXPECT_EQ(chooser.titles, QStringList {QStringLiteral("Choose a picture…")});
    ASSERT_EVENTUALLY(camera.session != nullptr);
    EXPECT_EQ(camera.opened.size(), 2) << "the camera was off while the file was chosen, then on again";
    EXPECT_TRUE(find<QWidget>(view, "photo-live")->isVisible());
    EXPECT_EQ(screen->openDialog(), nullptr);

    chooser.answer = pictureFile(dir.filePath(QStringLiteral("scan.png")));
    press(view, "photo-choose");
    ASSERT_EVENTUALLY(find<QWidget>(view, "photo-accept")->isVisible());
    EXPECT_EQ(camera.session, nullptr);
    press(view, "photo-retake");
    ASSERT_EVENTUALLY(camera.session != nullptr);
    // A failure the camera reports just before Skip Photo is pressed comes too late to matter.
    camera.session->fail(QStringLiteral("Camera unplugged."));
    press(view, "photo-live-skip");
    ASSERT_EVENTUALLY(!viewOpen());
    EXPECT_EQ(camera.session, nullptr);
    EXPECT_EQ(screen->openDialog(), nullptr) << "skipping is no error";
    const QString text = previewText();
    EXPECT_TRUE(text.contains(QStringLiteral("CUSTOMER SIGNATURE"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("PHOTO ID")));
}

} // namespace
} // namespace orlix
