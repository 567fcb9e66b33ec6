#pragma once

#include <QTabWidget>

class QAbstractItemModel;

namespace velmora {

class PersonForm;

// The models behind the main window's reference lists, one per kind, each shared by all its combo boxes.
struct ReferenceModels {
    QAbstractItemModel* clubs = nullptr;
    QAbstractItemModel* nations = nullptr;
    QAbstractItemModel* people = nullptr;
};

// SSTab1, the person editor: the widgets of its three tabs, each named by its control, so that the person form's
// controls bind to them by name (ui::FormBinding). It only builds and places them; what they show comes from the
// form. Whatever the form may hide keeps its place, so the window's fixed size never changes.
class PersonTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit PersonTabs(QWidget* parent = nullptr);

    // The rows of every selector: the fixed lists as the form lists them, the club, nation and person lists
    // through the shared models. No selector has a selection afterwards.
    void setRowLists(const PersonForm& form, const ReferenceModels& models);

private:
    QWidget* detailsTab();
    QWidget* attributes1Tab();
    QWidget* playerPanel(QWidget* parent);
    QWidget* staffPanel(QWidget* parent);
    QWidget* attributes2Tab();
    QWidget* ratingsFrame(QWidget* parent);
    QWidget* mentalFrame(QWidget* parent);
    // Frame1 for the clubs, Frame2 for the players and staff.
    QWidget* preferenceFrame(QWidget* parent, bool clubs);
};

} // namespace velmora
