// The reel pictures of art.h: symbols and strips for the reels, the scatter,
// wild and award frames for the win displays, and the emblem icon of the
// windows. Each is made on first use and kept for the
// life of the program (never freed, so no picture outlives the application
// object in a static destructor).

#include "art/art.h"

#include "art/art_ahead.h"
#include "art/art_reelpaint.h"
#include "spin/rules.h"

#include <QPainter>
#include <array>
#include <cstdlib>
#include <future>
#include <mutex>

namespace brev::art {

namespace {

using reel::kCell;

constexpr int kSymbols = 12;
constexpr int kStripCells = 29;

// The scatter of frame 1..32 on its cell. The framed picture is put on the
// cell once; each pose is painted straight onto a copy (the golfer stays
// inside the opaque picture, so nothing shows through).
QImage scatterCell(int frame) {
    static const auto* const backdrop = new QImage(reel::onCell(reel::scatterBackdrop(kCell)));
    return reel::scatterLayer(*backdrop, frame);
}

using SymbolCells = std::array<QImage, kSymbols + 1>;

QImage paintSymbolCell(int s) {
    return s == rules::Scatter ? scatterCell(1) : reel::onCell(reel::symbolLayer(s, kCell));
}

// The symbols in two halves of about the same work, painted side by side:
// the lettered ones with the wild and the scatter, and the drawn objects.
constexpr std::array<int, 6> kLettered{rules::Jack, rules::Queen, rules::King,
                                       rules::Nine, rules::Wild,  rules::Scatter};
constexpr std::array<int, 6> kObjects{rules::Glove,  rules::Bag,  rules::Shoe,
                                      rules::Driver, rules::Cart, rules::Trolley};

template <const std::array<int, 6>& kHalf> Images paintHalf() {
    Images half;
    for (int s : kHalf)
        half.push_back(paintSymbolCell(s));
    return half;
}

// The twelve symbol cells as images, index 1..12; the strips are composed
// from these so each symbol is drawn once. The wild and the scatter are also
// the first frames of their animations.
const SymbolCells& symbolCells() {
    static const auto* const cells = [] {
        auto* c = new SymbolCells;
        const auto put = [c](const auto& half, Images images) {
            for (std::size_t i = 0; i < half.size(); ++i)
                (*c)[std::size_t(half[i])] = std::move(images[i]);
        };
        put(kLettered, aheadOf<paintHalf<kLettered>>().take());
        put(kObjects, aheadOf<paintHalf<kObjects>>().take());
        return c;
    }();
    return *cells;
}

// The strip position shown by strip cell 0..28: cells 1..24 are the strip
// itself; cell 0 repeats position 24 and cells 25..28 positions 1..4, so the
// strip seems to run on round the reel while it spins.
int positionOfCell(int cell) {
    if (cell == 0)
        return rules::kStripLen;
    if (cell > rules::kStripLen)
        return cell - rules::kStripLen;
    return cell;
}

// Strip cells 0..cellsDrawn - 1 of a reel; the cells below stay black. The
// strip's memory comes zeroed from calloc, which leaves pages that are never
// written out of memory, so cells not drawn cost nothing.
QImage makeStrip(int reelNo, int cellsDrawn) {
    const auto& cells = symbolCells();
    constexpr int bytesPerLine = kCell * 4;
    constexpr int height = kCell * kStripCells;
    QImage strip;
    if (void* data = std::calloc(std::size_t(bytesPerLine) * height, 1))
        strip = QImage(static_cast<uchar*>(data), kCell, height, bytesPerLine, QImage::Format_RGB32,
                       std::free, data);
    if (strip.isNull()) {
        strip = QImage(kCell, height, QImage::Format_RGB32);
        strip.fill(Qt::black);
    }
    QPainter p(&strip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int c = 0; c < cellsDrawn; ++c)
        p.drawImage(0, c * kCell, cells[std::size_t(rules::symbolAt(reelNo, positionOfCell(c)))]);
    return strip;
}

QImage blankCell() {
    QImage img(kCell, kCell, QImage::Format_RGB32);
    img.fill(reel::blankGreen());
    return img;
}

// A cell with a shadowed picture drawn in the design space over it.
QImage framed(const std::function<void(QPainter&)>& paint) {
    return reel::onCell(reel::shadowedLayer(kCell, paint));
}

} // namespace

QPixmap symbol(int s) {
    static const auto* const pictures = [] {
        auto* pix = new std::array<QPixmap, kSymbols + 1>;
        for (int i = 1; i <= kSymbols; ++i)
            (*pix)[std::size_t(i)] = QPixmap::fromImage(symbolCells()[std::size_t(i)]);
        return pix;
    }();
    return s >= 1 && s <= kSymbols ? (*pictures)[std::size_t(s)] : QPixmap();
}

void paintLetteredSymbols() {
    aheadOf<paintHalf<kLettered>>().paint();
}

void paintObjectSymbols() {
    aheadOf<paintHalf<kObjects>>().paint();
}

QPixmap reelStrip(int reelNo) {
    static const auto* const strips = [] {
        // Wanted all at once, by the first spin: the five are drawn side by
        // side on threads of their own.
        symbolCells();
        std::array<std::future<QImage>, rules::kReels + 1> drawn;
        for (int r = 1; r <= rules::kReels; ++r)
            drawn[std::size_t(r)] = std::async(std::launch::async, makeStrip, r, kStripCells);
        auto* pix = new std::array<QPixmap, rules::kReels + 1>;
        for (int r = 1; r <= rules::kReels; ++r)
            (*pix)[std::size_t(r)] = QPixmap::fromImage(drawn[std::size_t(r)].get());
        return pix;
    }();
    return reelNo >= 1 && reelNo <= rules::kReels ? (*strips)[std::size_t(reelNo)] : QPixmap();
}

QPixmap reelStripAtRest(int reelNo) {
    // The reel windows at their design Tops show cells 0..2, and 3 pixels of
    // cell 3.
    constexpr int kCellsShown = 4;
    if (reelNo < 1 || reelNo > rules::kReels)
        return QPixmap();
    return QPixmap::fromImage(makeStrip(reelNo, kCellsShown));
}

// The animation lists make each frame when it is first shown, so none of
// them costs anything at start-up.

ImageList listscatter() {
    static const auto* const list = new ImageList(reel::kScatterFrames + 1, [](int index) {
        if (index > reel::kScatterFrames)
            return QPixmap::fromImage(blankCell());
        if (index == 1)
            return symbol(rules::Scatter);
        // the swing holds at the top (10, 11) and at the finish (28, 29)
        if (index == 11 || index == 29)
            return listscatter().picture(index - 1);
        return QPixmap::fromImage(scatterCell(index));
    });
    return *list;
}

ImageList listwild() {
    static const auto* const list = new ImageList(reel::kWildFrames, [](int index) {
        if (index == 1)
            return symbol(rules::Wild);
        const reel::EmblemColours colours = reel::wildColours(index - 1);
        return QPixmap::fromImage(framed([&](QPainter& p) { reel::paintWild(p, colours); }));
    });
    return *list;
}

ImageList imageList3() {
    static const auto* const list = new ImageList(reel::kAwardFrames, [](int index) {
        return QPixmap::fromImage(framed([index](QPainter& p) { reel::paintAward(p, index); }));
    });
    return *list;
}

const QImage& emblemImage() {
    static const auto* const image = [] {
        auto* img = new QImage(30, 30, QImage::Format_ARGB32_Premultiplied);
        img->fill(Qt::transparent);
        QPainter p(img);
        reel::paintEmblemIcon(p);
        return img;
    }();
    return *image;
}

QPixmap emblemIcon() {
    static const auto* const icon = new QPixmap(QPixmap::fromImage(emblemImage()));
    return *icon;
}

} // namespace brev::art
