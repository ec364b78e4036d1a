#pragma once
// The one light theme: palette, fonts and the application style sheet.

#include "base/base_metal.h"

#include <QColor>

class QApplication;
class QString;
class QVariant;
class QWidget;

namespace orlix::theme {

inline const QColor page {0xF0, 0xF0, 0xF5};
inline const QColor navy {0x1A, 0x1A, 0x2E};
inline const QColor gold {0xE0, 0xC0, 0x68};
inline const QColor blue {0x1A, 0x73, 0xE8};
inline const QColor text {0x1C, 0x1B, 0x1F};
inline const QColor grey {0x75, 0x75, 0x75};
inline const QColor red {0xD3, 0x2F, 0x2F};
inline const QColor placeholder {0x9E, 0x9E, 0x9E};

// A metal's colour in the trends view (its tab, line, prices and progress bar). Widgets
// show it through their "tone" property, set to the metal's colour name.
QColor metalColour(BaseMetal metal);
QString metalTone(BaseMetal metal);

// Drawn by hand: the coin picker's rows and the dimmed layer under a view.
inline const QColor pickerHeader = page;
inline const QColor pickerHeaderText = navy;
inline const QColor pickerChosen {0xFD, 0xF3, 0xD6};            // the coin already chosen
inline const QColor pickerChosenHighlighted {0xF5, 0xE2, 0xA8}; // ... under the pointer or keys
inline const QColor pickerHighlighted {0xE8, 0xF0, 0xFE};
inline const QColor pickerRule {0xEE, 0xEE, 0xEE};
inline const QColor pickerName = text;
inline const QColor pickerDetail = grey;
inline const QColor pickerChevron = placeholder;
inline const QColor searchIcon = grey;
inline const QColor scrim {0, 0, 0, 138};            // black at 54 %
inline const QColor logoFallback {0x26, 0x26, 0x40}; // the square drawn when no logo loads

// The calculator's cards: action tones, the focus ring, rules and the chosen line.
inline const QColor green {0x2E, 0x7D, 0x32};
inline const QColor purple {0x7B, 0x1F, 0xA2};
inline const QColor goldDark = gold.darker(130); // the math button on the navy title bar
inline const QColor focusRing {0x0B, 0x3D, 0x91};
inline const QColor rule {0xDA, 0xDA, 0xE2};
inline const QColor muted = placeholder; // the empty list's note
inline const QColor chosenLine {0xE3, 0xF2, 0xFD};
inline const QColor stale {0xB2, 0x4B, 0x00}; // old prices and what was worked out from them
inline const QColor outdated = muted;         // a result whose inputs changed since

// Sets the palette and the style sheet on the application. Done once, before any
// widget exists: a sheet set later makes every existing widget re-polish.
void apply(QApplication& app);

// The name the style sheet gives a button's colour ("blue", "red", "grey", "green",
// "purple", "gold-dark"), or none. A button shows its colour through its "tone" property.
QString buttonTone(const QColor& colour);

// Sets a property the style sheet's selectors read ("chosen", "tone", ...) and has the
// widget styled again when it changed.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);
// Sets the "tone" property ("stale", "outdated", ...); an empty tone on a widget that never
// had one leaves it untouched, so that a label that was never marked is never restyled.
void setTone(QWidget* widget, const QString& tone);

} // namespace orlix::theme
