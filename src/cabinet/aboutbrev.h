#pragma once
// The about window `aboutbrev`: the program's title, the ball emblem, OK, and
// a link to the maker's page of more slot machines.

#include "cabinet/secondarywindow.h"
#include <QPushButton>
#include <array>

namespace brev {

class Machine;

// The settings-store place of the link's address, and the address used when
// the store names none.
inline constexpr const char* kLinkSection = "links";
inline constexpr const char* kMoreSlotsKey = "moreslots";
inline constexpr const char* kMoreSlotsDefault = "https://example.org/brev/more-slots";

class AboutBrev : public SecondaryWindow {
    Q_OBJECT
  public:
    AboutBrev(Machine& m, QWidget* parent);

    void Form_Load();
    void cmdmoravel_Click();
    // The address the link button opens.
    QString moreSlotsAddress() const;

    Picture* picIcon = nullptr;
    Label* lblTitle = nullptr;
    QPushButton* cmdOK = nullptr;
    Label* Label2 = nullptr;
    PicButton* cmdmoravel = nullptr;
    // The etched separator below the part left in view.
    std::array<LineSegment, 2> Line1{};

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;

  private:
    Machine& m;
};

} // namespace brev
