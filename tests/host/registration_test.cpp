// Start of the platform modules, with modules and an engine of the test's own.

#include "host/plugin_modules.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using namespace orlix;

class TestPlugin : public platform::Plugin {
public:
    explicit TestPlugin(const char* kind)
        : _kind(kind)
    {
    }
    // Returns the stored pointer and not a copy, so the text passed in has to outlive the plug-in.
    const char* kind() const override { return _kind; }

private:
    const char* _kind;
};

class RecordingRegistrar : public platform::Registrar {
public:
    RecordingRegistrar(const char* name, bool accepts, std::vector<std::string>& registered)
        : _name(name)
        , _accepts(accepts)
        , _registered(registered)
    {
    }
    const char* name() const override { return _name; }
    bool registerPlugin(platform::Plugin* plugin) override
    {
        // Compares the kind's text, not the pointers; a registrar built with accepts set to false
        // refuses every plug-in.
        if (!_accepts || std::strcmp(plugin->kind(), _name) != 0)
            return false;
        // Appends to the engine's list, so the list records acceptances in the order they happen.
        _registered.emplace_back(_name);
        return true;
    }

private:
    const char* _name;
    bool _accepts;
    std::vector<std::string>& _registered;
};

// Has a registrar for every kind except "share"; the one for "printing" refuses every plug-in.
class RecordingEngine : public engine::Engine {
public:
    RecordingEngine()
    {
        namespace kinds = platform::kinds;
        for (const char* kind :
             {kinds::fileChooser, kinds::secretStore, kinds::permissions, kinds::printing, kinds::launcher})
            _registrars.emplace(kind, RecordingRegistrar(kind, std::strcmp(kind, kinds::printing) != 0, registered));
    }
    platform::Registrar* registrar(const char* name) override
    {
        // Every name asked for is recorded, including names with no registrar, so the order of
        // lookups can be checked.
        asked.emplace_back(name);
        const auto found = _registrars.find(name);
        // Gives nullptr for "share", the only kind with no registrar.
        return found == _registrars.end() ? nullptr : &found->second;
    }
    QWidget* createView(QWidget*) override { return nullptr; }
    void onNextFrame(std::function<void()>) override { }
    void requestFrame() override { }
    const std::vector<std::string>& arguments() const override { return _arguments; }

    std::vector<std::string> asked;
    std::vector<std::string> registered;

private:
    // std::map never moves its elements, so a registrar pointer handed out stays valid.
    std::map<std::string, RecordingRegistrar> _registrars;
    std::vector<std::string> _arguments;
};

host::PluginModule module(const char* kind)
{
    // Captures the kind pointer by value; each start builds a new TestPlugin and passes it to
    // handOver together with the owned list.
    return {kind, [kind](platform::Registrar* registrar, host::PluginObjects& owned) {
                return host::handOver(registrar, std::make_unique<TestPlugin>(kind), owned);
            }};
}

TEST(PluginRegistration, ModulesThatFailAreReportedAndTheOthersStillStartInOrder)
{
    namespace kinds = platform::kinds;
    std::vector<host::PluginModule> modules {module(kinds::fileChooser), module(kinds::secretStore),
                                             module(kinds::permissions), module(kinds::printing),
                                             module(kinds::share),       module(kinds::launcher)};
    // Replaces the start of permissions with one that returns text, which the expected failures
    // treat as its reason for failing.
    modules[2].start = [](platform::Registrar*, host::PluginObjects&) { return QStringLiteral("no camera service"); };
    RecordingEngine engine;
    host::PluginObjects owned;

    testing::internal::CaptureStderr();
    const QStringList failures = host::registerPlugInModules(engine, modules, owned);
    const std::string stderrText = testing::internal::GetCapturedStderr();

    // All six kinds are asked for, in module order, including the ones that go on to fail.
    EXPECT_EQ(engine.asked,
              (std::vector<std::string> {"file_chooser", "secret_store", "permissions", "printing", "share",
                                         "url_launcher"}));
    // Only three register: permissions fails in its start, printing is refused, and share has no
    // registrar.
    EXPECT_EQ(engine.registered, (std::vector<std::string> {"file_chooser", "secret_store", "url_launcher"}));
    ASSERT_EQ(owned.size(), 3u); // a refused plug-in is not kept
    // Kept in start order: index 2 holds the last module that registered.
    EXPECT_STREQ(owned[2]->kind(), "url_launcher");
    const QStringList expected {
        QStringLiteral("plug-in permissions failed to start: no camera service"),
        QStringLiteral("plug-in printing failed to start: the application refused the plug-in"),
        QStringLiteral("plug-in share failed to start: the application has no registrar for it"),
    };
    // One failure per failed module, in module order, each followed by its reason.
    EXPECT_EQ(failures, expected);
    EXPECT_EQ(stderrText,
              QStringLiteral("orlix_host: %1\n").arg(expected.join(QStringLiteral("\norlix_host: "))).toStdString());
}

} // namespace
