#include "ui/text_codec.h"

#include "records/cp1252.h"

#include <QStringEncoder>

namespace velmora::ui {

QString fromCodePage(std::string_view bytes)
{
    const std::string utf8 = cp1252::toUtf8(bytes);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string toCodePage(const QString& text)
{
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder(text);
    return bytes.toStdString();
}

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

} // namespace velmora::ui
