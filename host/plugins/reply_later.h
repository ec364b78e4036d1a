#pragma once

#include <QCoreApplication>

#include <utility>

namespace orlix::host {

// Plug-ins answer on a later turn of the event loop, never from inside the call, also when
// they fail at once: the caller may still be setting up its state when the call returns.
template <class Callback, class... Values> void replyLater(Callback callback, Values... values)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [callback = std::move(callback), ... values = std::move(values)]() { callback(values...); },
        Qt::QueuedConnection);
}

} // namespace orlix::host
