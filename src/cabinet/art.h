#pragma once
// The machine's pictures, all drawn by the program itself (SVG sources under
// assets/art and painting routines), at the exact pixel sizes the windows use.
// Each picture is made once, on first use, and kept.

#include <QPixmap>
#include <vector>

namespace brev {

// Numbered pictures of one size, read by index from 1.
class ImageList {
  public:
    ImageList() = default;
    explicit ImageList(std::vector<QPixmap> pictures) : pictures_(std::move(pictures)) {}
    int count() const { return int(pictures_.size()); }
    // index 1..count; an index out of range gives a null pixmap
    QPixmap picture(int index) const {
        return index >= 1 && index <= count() ? pictures_[std::size_t(index - 1)] : QPixmap();
    }

  private:
    std::vector<QPixmap> pictures_;
};

namespace art {

// The faces of the machine's picture buttons.
enum class Face {
    Play1, Play5, Play10, Play15, Play20, // line buttons, 91 x 41
    Coins,                                // 91 x 41
    Bet1, Bet2, Bet3, Bet5, Bet10, Bet20, // bet buttons, 91 x 41
    DoubleUp,                             // 89 x 81, DOUBLE UP on two lines
    TakeWin,                              // 180 x 38, the series' Take Win
    Red,                                  // 64 x 26, gamble panel
    Black,                                // 64 x 26, gamble panel
    Collect,                              // 100 x 26, gamble panel's TAKE WIN
};

QPixmap background();        // 645 x 476, main window
QPixmap reelStrip(int reel); // 100 x 2900, reel 1..5; cell p (1..24) shows strip position p
QPixmap symbol(int symbol);  // 100 x 100, symbol 1..12 (11 wild, 12 scatter), as on the strips
QPixmap face(Face f);
QPixmap thisWinBanner();     // 126 x 19
QPixmap gambleWinBanner();   // 150 x 30
QPixmap gambleLoseBanner();  // 150 x 30
QPixmap gamblePanel();       // 255 x 355
QPixmap emblemIcon();        // 30 x 30
QPixmap payTable();          // 500 x 378

ImageList linepics();       // 40 of 30 x 30: 1..20 lit badges, 21..40 grey badges
ImageList listscatter();    // 33 of 100 x 100: 1..32 scatter frames, 33 the blank green cell
ImageList listwild();       // 4 of 100 x 100
ImageList imageList3();     // 8 of 100 x 100: the award frames
ImageList imagelistcards(); // 1..4 aces (100 x 153), 5 joker (100 x 153), 6..9 suit icons (50 x 50)

} // namespace art
} // namespace brev
