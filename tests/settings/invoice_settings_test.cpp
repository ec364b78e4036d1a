// Invoice settings: the reading rules of the stored form, copyWith, the store round trip and
// the effective-destination rule the invoice workflow uses.
#include "services/invoice_settings.h"
#include "support/wait.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orlix {
namespace {

using D = InvoiceDestination;
using R = EmailRecipients;

// Each row is read from stored JSON and then written back. An unknown destination becomes unchosen
// and is written as an empty string, and spaces are trimmed from the email and the folder. A
// wrong-typed value or an unknown recipients word falls back to the default, a non-object gives
// default settings, and the folder key is written only when a folder is set.
TEST(InvoiceSettingsTest, ReadsTheStoredForm)
{
    const struct {
        const char* stored;
        InvoiceSettings read;
        const char* written;
    } cases[] = {
        {R"({"destination":"orlixshop","ownerEmail":"a@b.c","recipients":"owner"})",
         {D::orlixShop, "a@b.c", R::owner},
         R"({"destination":"orlixshop","ownerEmail":"a@b.c","recipients":"owner"})"},
        {R"({"destination":"fax","ownerEmail":"  x@y.z ","recipients":"customer"})",
         {std::nullopt, "x@y.z", R::customer},
         R"({"destination":"","ownerEmail":"x@y.z","recipients":"customer"})"},
        {R"({"destination":"device"})",
         {D::device, "", R::both},
         R"({"destination":"device","ownerEmail":"","recipients":"both"})"},
        {R"({"destination":"email","ownerEmail":7,"recipients":"ALL"})",
         {D::email, "", R::both},
         R"({"destination":"email","ownerEmail":"","recipients":"both"})"},
        {R"([1,2])", {}, R"({"destination":"","ownerEmail":"","recipients":"both"})"},
        {R"({"destination":"device","folder":" /srv/shop documents "})",
         {D::device, "", R::both, "/srv/shop documents"},
         R"({"destination":"device","ownerEmail":"","recipients":"both","folder":"/srv/shop documents"})"},
        {R"({"destination":"device","folder":3})",
         {D::device, "", R::both},
         R"({"destination":"device","ownerEmail":"","recipients":"both"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const InvoiceSettings read = InvoiceSettings::fromJson(AnswerJson::parse(c.stored));
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(read.toJson().dump(), c.written);
    }
}

// The arguments are destination, email, recipients and folder, in that order; each one passed as
// nullopt or left out keeps its current value.
TEST(InvoiceSettingsTest, CopyWithReplacesOnlyWhatIsGiven)
{
    const InvoiceSettings start {D::device, "a@b.c", R::owner};
    EXPECT_EQ(start.copyWith(), start);
    EXPECT_EQ(start.copyWith(D::email), (InvoiceSettings {D::email, "a@b.c", R::owner}));
    EXPECT_EQ(start.copyWith(std::nullopt, "n@m.o"), (InvoiceSettings {D::device, "n@m.o", R::owner}));
    EXPECT_EQ(start.copyWith(std::nullopt, std::nullopt, R::both), (InvoiceSettings {D::device, "a@b.c", R::both}));
    EXPECT_EQ(start.copyWith(std::nullopt, std::nullopt, std::nullopt, "/srv/docs"),
              (InvoiceSettings {D::device, "a@b.c", R::owner, "/srv/docs"}));
    EXPECT_EQ(InvoiceSettings {}.copyWith(std::nullopt).chosen, std::nullopt);
}

// Kept documents go to the chosen folder, else to Orlix in the user's documents folder.
TEST(InvoiceSettingsTest, KeepFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The default folder depends on the platform's documents location, so the test needs one.
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_EQ(keepFolder(InvoiceSettings {}), documents + QStringLiteral("/Orlix"));
    // The chosen folder is cleaned: .. is resolved and the trailing slash dropped.
    EXPECT_EQ(keepFolder(InvoiceSettings {D::device, "", R::both, "/srv/shop/../documents/"}),
              QStringLiteral("/srv/documents"));
}

// With nothing chosen, or orlixShop chosen, a paired device goes to orlixShop and an unpaired one
// falls back to email. device and email are kept as chosen.
TEST(InvoiceSettingsTest, EffectiveDestination)
{
    const struct {
        std::optional<D> chosen;
        bool paired;
        D effective;
    } cases[] = {
        {std::nullopt, true, D::orlixShop}, {std::nullopt, false, D::email}, {D::orlixShop, true, D::orlixShop},
        {D::orlixShop, false, D::email},    {D::device, true, D::device},    {D::email, true, D::email},
    };
    for (const auto& c : cases)
        EXPECT_EQ(effectiveDestination(InvoiceSettings {c.chosen, "", R::both}, c.paired), c.effective);
}

TEST(InvoiceSettingsTest, SavesAndLoadsThroughTheStore)
{
    // Load and save report through callbacks, so each step waits for its callback before checking.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Preferences store(dir.filePath(QStringLiteral("prefs.conf")));
    std::optional<InvoiceSettings> loaded;
    InvoiceSettings::load(store, [&](const InvoiceSettings& settings) { loaded = settings; });
    ASSERT_EVENTUALLY(loaded.has_value());
    EXPECT_EQ(*loaded, InvoiceSettings {}); // nothing stored

    std::optional<QString> error;
    const InvoiceSettings saved {D::device, "me@shop.test", R::customer};
    saved.save(store, [&](const QString& text) { error = text; });
    ASSERT_EVENTUALLY(error.has_value());
    // Save reports an empty string when it succeeds.
    EXPECT_EQ(*error, QString());
    // The stored text has no folder key because no folder is set.
    EXPECT_EQ(store.readText(QString::fromLatin1(invoiceSettingsKey)).value,
              QStringLiteral(R"({"destination":"device","ownerEmail":"me@shop.test","recipients":"customer"})"));
    EXPECT_EQ(InvoiceSettings::loadNow(store), saved);
    // Broken stored JSON loads as default settings instead of failing.
    ASSERT_EQ(store.writeText(QString::fromLatin1(invoiceSettingsKey), QStringLiteral("{broken")), QString());
    EXPECT_EQ(InvoiceSettings::loadNow(store), InvoiceSettings {});
}

} // namespace
} // namespace orlix
