/*
 * Serves the viewed rows to Qt's views, decoding a row's text at each request.
 */
#include "ui/reference_list_model.h"

#include "ui/text_codec.h"

namespace velmora::ui {

void ReferenceListModel::setRows(TextRows rows)
{
    // The reset brackets the swap, so that attached views drop their old indexes and read the new
    // count.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int ReferenceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReferenceListModel::data(const QModelIndex& index, int role) const
{
    // An editable combo box reads its text under EditRole.
    if (!index.isValid() || index.row() >= int(m_rows.size()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return fromCodePage(m_rows[std::size_t(index.row())]);
}

} // namespace velmora::ui
