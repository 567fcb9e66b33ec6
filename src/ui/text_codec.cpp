/*
 * Converts between Qt's text and the core's bytes and paths, with UTF-8 as the step between for
 * text.
 */
#include "ui/text_codec.h"

#include "records/cp1252.h"


namespace velmora::ui {

QString fromCodePage(std::string_view bytes)
{
    const std::string utf8 = cp1252::toUtf8(bytes);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string toCodePage(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The view borrows the buffer of utf8, which must live until the call returns.
    return cp1252::fromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::string unheldCharacters(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return cp1252::unheldCharacters(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::filesystem::path toPath(const QString& path)
{
    // Qt's paths use '/' everywhere; messages show them as the system spells them.
    return std::filesystem::path(path.toStdU16String()).make_preferred();
}

// Keeps the system's separators: on Windows "a/b" sent through toPath comes back with a backslash.
QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

} // namespace velmora::ui
