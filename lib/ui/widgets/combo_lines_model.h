#pragma once
// The lines of the combination as the list shows them: five texts and a tooltip a line, the selected
// line marked. The list follows the combination line by line: an added line is one
// inserted row, a removed line one removed row; the other rows keep their texts.

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

namespace orlix {

class ComboLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // metal, purity, weight, unit, value, and the line's tooltip (empty: the metal text)
    using Line = std::array<QString, 6>;

    using QAbstractTableModel::QAbstractTableModel;

    void setHeadings(const QStringList& headings);
    void insertLine(int row, Line line);
    void removeLine(int row);
    // Every line anew (a new list, or texts in another language or currency). The same
    // number of lines changes in place: rows whose texts stay are not touched.
    void setLines(std::vector<Line> lines);
    void setSelected(int row);
    const Line& line(int row) const { return _lines.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void markRow(int row);

    QStringList _headings;
    std::vector<Line> _lines;
    int _selected = -1;
};

} // namespace orlix
