/*
 * Places items left to right at their preferred sizes, starting a new line when the next item
 * would pass the right edge. setGeometry runs arrange to position every item, and arrange can also
 * run without placing anything to measure the height a rect needs. The layout deletes the items it
 * still holds when it is destroyed.
 */
#include "widgets/flow_layout.h"

#include <QWidget>

namespace orlix {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , _horizontalSpacing(horizontalSpacing)
    , _verticalSpacing(verticalSpacing)
{
    // No margins by default, so the items start at the rect's corner.
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    _items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const
{
    // The minimum is the largest single minimum, because wrapping can put each item on a line of
    // its own.
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        // The hint lays every item on one line: summed widths plus spacing, and the tallest
        // height.
        width += item->sizeHint().width() + _horizontalSpacing;
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : _items) {
        const QSize hint = item->sizeHint();
        // Only an item that is not first on its line wraps, so an item wider than the area sits
        // alone. With x 0 and right 99, an item at x 60 and 50 wide would end at 110, past 100, so
        // it moves down.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + _verticalSpacing;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + _horizontalSpacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // The used height from rect's top, bottom margin included, whether or not the items were
    // placed.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}

} // namespace orlix
