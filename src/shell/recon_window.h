#pragma once

#include <QDialog>

namespace velmora::shell {

// frmRecon: the small box shown while the save is written back.
class ReconWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReconWindow(QWidget* owner);

    // Shows the box centred over its owner and draws it before the caller's work starts.
    void showOverOwner();

protected:
    void reject() override {} // nothing cancels a save half-way
};

} // namespace velmora::shell
