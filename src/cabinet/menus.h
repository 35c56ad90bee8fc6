#pragma once
// The menu commands that open the secondary windows (Paytable, about,
// Options), their placing, and the closing of the pay-table and about
// windows. While one of them is open the main window is disabled.

#include <QPointer>

class QWidget;

namespace brev {

class Machine;
class BrevPays;
class AboutBrev;
class FrmBrevOptions;

class Menus {
  public:
    explicit Menus(Machine& m) : m(m) {}
    ~Menus();
    Menus(const Menus&) = delete;
    Menus& operator=(const Menus&) = delete;

    void mnuptble_Click();
    void mnuabout_Click();
    void mnuplayer_Click();

    void btnunloadpays_Click();
    void brevpays_QueryUnload();
    void cmdOK_Click();
    void aboutbrev_QueryUnload();

    // Moves frm to the top-left corner of the screen when frm is in the
    // normal window state.
    static void CenterForm(QWidget& frm);
    // Moves frm to the top-left corner when the main window is in the normal
    // window state.
    void centreform(QWidget& frm);

    // The open windows, or null.
    BrevPays* brevpays() const;
    AboutBrev* aboutbrev() const;
    FrmBrevOptions* frmbrevoptions() const;
    bool anyOpen() const { return brevpays() || aboutbrev() || frmbrevoptions(); }

  private:
    Machine& m;
    QPointer<BrevPays> pays_;
    QPointer<AboutBrev> about_;
    QPointer<FrmBrevOptions> options_;
};

} // namespace brev
