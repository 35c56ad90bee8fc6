#include "cabinet/brevwindow.h"

#include <QEvent>

namespace brev {

namespace {

// Until its reel first moves a strip shows only the cells in view at its
// design place; the first move away from it puts the whole strip in. (Moves
// made while the window is hidden are told when it is shown.)
class WholeStripOnMove : public QObject {
  public:
    WholeStripOnMove(Picture* strip, int reel)
        : QObject(strip), strip_(strip), reel_(reel), designPlace_(strip->pos()) {
        strip->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move && strip_->pos() != designPlace_) {
            watched->removeEventFilter(this);
            strip_->setPicture(art::reelStrip(reel_));
            deleteLater();
        }
        return false;
    }

  private:
    Picture* strip_;
    int reel_;
    QPoint designPlace_;
};

} // namespace

void BrevWindow::loadPictures() {
    surface->background = art::background();
    setWindowIcon(QIcon(art::emblemIcon()));
    linepics = art::linepics();
    listscatter = art::listscatter();
    listwild = art::listwild();
    ImageList3 = art::imageList3();
    imagelistcards = art::imagelistcards();

    // The strips are opaque and always cover their reel windows, so nothing
    // beneath them is painted and a move scrolls what is already on screen.
    for (int r = 1; r <= 5; ++r) {
        Picture* strip = reel[std::size_t(r)];
        strip->setPicture(art::reelStripAtRest(r));
        strip->setAttribute(Qt::WA_OpaquePaintEvent);
        new WholeStripOnMove(strip, r);
    }
    for (int k = 1; k <= 20; ++k)
        l[std::size_t(k)]->setPicture(linepics.picture(k));
    thiswin->setPicture(art::thisWinBanner());

    using art::Face;
    const std::array<Face, 6> lineFaces{Face::Play1,  Face::Play1,  Face::Play5,
                                        Face::Play10, Face::Play15, Face::Play20};
    const std::array<Face, 7> betFaces{Face::Bet1, Face::Bet1,  Face::Bet2, Face::Bet3,
                                       Face::Bet5, Face::Bet10, Face::Bet20};
    for (int i = 1; i <= 5; ++i)
        payline[std::size_t(i)]->setFace(art::face(lineFaces[std::size_t(i)]));
    for (int i = 1; i <= 6; ++i)
        play[std::size_t(i)]->setFace(art::face(betFaces[std::size_t(i)]));
    COINSIN->setFace(art::face(Face::Coins));
    doublebutton->setFace(art::face(Face::DoubleUp));
    takewin->setFace(art::face(Face::TakeWin));

    pandouble->setPicture(art::gamblePanel());
    pandouble->sizeToPicture();
    piccardholder->setPicture(imagelistcards.picture(5));
    betred->setFace(art::face(Face::Red));
    betblack->setFace(art::face(Face::Black));
    cancelbet->setFace(art::face(Face::Collect));
    gamblewin->setPicture(art::gambleWinBanner());
    gamblelose->setPicture(art::gambleLoseBanner());
}

} // namespace brev
