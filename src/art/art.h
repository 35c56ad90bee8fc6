#pragma once
// The machine's pictures, all drawn by the program itself (SVG sources under
// assets/art and painting routines), at the exact pixel sizes the windows use:
// the main window's background, reel strips, symbols and their animation
// frames, line badges, button faces and banners (cabinet and win displays),
// the gamble panel and its cards (gamble), the pay table (pay-table window)
// and the emblem (window icons). Each picture is made once, on first use, and
// kept. This is the one header the rest of the program reads the art through.

#include <QPixmap>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brev {

// Numbered pictures of one size, read by index from 1. A list may be given
// its pictures, or a count and a maker: then each picture is made when it is
// first read and kept, shared by every copy of the list. Lists belong to the
// GUI thread.
class ImageList {
  public:
    using Maker = std::function<QPixmap(int index)>;

    ImageList() = default;
    explicit ImageList(std::vector<QPixmap> pictures) : store_(std::make_shared<Store>()) {
        store_->pictures.assign(pictures.begin(), pictures.end());
    }
    ImageList(int count, Maker make) : store_(std::make_shared<Store>()) {
        store_->make = std::move(make);
        store_->pictures.resize(std::size_t(std::max(count, 0)));
    }

    int count() const { return store_ ? int(store_->pictures.size()) : 0; }
    // index 1..count; an index out of range gives a null pixmap
    QPixmap picture(int index) const {
        if (index < 1 || index > count())
            return QPixmap();
        std::optional<QPixmap>& slot = store_->pictures[std::size_t(index - 1)];
        if (!slot)
            slot = store_->make(index);
        return *slot;
    }

  private:
    struct Store {
        Maker make;
        std::vector<std::optional<QPixmap>> pictures;
    };
    std::shared_ptr<Store> store_;
};

namespace art {

// The faces of the machine's picture buttons.
enum class Face {
    Play1,
    Play5,
    Play10,
    Play15,
    Play20, // line buttons, 91 x 41
    Coins,  // 91 x 41
    Bet1,
    Bet2,
    Bet3,
    Bet5,
    Bet10,
    Bet20,    // bet buttons, 91 x 41
    DoubleUp, // 89 x 81, DOUBLE UP on two lines
    TakeWin,  // 180 x 38, the series' Take Win
    Red,      // 64 x 26, gamble panel
    Black,    // 64 x 26, gamble panel
    Collect,  // 100 x 26, gamble panel's TAKE WIN
};

// Starts painting the pictures the main window is built with (reel symbols,
// background, button faces, line badges, banners, the gamble's panel and
// cards) on threads of their own, so that they are ready when the window is
// built. Optional; call it once the application object exists and before
// the window is made.
void paintPicturesAhead();

QPixmap background();        // 645 x 476, main window
QPixmap reelStrip(int reel); // 100 x 2900, reel 1..5; cell p (1..24) shows strip position p
// The strip as the window shows it before the reels first move: of the same
// size, but only the cells seen at the strips' design places are drawn (the
// rest is black and takes no memory). A new picture on every call.
QPixmap reelStripAtRest(int reel);
QPixmap symbol(int symbol); // 100 x 100, symbol 1..12 (11 wild, 12 scatter), as on the strips
QPixmap face(Face f);
QPixmap thisWinBanner();    // 126 x 19
QPixmap gambleWinBanner();  // 150 x 30
QPixmap gambleLoseBanner(); // 150 x 30
QPixmap gamblePanel();      // 255 x 355
QPixmap emblemIcon();       // 30 x 30
QPixmap payTable();         // 500 x 378

ImageList linepics();       // 40 of 30 x 30: 1..20 lit badges, 21..40 grey badges
ImageList listscatter();    // 33 of 100 x 100: 1..32 scatter frames, 33 the blank green cell
ImageList listwild();       // 4 of 100 x 100
ImageList imageList3();     // 8 of 100 x 100: the award frames
ImageList imagelistcards(); // 1..4 aces (100 x 153), 5 joker (100 x 153), 6..9 suit icons (50 x 50)

} // namespace art
} // namespace brev
