#pragma once
// Tab walks what a person sees in reading order: top to bottom, and left to right within a
// row, whatever order the widgets were made in (rows shown later, title-bar buttons made
// after their card's body). A widget takes part while it is visible, enabled and takes Tab.

#include <QWidget>

#include <vector>

namespace orlix {

// The Tab stops inside scope, in reading order.
std::vector<QWidget*> tabStops(QWidget* scope);

// Moves the focus to the next (or previous) stop of scope after the focused one, wrapping
// around; with the focus outside scope, to its first (or last) stop. Returns the new focus,
// or null when scope has no stop.
QWidget* walkFocus(QWidget* scope, bool next);

} // namespace orlix
