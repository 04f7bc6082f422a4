/*
 * Passes the widget's questions about cells, headers and flags to the control and keeps only the
 * row and column counts. Those are the counts last announced to the widget, so they can lag behind
 * the control until ShowRows or ShowColumns runs. After Forget the owner is null and queries get
 * empty answers.
 */
#include "platform/ui/qt/ListViewModel.h"

#include "platform/ui/qt/ListViewControl.h"

void ListViewModel::Forget()
{
    beginResetModel();
    m_owner = nullptr;
    m_rows = 0;
    m_columns = 0;
    endResetModel();
}

void ListViewModel::ShowRows(int rows, bool appended)
{
    // Qt takes an inclusive range: going from 5 rows to 8 announces rows 5 to 7.
    if (appended && rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
        return;
    }
    if (appended && rows == m_rows)
        return;
    // Qt's ranges cannot be empty, so a count of zero skips its step here and below.
    if (m_rows > 0) {
        beginRemoveRows(QModelIndex(), 0, m_rows - 1);
        m_rows = 0;
        endRemoveRows();
    }
    if (rows > 0) {
        beginInsertRows(QModelIndex(), 0, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

void ListViewModel::ShowColumns(int rows, int columns)
{
    beginResetModel();
    m_rows = rows;
    m_columns = columns;
    endResetModel();
}

int ListViewModel::rowCount(const QModelIndex& parent) const
{
    // In a table only the invalid root index has children; cells report none.
    return parent.isValid() ? 0 : m_rows;
}

int ListViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const
{
    if (!m_owner || !index.isValid())
        return QVariant();
    return m_owner->CellData(index.row(), index.column(), role);
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_owner || orientation != Qt::Horizontal)
        return QVariant();
    return m_owner->HeaderData(section, role);
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const
{
    if (!m_owner || !index.isValid())
        return Qt::NoItemFlags;
    return m_owner->CellFlags(index.row(), index.column());
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_owner || !index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    m_owner->UserCheckChanged(index.row(), value.toInt() == Qt::Checked);
    return true;
}
