#include "cabinet/brevwindow.h"

namespace brev {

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
        reel[std::size_t(r)]->setPicture(art::reelStrip(r));
        reel[std::size_t(r)]->setAttribute(Qt::WA_OpaquePaintEvent);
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
