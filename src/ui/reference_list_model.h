#pragma once

#include <QAbstractListModel>

#include "records/text_rows.h"

#include <string>

namespace velmora::ui {

// The rows of one of the main window's reference lists (row k = record k), shared by every combo box that lists
// them. The core's rows are viewed, not copied, and converted only when a row is drawn: a 47001-row list is there
// at once. They must outlive the model's use of them, or be replaced first with setRows({}).
class ReferenceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(TextRows rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    TextRows m_rows;
};

} // namespace velmora::ui
