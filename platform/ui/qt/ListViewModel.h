#pragma once

// The Qt item model through which a list view's widget shows the control's
// rows. The rows live in the control; the model reads them when the widget
// paints, so filling the control costs no widget work per row. The widget
// hears of new and removed rows only when the control brings it up to date
// (ListViewControl::Sync), once for a whole batch.
//
// Internal to platform/ui.

#include <QAbstractTableModel>

class ListViewControl;

class ListViewModel : public QAbstractTableModel {
public:
    explicit ListViewModel(ListViewControl* owner) : m_owner(owner) {}

    // Forgets the control (it is being destroyed); the model then has no rows.
    void Forget();

    // The rows the widget knows become `rows`: appended when only rows were
    // added at the end since the last time (`appended`), else replaced.
    void ShowRows(int rows, bool appended);
    // The columns changed: the widget starts again from the model.
    void ShowColumns(int rows, int columns);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A tick of a check box by the user.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    ListViewControl* m_owner;
    int m_rows = 0;
    int m_columns = 0;
};
