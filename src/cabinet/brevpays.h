#pragma once
// The pay-table window `brevpays`: one picture, the pay table, filling its
// client area, and the button that closes it.

#include "cabinet/secondarywindow.h"

namespace brev {

class BrevPays : public SecondaryWindow {
    Q_OBJECT
  public:
    BrevPays();

    // The client area's background picture, drawn from its top-left corner.
    QPixmap picture;
    PicButton* btnunloadpays = nullptr;

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace brev
