#pragma once

#include "club/club_form.h"
#include "person/person_tabs.h"
#include "ui/ui_adapter.h"

#include <QDialog>

#include <memory>
#include <string_view>

class QCloseEvent;
class QListWidget;

namespace velmora::ui {
class FormBinding;
class ReferenceListModel;
class ScreenFit;
} // namespace velmora::ui

namespace velmora {

// frmClub "Edit Club": one club, its main and reserve stadiums and its preference lists. A modeless dialog of the
// main window without a close box, hidden by "&OK" (or by a close button a window manager gives it all the same) and
// shown again for the next club, so that its lists are filled once per run.
class ClubWindow : public QDialog {
    Q_OBJECT
public:
    // Building the window is its Load: the stadium names are read once. The club, nation and person selectors use
    // the main window's models, shared, not copied. The form and the models must outlive the window.
    ClubWindow(ClubForm& form, const ReferenceModels& models, ui::UiAdapter& ui, QWidget* owner);
    ~ClubWindow() override;

    // cmdEditClub for a row of the club search: fills every control for the club of that name and shows the
    // window centred over its owner. False, and nothing shown, when no club has that name.
    bool openClub(std::string_view rowText);
    // The form shown again, as an undo or a redo from the main window read it afresh.
    void showForm();

signals:
    // An update wrote the club: the owner marks its unsaved work.
    void edited(velmora::Edit edit);
    // "&OK" hid the window: the owner reloads the squad of the person it shows.
    void closedWithOk();

protected:
    void reject() override {} // Esc is no way out; "&OK" is
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* boundFrame(ClubFrame frame);
    QWidget* preferencesFrame();
    QWidget* preferenceColumn(QWidget* parent, const char* list, const char* caption);
    void setRowLists(const ReferenceModels& models);
    void commit();
    void ok();
    void listClicked(void (ClubForm::*click)());
    void updateList(Edit (ClubForm::*update)(MessageSink&));

    ClubForm& m_form;
    ui::UiAdapter& m_ui;
    ui::ReferenceListModel* m_stadiums = nullptr;
    std::unique_ptr<ui::FormBinding> m_binding;
    ui::ScreenFit* m_fit = nullptr;
};

} // namespace velmora
