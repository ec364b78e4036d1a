#include "widgets/combo_lines_model.h"

#include <QColor>

#include <algorithm>

namespace orlix {

namespace {
Qt::Alignment alignmentOf(int column)
{
    const Qt::Alignment horizontal = column == 0 ? Qt::AlignLeft : column == 4 ? Qt::AlignRight : Qt::AlignHCenter;
    return horizontal | Qt::AlignVCenter;
}
} // namespace

void ComboLinesModel::show(const QStringList& headings, std::vector<Line> lines, int selected)
{
    if (headings != _headings) {
        _headings = headings;
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, 4);
    }
    const bool appended = lines.size() > _lines.size() && std::equal(_lines.begin(), _lines.end(), lines.begin());
    if (appended) {
        beginInsertRows({}, static_cast<int>(_lines.size()), static_cast<int>(lines.size()) - 1);
        _lines = std::move(lines);
        endInsertRows();
    } else if (lines != _lines) {
        beginResetModel();
        _lines = std::move(lines);
        _selected = selected;
        endResetModel();
        return;
    }
    if (selected != _selected) {
        const int before = _selected;
        _selected = selected;
        for (int row : {before, selected}) {
            if (row >= 0 && row < rowCount())
                Q_EMIT dataChanged(index(row, 0), index(row, 4), {Qt::BackgroundRole});
        }
    }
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
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 5)
        return {};
    const QString& text = _lines[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: return text;
    case Qt::ToolTipRole: return index.column() == 0 ? QVariant(text) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(index.column()));
    case Qt::BackgroundRole: return index.row() == _selected ? QVariant(QColor(0xE3, 0xF2, 0xFD)) : QVariant();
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
