#pragma once
// The views over the calculator screen, drawn to PNG files for review.

#include "controllers/calculator_controller.h"
#include "platform/platform.h"

#include <QString>
#include <QStringList>

namespace orlix {

// Writes view_*.png into out for each language; returns false when a file failed.
bool renderViews(const QString& out, platform::Platform& platform, const CalculatorServices& services,
                 const QStringList& languages);

} // namespace orlix
