#pragma once
// The lines of the combination as the list shows them: five texts a line, the selected
// line marked. Appending keeps the rows already shown.

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

namespace orlix {

class ComboLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Line = std::array<QString, 5>; // metal, purity, weight, unit, value

    using QAbstractTableModel::QAbstractTableModel;

    void show(const QStringList& headings, std::vector<Line> lines, int selected);
    const Line& line(int row) const { return _lines.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList _headings;
    std::vector<Line> _lines;
    int _selected = -1;
};

} // namespace orlix
