// The stand-ins the host registers for the print preview, the secret store and the camera, when
// their module cannot be loaded: every call is answered with the reason (the first two on a later
// turn), and nothing crashes. (With their modules in place they are what print_preview_test,
// secret_store_test and camera_module_test drive.)

#include "host/plugins/module_proxies.h"
#include "support/wait.h"
#include "tests/support/qt_printers.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using orlix::host::CameraProxy;
using orlix::host::PrintPreviewProxy;
using orlix::host::SecretStoreProxy;

struct ModuleCase {
    // One way the module at the fixture's path fails to load; every test of the suite runs once
    // for each of the three cases instantiated at the end.
    const char* name;
    std::function<void(const QString& path)> prepare; // puts what the case needs at the module's path
    const char* reason;                               // %1 stands for the module's path, %2 for its entry
    bool reasonIsPrefix;                              // the rest is the system loader's own text
};

// gtest finds this printer through argument-dependent lookup, so a failing case is shown by its
// name rather than as a dump of the struct's bytes.
void PrintTo(const ModuleCase& module, std::ostream* out)
{
    *out << module.name;
}

class UnloadableModule : public testing::TestWithParam<ModuleCase> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so prepare never writes into a
        // folder that does not exist.
        ASSERT_TRUE(_folder.isValid());
        // Runs before the body constructs its proxy, so the file is already in place, or absent,
        // when the proxy is handed the path.
        GetParam().prepare(modulePath());
    }

    // Each test has its own fresh temporary folder, so in the Missing case nothing is at this
    // path; the same text replaces %1 in the reason.
    QString modulePath() const { return _folder.filePath(QStringLiteral("module.so")); }

    // The answer of one call that reports through a Done callback, which must not come from
    // inside the call.
    template <class Call> static std::optional<QString> answerOf(Call call)
    {
        std::optional<QString> answer;
        call([&answer](const QString& error) { answer = error; });
        // Still empty right after the call returns, which tells a deferred answer apart from one
        // given inside the call.
        EXPECT_FALSE(answer.has_value()) << "answered from inside the call";
        EXPECT_EVENTUALLY(answer.has_value());
        // Can still be empty; expectReason's assertion then reports it.
        return answer;
    }

    void expectReason(const std::optional<QString>& answer, const QString& unavailable, const char* entry) const
    {
        // The fatal assertion returns only from this helper; the test goes on to its next checks.
        ASSERT_TRUE(answer.has_value());
        const ModuleCase& module = GetParam();
        // Example: in the Missing case with the folder /tmp/x, the preview expects "The print
        // preview is not available: its module /tmp/x/module.so is missing".
        const QString expected = unavailable +
            QString::fromUtf8(module.reason)
                .replace(QStringLiteral("%1"), QDir::toNativeSeparators(modulePath()))
                .replace(QStringLiteral("%2"), QLatin1String(entry));
        // For TextFileInsteadOfModule the answer must also be strictly longer than the fixed part,
        // so the loader's own text cannot be empty.
        if (module.reasonIsPrefix)
            EXPECT_TRUE(answer->startsWith(expected) && answer->size() > expected.size()) << answer->toStdString();
        else
            EXPECT_EQ(*answer, expected);
    }

private:
    QTemporaryDir _folder;
};

TEST_P(UnloadableModule, PrintPreviewAnswersEveryCallWithTheReasonAndOpensNothing)
{
    QWidget parent;
    PrintPreviewProxy preview(modulePath());
    const QString unavailable = QStringLiteral("The print preview is not available: ");

    // A second call checks that the answer is repeated rather than given only once.
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        expectReason(answerOf([&](auto done) {
                         preview.showPdf(&parent, QByteArray("%PDF-1.7\n"), QStringLiteral("Invoice 12"), done);
                     }),
                     unavailable, orlixPrintPluginEntry);
    }
    // No dialog of any kind may have been created under the parent.
    EXPECT_TRUE(parent.findChildren<QDialog*>().isEmpty());
}

TEST_P(UnloadableModule, SecretStoreAnswersEveryCallWithTheReasonAndNoSecret)
{
    SecretStoreProxy store(modulePath());
    const QString unavailable = QStringLiteral("The system's secret store is not available: ");
    const QString key = QStringLiteral("bkl_orlixshop_seed");
    // Preset to a value, so the check after the read proves that the read's callback replaced it
    // with no secret.
    std::optional<QByteArray> found = QByteArray("left from before");

    expectReason(answerOf([&](auto done) { store.write(key, QByteArray("seed"), done); }), unavailable,
                 orlixSecretsPluginEntry);
    expectReason(answerOf([&](auto done) {
                     // Keeps the secret and forwards only the error, so a read can go through
                     // answerOf and expectReason like the other calls.
                     store.read(key, [&found, done](const std::optional<QByteArray>& secret, const QString& error) {
                         found = secret;
                         done(error);
                     });
                 }),
                 unavailable, orlixSecretsPluginEntry);
    EXPECT_FALSE(found.has_value());
    expectReason(answerOf([&](auto done) { store.remove(key, done); }), unavailable, orlixSecretsPluginEntry);
    expectReason(answerOf([&](auto done) { store.write(key, QByteArray("seed"), done); }), unavailable,
                 orlixSecretsPluginEntry);
}

TEST_P(UnloadableModule, CameraHasNoCameraAndSaysWhy)
{
    CameraProxy camera(modulePath());
    const QString unavailable = QStringLiteral("The camera is not available: ");
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        QString error;
        // The camera answers synchronously through the error argument, so there is no deferred
        // answer to wait for here.
        EXPECT_TRUE(camera.cameras(error).isEmpty());
        expectReason(error, unavailable, orlixCameraPluginEntry);
        // Cleared, so the next check can pass only on text that open itself wrote.
        error.clear();
        EXPECT_EQ(camera.open(QStringLiteral("/dev/video0"), error), nullptr);
        expectReason(error, unavailable, orlixCameraPluginEntry);
    }
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // The fatal assertion returns from writeFile only; QFile flushes and closes the file when it
    // is destroyed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnloadableModule,
    testing::Values(ModuleCase {"Missing", [](const QString&) {}, "its module %1 is missing", false},
                    ModuleCase {"TextFileInsteadOfModule",
                                [](const QString& path) { writeFile(path, "not a library\n"); },
                                "its module could not be loaded: ", true},
                    ModuleCase {"LibraryWithoutEntry",
                                [](const QString& path) {
                                    // The destination does not exist yet in the fresh folder,
                                    // which QFile::copy requires to succeed.
                                    ASSERT_TRUE(QFile::copy(QStringLiteral(ORLIX_LIBRARY_WITHOUT_ENTRY), path));
                                },
                                "its module %1 has no entry %2", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
