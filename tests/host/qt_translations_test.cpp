// Qt's own texts in the program's language: the file chooser and the print preview opened the
// way the program opens them, through the desktop's real plug-ins, and a field's edit menu,
// with the language put in force as the settings do.

#include "documents/invoice_output.h"
#include "host/plugins/file_chooser.h"
#include "host/plugins/module_proxies.h"
#include "host/plugins/print_preview.h"
#include "support/qt_printers.h"
#include "support/screen_fixture.h"
#include "support/wait.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace orlix;
using namespace orlix::testing;

namespace {

constexpr int timeoutMs = 10000;

QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPointF(500, 500), QStringLiteral("Invoice 1001"));
    painter.end();
    return buffer.data();
}

QString buttonText(const QFileDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* button = box ? box->button(which) : nullptr;
    return button ? button->text() : QStringLiteral("(no such button)");
}

template <class Dialog> Dialog* shownDialog(const QObject& parent, const char* name)
{
    Dialog* dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = parent.findChild<Dialog*>(QString::fromLatin1(name));
            return dialog && dialog->isVisible();
        },
        timeoutMs);
    return shown ? dialog : nullptr;
}

class QtTranslationsTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        platform.fileChooser = &chooser;
        platform.printPreview = &preview;
        openScreen();
    }

    host::DialogFileChooser chooser;
    host::PrintPreviewProxy preview {QStringLiteral(ORLIX_PRINT_MODULE)};
};

// Each language's words where Qt shows its own; English last, to see the texts go back to Qt's.
TEST_F(QtTranslationsTest, QtsDialogsAndMenusSpeakTheProgramsLanguage)
{
    const struct {
        const char* language;
        QString undo, undoKeys;     // a field's edit menu
        QString cancel, sizeColumn; // the file chooser
        QString title, zoomIn;      // the print preview
        QString save;               // its Save PDF… file dialog
    } cases[] = {
        {"de", QStringLiteral("&Rückgängig"), QStringLiteral("Strg+Z"), QStringLiteral("Abbrechen"),
         QStringLiteral("Größe"), QStringLiteral("Druckvorschau"), QStringLiteral("Vergrößern"),
         QStringLiteral("&Speichern")},
        {"fr", QStringLiteral("&Annuler"), QStringLiteral("Ctrl+Z"), QStringLiteral("Annuler"),
         QStringLiteral("Taille"), QStringLiteral("Aperçu avant impression"), QStringLiteral("Zoom avant"),
         QStringLiteral("&Enregistrer")},
        {"es", QStringLiteral("&Deshacer"), QStringLiteral("Ctrl+Z"), QStringLiteral("Cancelar"),
         QStringLiteral("Tamaño"), QStringLiteral("Vista previa de impresión"), QStringLiteral("Acercar"),
         QStringLiteral("&Guardar")},
        {"en", QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"), QStringLiteral("Cancel"), QStringLiteral("Size"),
         QStringLiteral("Print Preview"), QStringLiteral("Zoom in"), QStringLiteral("&Save")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        controller().applySettings({{"language", c.language}});

        // The menu a right click on a field opens.
        auto* field = screen->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        const QList<QAction*> edits = menu->actions();
        ASSERT_FALSE(edits.isEmpty());
        // The menu shows an entry's keys after a tab, in the keyboard's words.
        EXPECT_EQ(edits.first()->text(), c.undo + QLatin1Char('\t') + c.undoKeys);

        // The file chooser, as the photo step asks for a scanned ID.
        std::optional<std::optional<QString>> chosen;
        platform.fileChooser->openFile(screen, QStringLiteral("Choose a picture"),
                                       {QStringLiteral("Pictures (*.png *.jpg)")},
                                       [&chosen](const std::optional<QString>& file) { chosen = file; });
        QPointer<QFileDialog> files = shownDialog<QFileDialog>(*screen, host::DialogFileChooser::dialogName);
        ASSERT_TRUE(files);
        EXPECT_EQ(buttonText(*files, QDialogButtonBox::Cancel), c.cancel);
        auto* details = files->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->model()->headerData(1, Qt::Horizontal).toString(), c.sizeColumn);
        files->reject();
        ASSERT_EVENTUALLY(chosen.has_value());

        // The print preview a document is shown in, and the file dialog of its Save PDF….
        std::optional<QString> closed;
        InvoiceOutput(platform).show(screen, onePagePdf(), QStringLiteral("Invoice-1001.pdf"),
                                     [&closed](const QString& error) { closed = error; });
        QPointer<QPrintPreviewDialog> shown =
            shownDialog<QPrintPreviewDialog>(*screen, host::PdfPrintPreview::dialogName);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->windowTitle(), c.title);
        QStringList actions;
        for (const QAction* action : shown->findChild<QToolBar*>()->actions())
            actions << action->text();
        EXPECT_TRUE(actions.contains(c.zoomIn)) << actions.join(QLatin1Char('|')).toStdString();
        shown->findChild<QAction*>(QString::fromLatin1(host::PdfPrintPreview::saveActionName))->trigger();
        QPointer<QFileDialog> save = shownDialog<QFileDialog>(*shown, host::PdfPrintPreview::saveDialogName);
        ASSERT_TRUE(save);
        EXPECT_EQ(buttonText(*save, QDialogButtonBox::Save), c.save);
        EXPECT_EQ(buttonText(*save, QDialogButtonBox::Cancel), c.cancel);
        save->reject();
        shown->reject();
        ASSERT_EVENTUALLY(closed.has_value());
        EXPECT_EQ(*closed, QString());
        ASSERT_EVENTUALLY(files.isNull() && shown.isNull());
    }
}

} // namespace
