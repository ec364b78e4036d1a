#include "widgets/keyboard_walk.h"

#include <QApplication>
#include <QScrollArea>

#include <algorithm>

namespace orlix {

namespace {

bool takesTab(const QWidget* widget, const QWidget* scope)
{
    if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
        return false;
    if (!widget->isEnabled() || !widget->isVisibleTo(scope))
        return false;
    // A scroll area only carries what it shows (a list, a table or a text box is a stop).
    if (qobject_cast<const QScrollArea*>(widget))
        return false;
    return true;
}

// Where widget lies in scope as laid out, whatever a scroll area in between is scrolled to:
// a column scrolled down must not put its cards above the header.
QPoint laidOutPosition(const QWidget* widget, const QWidget* scope)
{
    QPoint position;
    for (const QWidget* at = widget; at && at != scope; at = at->parentWidget()) {
        const QWidget* parent = at->parentWidget();
        const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
        if (!(area && area->viewport() == parent)) // the scrolled content's offset is left out
            position += at->pos();
    }
    return position;
}

struct Placed {
    QWidget* widget;
    QRect rect; // in scope's coordinates
};

} // namespace

std::vector<QWidget*> tabStops(QWidget* scope)
{
    std::vector<Placed> placed;
    for (QWidget* widget : scope->findChildren<QWidget*>()) {
        if (takesTab(widget, scope))
            placed.push_back({widget, QRect(laidOutPosition(widget, scope), widget->size())});
    }
    // By the middle of each widget from the top; a widget whose middle lies within the height
    // of the row's first widget belongs to that row (a field and a picker beside it differ by
    // a few points); each row left to right.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.center().y() < b.rect.center().y(); });
    std::vector<QWidget*> stops;
    stops.reserve(placed.size());
    for (std::size_t start = 0; start < placed.size();) {
        const QRect& first = placed[start].rect;
        std::size_t end = start + 1;
        while (end < placed.size() && placed[end].rect.center().y() <= first.bottom())
            ++end;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start),
                         placed.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        for (std::size_t i = start; i < end; ++i)
            stops.push_back(placed[i].widget);
        start = end;
    }
    return stops;
}

QWidget* walkFocus(QWidget* scope, bool next)
{
    const std::vector<QWidget*> stops = tabStops(scope);
    if (stops.empty())
        return nullptr;
    QWidget* focused = QApplication::focusWidget();
    while (focused && focused->focusProxy()) // not expected, but a proxy's owner counts as itself
        focused = focused->focusProxy();
    const auto at = std::find(stops.begin(), stops.end(), focused);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t index = 0;
    if (at == stops.end())
        index = next ? 0 : count - 1;
    else
        index = ((at - stops.begin()) + (next ? 1 : -1) + count) % count;
    QWidget* target = stops[static_cast<std::size_t>(index)];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A stop inside a scrolled column is brought into sight.
    for (QWidget* up = target->parentWidget(); up && up != scope; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(target, 8, 24);
            break;
        }
    }
    return target;
}

} // namespace orlix
