// The reel pictures of art.h: symbols, strips, the scatter, wild and award
// frames and the emblem icon. Each is made on first use and kept for the
// life of the program (never freed, so no picture outlives the application
// object in a static destructor).

#include "cabinet/art.h"

#include "cabinet/art_reelpaint.h"
#include "spin/rules.h"

#include <QPainter>
#include <array>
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

// The twelve symbol cells as images, index 1..12; the strips are composed
// from these so each symbol is drawn once. The wild and the scatter are also
// the first frames of their animations.
const std::array<QImage, kSymbols + 1>& symbolCells() {
    static const auto* const cells = [] {
        auto* c = new std::array<QImage, kSymbols + 1>;
        for (int s = 1; s <= kSymbols; ++s)
            (*c)[std::size_t(s)] =
                s == rules::Scatter ? scatterCell(1) : reel::onCell(reel::symbolLayer(s, kCell));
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

QImage makeStrip(int reelNo) {
    const auto& cells = symbolCells();
    QImage strip(kCell, kCell * kStripCells, QImage::Format_RGB32);
    QPainter p(&strip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int c = 0; c < kStripCells; ++c)
        p.drawImage(0, c * kCell, cells[std::size_t(rules::symbolAt(reelNo, positionOfCell(c)))]);
    return strip;
}

using Strips = std::array<QImage, rules::kReels + 1>;

Strips makeStrips() {
    Strips strips;
    for (int r = 1; r <= rules::kReels; ++r)
        strips[std::size_t(r)] = makeStrip(r);
    return strips;
}

// The strips, drawn on a thread of their own once drawReelStripsAhead has
// asked for them, else by the first caller of reelStrip.
struct StripsAhead {
    std::once_flag started;
    std::future<Strips> strips;
};

StripsAhead& stripsAhead() {
    static StripsAhead ahead;
    return ahead;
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

void drawReelStripsAhead() {
    StripsAhead& ahead = stripsAhead();
    std::call_once(ahead.started,
                   [&ahead] { ahead.strips = std::async(std::launch::async, makeStrips); });
}

QPixmap reelStrip(int reelNo) {
    static const auto* const strips = [] {
        StripsAhead& ahead = stripsAhead();
        bool here = false;
        std::call_once(ahead.started, [&here] { here = true; });
        Strips images = here ? makeStrips() : ahead.strips.get();
        auto* pix = new std::array<QPixmap, rules::kReels + 1>;
        for (int r = 1; r <= rules::kReels; ++r)
            (*pix)[std::size_t(r)] = QPixmap::fromImage(std::move(images[std::size_t(r)]));
        return pix;
    }();
    return reelNo >= 1 && reelNo <= rules::kReels ? (*strips)[std::size_t(reelNo)] : QPixmap();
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

QPixmap emblemIcon() {
    static const auto* const icon = [] {
        QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        reel::paintEmblemIcon(p);
        p.end();
        return new QPixmap(QPixmap::fromImage(img));
    }();
    return *icon;
}

} // namespace brev::art
