// The floor of the editor's launch: a bare Qt Widgets window of the same build and toolkit, ending the moment its
// window is mapped, exposed and painted on the display, as velmora_editor_launch --exit-at-ready does with the main
// window.
// Usage: velmora_bare_window [--text] [--open SAVE]
// Alone it is the floor the editor is measured against. The options add what no window of the editor can do
// without, to show how much of the editor's time is beyond its own reach: --text a line of text in the window (the
// font database, shaping, glyphs drawn), --open SAVE the editor's own open of SAVE for editing (the component files
// written beside it, left there as the editor's launch leaves them) before the window shows.

#include "ui/text_codec.h"
#include "workspace/workspace.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class BareWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted = true;
        QWidget::paintEvent(event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    const bool text = args.removeAll(QStringLiteral("--text")) > 0;
    std::unique_ptr<velmora::Workspace> workspace;
    if (args.size() == 2 && args[0] == QStringLiteral("--open")) {
        workspace = std::make_unique<velmora::Workspace>();
        if (!workspace->UnpackSaveGame(velmora::ui::toPath(args[1])).opened()) {
            std::fputs("velmora_bare_window: the save did not open\n", stderr);
            return 1;
        }
    } else if (!args.isEmpty()) {
        std::fputs("usage: velmora_bare_window [--text] [--open SAVE]\n", stderr);
        return 2;
    }
    BareWindow window;
    window.resize(800, 600);
    if (text)
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("Torvin's Velmora SaveGame Editor")));
    QTimer ready; // the same polling as the editor's launch, so both sides see their window alike
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (window.painted && window.windowHandle() && window.windowHandle()->isExposed())
            std::_Exit(0);
    });
    ready.start(0);
    window.show();
    return app.exec();
}
