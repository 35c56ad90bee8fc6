/*
 * Fills the designed window with its art: the background, icon and image lists, the reel strips,
 * the line badges, the button faces and the gamble panel's pictures. Each reel window first gets a
 * strip picture at rest, together with a helper object. The first time that strip leaves the place
 * it had when loading began, the helper swaps in the whole strip and then removes itself.
 */
#include "cabinet/brevwindow.h"

namespace brev {

namespace {

// Until its reel first moves a strip holds only the cells in view at its
// design place; the first move away from it puts the whole strip in.
class WholeStripOnMove : public QObject {
  public:
    // Parented to the reel window, so it is deleted with it. The strip's position at this moment
    // is taken as its design place.
    WholeStripOnMove(ReelWindow* window, int reel)
        : QObject(window), window_(window), reel_(reel), designPlace_(window->strip()->pos()) {
        connect(window, &ReelWindow::stripMoved, this, &WholeStripOnMove::moved);
    }

  private:
    // A move that ends back at the design place keeps the at-rest picture. The first move anywhere
    // else disconnects, puts the whole strip in and schedules deletion, so the swap happens only
    // once.
    void moved() {
        if (window_->strip()->pos() == designPlace_)
            return;
        disconnect(window_, nullptr, this, nullptr);
        window_->setStripPicture(art::reelStrip(reel_));
        deleteLater();
    }

    ReelWindow* window_;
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

    for (int r = 1; r <= 5; ++r) {
        reelwindow[std::size_t(r)]->setStripPicture(art::reelStripAtRest(r));
        new WholeStripOnMove(reelwindow[std::size_t(r)], r);
    }
    // Badges 1..20 take the first twenty pictures of linepics; payline_Click gives the lines not
    // played picture k + 20.
    for (int k = 1; k <= 20; ++k)
        l[std::size_t(k)]->setPicture(linepics.picture(k));
    thiswin->setPicture(art::thisWinBanner());

    using art::Face;
    // Entry 0 of each face table only fills the unused index 0: payline 1..5 and play 1..6 read
    // entries 1..5 and 1..6.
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
    // Called after setPicture, because sizeToPicture leaves the size alone while the picture is
    // null.
    pandouble->sizeToPicture();
    piccardholder->setPicture(imagelistcards.picture(5));
    betred->setFace(art::face(Face::Red));
    betblack->setFace(art::face(Face::Black));
    cancelbet->setFace(art::face(Face::Collect));
    gamblewin->setPicture(art::gambleWinBanner());
    gamblelose->setPicture(art::gambleLoseBanner());
}

} // namespace brev
