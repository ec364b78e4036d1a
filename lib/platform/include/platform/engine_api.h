#pragma once
// What crosses between the host program and the application library: the host loads
// data/app.so, resolves the one entry below, hands it its arguments, registers the
// platform plug-ins through the engine's registrars and attaches the engine's view to
// its window. Each side owns and frees its own objects.

#include "platform/platform.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace orlix::engine {

class Engine {
public:
    virtual ~Engine() = default; // shuts the application down
    // The registrar for one plug-in kind (platform::kinds), or null for an unknown name.
    virtual platform::Registrar* registrar(const char* name) = 0;
    // Creates the application's view as a child of parent; null when it cannot be made.
    virtual QWidget* createView(QWidget* parent) = 0;
    // Runs callback once, when the view's next frame is ready: laid out and polished, so that
    // showing the window only paints it.
    virtual void onNextFrame(std::function<void()> callback) = 0;
    // Asks for the next frame to be made ready even while the window is still hidden.
    virtual void requestFrame() = 0;
    // The entry-point arguments as handed over, UTF-8, in order.
    virtual const std::vector<std::string>& arguments() const = 0;
    // Runs the task the arguments ask for without a window (the day's export), called instead
    // of createView with only a core application; writes to the standard output and error and
    // returns the program's exit code.
    virtual int runTask() { return 2; }
};

} // namespace orlix::engine

extern "C" {
// argv holds argc UTF-8 texts: the command-line arguments without the program's path.
using OrlixEngineCreate = orlix::engine::Engine* (*)(int argc, const char* const* argv);
}
inline constexpr const char* orlixEngineEntry = "orlix_engine_create";
