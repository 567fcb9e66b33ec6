#pragma once

#include "scout/scout_form.h"
#include "ui/ui_adapter.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCloseEvent;

namespace velmora::ui {
class FormBinding;
}

namespace velmora {

// frmScout: the scout's minima and status filters. A tool window of the main window, without a close box or a
// taskbar entry, left only through "O&k" (which hides it, keeping the minima) or "Cancel", which is also what a
// close button does where a window manager gives the window one all the same.
class ScoutWindow : public QDialog {
    Q_OBJECT
public:
    // The pass with the minima the form last read; it fills the owner's result list.
    using Search = std::function<void(const ScoutForm&)>;
    // The person controls are the main window's, which " Free Transfer" changes; they must outlive the window.
    ScoutWindow(Search search, PersonControls& person, ui::UiAdapter& ui, QWidget* owner);
    ~ScoutWindow() override;

    ScoutForm& form() { return m_form; }

    // cmdScout: shows the window over its owner, not modal.
    void showScout();

signals:
    // The search has run: the owner shows its result list and gives lstPlayers the focus.
    void searched();
    // Around " Free Transfer" ticked: the person controls are about to change (take what the user typed into
    // them first) and have changed (show them).
    void personControlsChanging();
    void personControlsChanged();

protected:
    void reject() override {} // Esc is no way out
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* fieldFrame(ScoutGroup group, int rowsPerColumn, int labelWidth = 0);
    QWidget* statusFrame();
    void ok();
    void reset();
    void cancel();
    void expiredClicked(bool ticked);
    void freeTransferClicked(bool ticked);

    ScoutForm m_form;
    Search m_search;
    PersonControls& m_person;
    ui::UiAdapter& m_ui;
    std::unique_ptr<ui::FormBinding> m_binding;
};

} // namespace velmora
