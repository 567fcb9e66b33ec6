#pragma once

#include <QMimeData>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora::ui {

// The one local file a drag brings, as a save to open; nothing for several files, a folder's contents or a web
// address, which no window takes.
inline std::optional<QString> droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return std::nullopt;
    return data->urls().front().toLocalFile();
}

} // namespace velmora::ui
