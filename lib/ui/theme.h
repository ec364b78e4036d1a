#pragma once
// The one light theme: palette, fonts and the application style sheet.

#include <QColor>

class QApplication;

namespace orlix::theme {

inline const QColor page {0xF0, 0xF0, 0xF5};
inline const QColor navy {0x1A, 0x1A, 0x2E};
inline const QColor gold {0xE0, 0xC0, 0x68};
inline const QColor blue {0x1A, 0x73, 0xE8};
inline const QColor text {0x1C, 0x1B, 0x1F};
inline const QColor grey {0x75, 0x75, 0x75};
inline const QColor red {0xD3, 0x2F, 0x2F};

// Sets the palette and the style sheet on the application. Done once, before any
// widget exists: a sheet set later makes every existing widget re-polish.
void apply(QApplication& app);

} // namespace orlix::theme
