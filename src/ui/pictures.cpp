#include "ui/pictures.h"

#include <QString>

// The pictures live in this static library; naming their initialiser here keeps the linker from dropping them.
static void loadPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace velmora::ui {

QPixmap picture(const char* name)
{
    static const bool loaded = (loadPictures(), true);
    (void)loaded;
    return QPixmap(QStringLiteral(":/pictures/") + QLatin1String(name));
}

} // namespace velmora::ui
