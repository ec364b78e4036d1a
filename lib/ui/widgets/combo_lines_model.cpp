/*
 * Holds the combination's lines as rows of five shown columns plus a sixth tooltip text, and tells
 * attached views exactly which rows changed. insertLine and removeLine shift the selected index so
 * the mark stays on the same line. setLines redraws only the rows that differ when the line count
 * is unchanged, and resets the model otherwise. setSelected repaints the old and the new selected
 * row through markRow, and data answers from _lines, _headings and _selected.
 */
#include "widgets/combo_lines_model.h"

#include "theme.h"

#include <QColor>

#include <algorithm>

namespace orlix {

namespace {
Qt::Alignment alignmentOf(int column)
{
    // Column 0 aligns left, column 4 right and the three between are centred; headerData uses the
    // same rule, so each heading lines up with its cells.
    const Qt::Alignment horizontal = column == 0 ? Qt::AlignLeft : column == 4 ? Qt::AlignRight : Qt::AlignHCenter;
    return horizontal | Qt::AlignVCenter;
}
} // namespace

void ComboLinesModel::setHeadings(const QStringList& headings)
{
    if (headings == _headings)
        return;
    _headings = headings;
    // Sections 0 to 4 are announced whatever the list's length; headerData returns nothing for
    // sections past the end of _headings.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 4);
}

void ComboLinesModel::insertLine(int row, Line line)
{
    // An out-of-range row appends or prepends: with three lines, row 7 becomes 3 and row -2
    // becomes 0.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    _lines.insert(_lines.begin() + row, std::move(line));
    if (_selected >= row)
        ++_selected;
    endInsertRows();
}

void ComboLinesModel::removeLine(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    _lines.erase(_lines.begin() + row);
    // Removing the selected line clears the selection, and removing a line above it moves it up by
    // one.
    if (_selected == row)
        _selected = -1;
    else if (_selected > row)
        --_selected;
    endRemoveRows();
}

void ComboLinesModel::setLines(std::vector<Line> lines)
{
    if (lines.size() == _lines.size()) {
        // The same lines in other texts: only the rows whose texts differ are redrawn.
        for (std::size_t row = 0; row < lines.size(); ++row) {
            if (lines[row] == _lines[row])
                continue;
            _lines[row] = std::move(lines[row]);
            const int changed = static_cast<int>(row);
            // Only display and tooltip are announced; the background depends on _selected, which
            // this path leaves alone.
            Q_EMIT dataChanged(index(changed, 0), index(changed, 4), {Qt::DisplayRole, Qt::ToolTipRole});
        }
        return;
    }
    beginResetModel();
    _lines = std::move(lines);
    // A reset to fewer lines drops a selection past the new end; one still in range stays on
    // whatever line now has that index.
    if (_selected >= rowCount())
        _selected = -1;
    endResetModel();
}

void ComboLinesModel::setSelected(int row)
{
    if (row == _selected)
        return;
    // The old row is kept so that both the row losing the mark and the row gaining it repaint;
    // markRow skips -1 and out-of-range rows.
    const int before = _selected;
    _selected = row;
    markRow(before);
    markRow(row);
}

void ComboLinesModel::markRow(int row)
{
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row, 0), index(row, 4), {Qt::BackgroundRole});
}

int ComboLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_lines.size());
}

int ComboLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ComboLinesModel::data(const QModelIndex& index, int role) const
{
    // Column 5 is refused here because the sixth entry of a Line is the tooltip, not a shown
    // column.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 5)
        return {};
    const QString& text = _lines[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: return text;
    // An empty cell is read as its column's heading rather than as nothing.
    case Qt::AccessibleTextRole: return text.isEmpty() ? _headings.value(index.column()) : text;
    case Qt::ToolTipRole: {
        // Only column 0 gets a tooltip: the line's sixth text, or the cell's own text when that is
        // empty.
        const QString& tip = _lines[static_cast<std::size_t>(index.row())][5];
        return index.column() == 0 ? QVariant(tip.isEmpty() ? text : tip) : QVariant();
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(index.column()));
    case Qt::BackgroundRole: return index.row() == _selected ? QVariant(theme::chosenLine) : QVariant();
    default: return {};
    }
}

QVariant ComboLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= _headings.size())
        return {};
    if (role == Qt::DisplayRole)
        return _headings.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(section));
    return {};
}

} // namespace orlix
