#pragma once

#include <QApplication>

#include <functional>
#include <utility>

namespace velmora::ui {

// The editor's application object. An exception that escapes an event handler would end the editor through
// std::terminate and leave the component files beside the save; here it ends the run through the failure handler.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Runs for the first exception after it was set: whatever the handler's own events throw afterwards is
    // dropped, so that it can finish. Without a handler an exception goes on as QApplication would let it.
    void setFailureHandler(std::function<void()> handler)
    {
        m_handler = std::move(handler);
        m_failed = false;
    }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void()> m_handler;
    bool m_failed = false;
};

} // namespace velmora::ui
