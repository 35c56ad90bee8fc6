/*
 * Shows the pay table as a fixed-size window: the constructor loads the picture and places the
 * close button, and paintEvent fills the background, then draws the picture.
 */
#include "cabinet/brevpays.h"

#include "art/art.h"
#include <QIcon>
#include <QPainter>

namespace brev {

BrevPays::BrevPays() : SecondaryWindow(nullptr, Qt::Window) {
    setWindowTitle(QStringLiteral("PAYTABLE"));
    setWindowIcon(QIcon(art::emblemIcon()));
    setFont(comicFont(8.25));
    picture = art::payTable();
    resize(px(7500), px(5670));

    btnunloadpays =
        commandButton(this, twipsRect(5940, 120, 1455, 375), QStringLiteral("Close Paytable"),
                      comicFont(9.75), QColor(0, 0, 255));
    btnunloadpays->setObjectName(QStringLiteral("btnunloadpays"));
    btnunloadpays->setFocus();
}

void BrevPays::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fill covers whatever the picture leaves bare.
    p.fillRect(rect(), palette().window());
    p.drawPixmap(0, 0, picture);
}

} // namespace brev
