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
// The second tab is built when it is first chosen, or in the event loop's first idle turn once the editor has been
// painted as the active window, whichever comes first: the window need not wait for its 140 widgets before the
// user sees it. It is smaller than the other two tabs both ways, so the editor's fixed size is the same before and
// after.
class PersonTabs : public QTabWidget {
    Q_OBJECT
public:
    enum class Pages { AsNeeded, AllAtOnce };
    static constexpr int LaterPage = 1;

    explicit PersonTabs(QWidget* parent = nullptr, Pages pages = Pages::AsNeeded);

    // The rows of every selector: the fixed lists as the form lists them, the club, nation and person lists
    // through the shared models. No selector has a selection afterwards. A page built later gets the same.
    void setRowLists(const PersonForm& form, const ReferenceModels& models);

    // Builds the page that waits to be chosen, if it does; pageBuilt follows.
    void buildPages();
    bool pagesBuilt() const { return m_laterPageBuilt; }

signals:
    // A page built after the others, its selectors given their rows, shown by nothing yet.
    void pageBuilt(QWidget* page);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void detailsTab(QWidget* tab);
    void attributes1Tab(QWidget* tab);
    QWidget* playerPanel(QWidget* parent);
    QWidget* staffPanel(QWidget* parent);
    QWidget* attributes2Tab();
    QWidget* ratingsFrame(QWidget* parent);
    QWidget* mentalFrame(QWidget* parent);
    // Frame1 for the clubs, Frame2 for the players and staff.
    QWidget* preferenceFrame(QWidget* parent, bool clubs);
    void setRowListsUnder(QWidget& root);
    // Once the window has been painted and is the active one.
    void buildOnceShown();
    // The page's focusable widgets take their place in the window's tab order where the page stands, as if
    // built with the others.
    void placeInTabOrder(QWidget* page);

    const PersonForm* m_form = nullptr;
    ReferenceModels m_models;
    bool m_laterPageBuilt = false;
    bool m_painted = false;
    bool m_buildPosted = false;
};

} // namespace velmora
