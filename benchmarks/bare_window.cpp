// The floor of the editor's launch: a bare Qt Widgets window of the same build and toolkit, ending the moment its
// window is mapped, exposed and painted on the display, as velmora_editor_launch --exit-at-ready does with the main
// window.
// Usage: velmora_bare_window

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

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
    BareWindow window;
    window.resize(800, 600);
    QTimer ready; // the same polling as the editor's launch, so both sides see their window alike
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (window.painted && window.windowHandle() && window.windowHandle()->isExposed())
            std::_Exit(0);
    });
    ready.start(0);
    window.show();
    return app.exec();
}
