#pragma once

#include "shell/main_window.h"

#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QWindow>

// The moment a user can work: the main window shown on screen, enabled, its reference lists filled, and painted so,
// with the rows of its first search painted in the result list. Being exposed is not enough: the rows or the
// enabled look may still wait for their paint then.
class MainWindowReadiness : public QObject {
public:
    // Watches from before the event loop first runs, so that no paint goes unseen.
    explicit MainWindowReadiness(velmora::shell::MainWindow* main) : QObject(main), m_main(main)
    {
        m_results = main->findChild<QListWidget*>(QStringLiteral("lstPlayers"));
        main->installEventFilter(this);
        if (m_results)
            m_results->viewport()->installEventFilter(this);
    }

    bool ready() const
    {
        return m_main && m_windowPainted && m_rowsPainted && m_main->isVisible() && m_main->isEnabled()
            && m_main->windowHandle() && m_main->windowHandle()->isExposed() && m_main->form().listsFilled();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_main) {
            if (watched == m_main)
                m_windowPainted = m_main->isEnabled() && m_main->form().listsFilled();
            else if (m_results && watched == m_results->viewport())
                m_rowsPainted = m_results->count() > 0
                    && m_results->count() == qsizetype(m_main->form().results().rows().size());
        }
        return false;
    }

private:
    QPointer<velmora::shell::MainWindow> m_main;
    QListWidget* m_results = nullptr;
    bool m_windowPainted = false;
    bool m_rowsPainted = false;
};
