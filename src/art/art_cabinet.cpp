// The main window's pictures: its background with the reel panels and meter
// headings, the picture buttons' faces, the line badges of the win display
// and the banners. All are painted here at their exact pixel sizes, once, on
// first use.

#include "art/art.h"
#include "art/art_ahead.h"
#include "art/art_cabinet_paint.h"
#include "art/art_cabinet_scene.h"
#include "art/art_reelpaint.h"
#include "cabinet/controls.h"
#include "display/paylinedrawing.h"

#include <QLinearGradient>
#include <array>
#include <future>
#include <mutex>

namespace brev::art {

using namespace brev::cabart;
using reel::kPurple;

namespace {

// Where the reel windows stand, in pixels.
QRect reelWindow(int reel) {
    static constexpr std::array<int, 5> lefts = {800, 2440, 4090, 5750, 7390};
    return twipsRect(lefts[std::size_t(reel - 1)], 790, 1500, 4500);
}

// Purple lettering in a white outline, as the window's headings are
// painted: it reads on the sky and on the landscape.
Lettering purpleLettering() {
    Lettering style;
    style.top = QColor(0x9C, 0x27, 0xB0);
    style.bottom = kPurple;
    style.outline = Qt::white;
    style.outlineWidth = 3.2;
    style.embolden = 1.0;
    style.shadowOffset = 1.2;
    style.shadowAlpha = 75;
    return style;
}

void paintHeading(QPainter& p, const QString& text, const QRectF& box) {
    drawLettering(p, textPath(text, 19, box, Qt::AlignLeft | Qt::AlignVCenter), purpleLettering());
}

// The white panels behind the reel windows: a narrow white margin at the
// sides (the gaps between reels stay open for the payline segments) and a
// wider one above and below, in a black outline, with a soft shadow. One
// panel is drawn and laid into the opaque background five times, pixel by
// pixel: Qt spreads fills and blits this tall over helper threads, which
// costs more than the work itself.
void paintReelPanels(QImage& background) {
    const QRectF outer(0, 0, 106, 312);
    QImage panel = canvas(108, 315);
    QPainter painter;
    beginPainter(painter, panel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(outer.translated(1.5, 2), 4, 4);
    painter.end();
    // the shadow: that shape faded
    for (int y = 0; y < panel.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(panel.scanLine(y));
        for (int x = 0, width = panel.width(); x < width; ++x)
            line[x] = qRgba(0, 0, 0, qAlpha(line[x]) * 55 / 255);
    }
    beginPainter(painter, panel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(outer, 4, 4);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(outer.adjusted(2, 2, -2, -2), 2.5, 2.5);
    painter.end();
    const int width = panel.width();
    for (int reel = 1; reel <= 5; ++reel) {
        const QPoint at = reelWindow(reel).topLeft() - QPoint(3, 6);
        for (int y = 0; y < panel.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(panel.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(background.scanLine(at.y() + y)) + at.x();
            for (int x = 0; x < width; ++x) {
                // premultiplied source over the opaque background
                const int keep = 255 - qAlpha(in[x]);
                if (keep == 255)
                    continue;
                if (keep == 0) {
                    out[x] = in[x];
                    continue;
                }
                out[x] = qRgb(qRed(in[x]) + qRed(out[x]) * keep / 255,
                              qGreen(in[x]) + qGreen(out[x]) * keep / 255,
                              qBlue(in[x]) + qBlue(out[x]) * keep / 255);
            }
        }
    }
}

// The ball emblem in the top right corner: the machine's emblem (the same
// picture as the window icon, made once for both) with the machine's name
// beside it.
void paintEmblem(QPainter& p, const QRectF& box) {
    p.save();
    const QImage& ball = emblemImage();
    const QPointF at(box.left() + 2, box.center().y() - ball.height() / 2.0);
    // its shadow on the sky, opaque (see paintReelPanels)
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8F, 0xA9, 0xC2));
    p.drawEllipse(QRectF(at + QPointF(2.5, 3), QSizeF(ball.size()) - QSizeF(2, 2)));
    p.drawImage(at, ball);
    const qreal left = at.x() + ball.width() + 5;
    const QRectF words(left, box.top() + 2, box.right() - left, box.height() * 0.56);
    Lettering gold;
    gold.top = QColor(0xFF, 0xF1, 0x76);
    gold.bottom = QColor(0xFF, 0xA0, 0x00);
    gold.outline = QColor(0x4A, 0x14, 0x8C);
    gold.outlineWidth = 3;
    drawLettering(p, textPath(QStringLiteral("BREV"), 26, words), gold);
    Lettering small;
    small.top = Qt::white;
    small.bottom = Qt::white;
    small.outline = kPurple;
    small.outlineWidth = 2.4;
    small.shadowAlpha = 0;
    drawLettering(p,
                  textPath(QStringLiteral("SEASIDE GOLF"), 11,
                           QRectF(words.left(), words.bottom() + 2, words.width(),
                                  box.bottom() - words.bottom() - 3)),
                  small);
    p.restore();
}

QImage paintBackground() {
    // opaque, so that the pixmap takes the image over without converting it
    QImage image(645, 476, QImage::Format_RGB32);
    SceneLayout scene;
    scene.horizon = 118;
    scene.shore = 178;
    scene.lawn = 196;
    scene.pointLeft = 450;
    // the palms that stand where the window shows them: beside the reels
    scene.palms = {
        PalmSpot{QPointF(14, 198), 132, 0.12, 3},
        PalmSpot{QPointF(548, 152), 118, 0.1, 13},
        PalmSpot{QPointF(628, 196), 124, -0.14, 17},
    };
    // clouds only along the top edge, clear of the gaps between the reels
    scene.clouds = {QPointF(172, 30), QPointF(306, 22), QPointF(468, 28)};
    paintSeaside(image, image.rect(), scene);
    paintReelPanels(image);
    QPainter p;
    beginPainter(p, image);
    paintHeading(p, QStringLiteral("CREDIT"), QRectF(10, 1.5, 116, 14.5));
    paintHeading(p, QStringLiteral("WIN"), QRectF(224, 1.5, 46, 14.5));
    paintHeading(p, QStringLiteral("LAST BET"), QRectF(346, 1.5, 98, 14.5));
    paintEmblem(p, QRectF(512, 2, 126, 42));
    p.end();
    return image;
}

// A button face: the ground (grass or a glossy colour), raised edges and the
// lettering, one or two lines.
struct FaceLook {
    enum Ground { Grass, Gold, Red, Black } ground = Grass;
};

void paintFaceGround(QPainter& p, const QRectF& rect, qreal radius, FaceLook::Ground ground) {
    if (ground == FaceLook::Grass) {
        static const QImage texture =
            grass(180, 81, QColor(0x4C, 0xB0, 0x50), QColor(0x2A, 0x72, 0x2E), 0x5eed);
        p.drawImage(rect.topLeft(), texture,
                    QRectF(0, 0, rect.width(), rect.height()).intersected(texture.rect()));
    } else {
        QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
        if (ground == FaceLook::Gold) {
            fill.setColorAt(0, QColor(0xFF, 0xD5, 0x4F));
            fill.setColorAt(1, QColor(0xF5, 0x7C, 0x00));
        } else if (ground == FaceLook::Red) {
            fill.setColorAt(0, QColor(0xEF, 0x53, 0x50));
            fill.setColorAt(1, QColor(0xB7, 0x1C, 0x1C));
        } else {
            fill.setColorAt(0, QColor(0x61, 0x61, 0x61));
            fill.setColorAt(1, QColor(0x12, 0x12, 0x12));
        }
        p.fillRect(rect, fill);
    }
    // round the corners off: clearing the small corner pieces is far cheaper
    // than clipping the whole face to a rounded shape
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(roundedCorners(rect, radius));
    p.restore();
}

QImage paintFace(QSize size, const QStringList& lines, FaceLook::Ground ground, qreal pixelSize) {
    QImage image = canvas(size.width(), size.height());
    QPainter p;
    beginPainter(p, image);
    const QRectF rect(0, 0, size.width(), size.height());
    const qreal radius = std::min(size.width(), size.height()) * 0.18;
    paintFaceGround(p, rect, radius, ground);
    const QColor edge = ground == FaceLook::Grass  ? QColor(0x10, 0x3A, 0x14)
                        : ground == FaceLook::Gold ? QColor(0x6D, 0x35, 0x00)
                        : ground == FaceLook::Red  ? QColor(0x5A, 0x0A, 0x0A)
                                                   : QColor(0, 0, 0);
    const qreal depth = std::max(2.0, std::min(size.width(), size.height()) * 0.09);
    drawRaisedEdges(p, rect, radius, depth, edge);
    Lettering style;
    style.outline = ground == FaceLook::Grass  ? QColor(0x0F, 0x2E, 0x12)
                    : ground == FaceLook::Gold ? QColor(0x7A, 0x1B, 0x00)
                                               : QColor(0x10, 0x10, 0x10);
    style.outlineWidth = pixelSize >= 16 ? 3.2 : 2.6;
    const qreal margin = depth + 3;
    const qreal lineHeight = (rect.height() - 2 * margin) / lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF box(margin, margin + i * lineHeight + 1, rect.width() - 2 * margin,
                         lineHeight - 2);
        drawLettering(p, textPath(lines[i], pixelSize, box), style);
    }
    p.end();
    return image;
}

constexpr int kFaces = int(Face::Collect) + 1;

// How each face is painted, in the order of Face: its size, its one or two
// lines of lettering, its ground and the lettering's pixel size.
struct FaceSpec {
    int width, height;
    const char* first;
    const char* second; // null for a face of one line
    FaceLook::Ground ground;
    qreal pixelSize;
};
constexpr std::array<FaceSpec, kFaces> kFaceSpecs{{
    {91, 41, "PLAY 1", nullptr, FaceLook::Grass, 20},
    {91, 41, "PLAY 5", nullptr, FaceLook::Grass, 20},
    {91, 41, "PLAY 10", nullptr, FaceLook::Grass, 20},
    {91, 41, "PLAY 15", nullptr, FaceLook::Grass, 20},
    {91, 41, "PLAY 20", nullptr, FaceLook::Grass, 20},
    {91, 41, "COINS", nullptr, FaceLook::Grass, 20},
    {91, 41, "BET 1", nullptr, FaceLook::Grass, 20},
    {91, 41, "BET 2", nullptr, FaceLook::Grass, 20},
    {91, 41, "BET 3", nullptr, FaceLook::Grass, 20},
    {91, 41, "BET 5", nullptr, FaceLook::Grass, 20},
    {91, 41, "BET 10", nullptr, FaceLook::Grass, 20},
    {91, 41, "BET 20", nullptr, FaceLook::Grass, 20},
    {89, 81, "DOUBLE", "UP", FaceLook::Gold, 22},
    {180, 38, "TAKE WIN", nullptr, FaceLook::Gold, 22},
    {64, 26, "RED", nullptr, FaceLook::Red, 15},
    {64, 26, "BLACK", nullptr, FaceLook::Black, 15},
    {100, 26, "TAKE WIN", nullptr, FaceLook::Grass, 15},
}};

QImage makeFace(Face f) {
    const FaceSpec& spec = kFaceSpecs[std::size_t(f)];
    QStringList lines{QString::fromLatin1(spec.first)};
    if (spec.second)
        lines.append(QString::fromLatin1(spec.second));
    return paintFace(QSize(spec.width, spec.height), lines, spec.ground, spec.pixelSize);
}

// A line badge: a bevelled square with the line's number.
QImage paintBadge(int line, bool lit) {
    QImage image = canvas(30, 30);
    QPainter p;
    beginPainter(p, image);
    const QRectF rect(0, 0, 30, 30);
    const QColor colour = lit ? paylineDrawing(line).colour() : QColor(Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(rect, 4, 4);
    if (lit)
        drawRaisedEdges(p, rect, 4, 3, QColor(0x20, 0x20, 0x20));
    else
        drawRaisedEdges(p, rect, 4, 2, QColor(0x78, 0x84, 0x8C));
    const QPainterPath number = textPath(QString::number(line), 19, rect.adjusted(5, 6, -5, -6));
    Lettering style;
    if (lit) {
        style.outline = QColor(0x14, 0x14, 0x14);
        style.outlineWidth = 3.0;
        style.shadowOffset = 1.0;
        style.shadowAlpha = 90;
    } else {
        style.top = Qt::white;
        style.bottom = Qt::white;
        style.outline = QColor(0x37, 0x47, 0x4F);
        style.outlineWidth = 1.6;
        style.shadowAlpha = 0;
    }
    drawLettering(p, number, style);
    p.end();
    return image;
}

QImage paintBanner(QSize size, const QString& text, const QColor& top, const QColor& bottom,
                   const QColor& outline) {
    QImage image = canvas(size.width(), size.height());
    QPainter p;
    beginPainter(p, image);
    const QRectF rect(0, 0, size.width(), size.height());
    // a ribbon with notched ends
    const qreal notch = rect.height() * 0.35;
    QPainterPath ribbon;
    ribbon.moveTo(rect.left() + 1, rect.top() + 1);
    ribbon.lineTo(rect.right() - 1, rect.top() + 1);
    ribbon.lineTo(rect.right() - notch, rect.center().y());
    ribbon.lineTo(rect.right() - 1, rect.bottom() - 1);
    ribbon.lineTo(rect.left() + 1, rect.bottom() - 1);
    ribbon.lineTo(rect.left() + notch, rect.center().y());
    ribbon.closeSubpath();
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(outline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(ribbon);
    QLinearGradient gloss(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 130));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawPath(ribbon);
    Lettering style;
    style.outline = outline;
    style.outlineWidth = 3.4;
    drawLettering(p, textPath(text, 24, rect.adjusted(notch + 4, 3, -notch - 4, -3)), style);
    p.end();
    return image;
}

Images paintFaces() {
    Images faces;
    for (int f = 0; f < kFaces; ++f)
        faces.push_back(makeFace(Face(f)));
    return faces;
}

// Lit badges 1..20, then grey ones.
Images paintBadges() {
    Images badges;
    for (int lit = 1; lit >= 0; --lit)
        for (int k = 1; k <= 20; ++k)
            badges.push_back(paintBadge(k, lit));
    return badges;
}

QImage paintThisWinBanner() {
    // An opaque light plate: the banner stands where the LAST BET heading is
    // painted and hides it during a series.
    QImage image = canvas(126, 19);
    QPainter p;
    beginPainter(p, image);
    p.setPen(QPen(kPurple, 1));
    p.setBrush(QColor(0xE3, 0xF2, 0xFD));
    p.drawRoundedRect(QRectF(0.5, 0.5, 125, 18), 5, 5);
    drawLettering(p, textPath(QStringLiteral("This Win"), 18, QRectF(3, 1, 120, 16)),
                  purpleLettering());
    p.end();
    return image;
}

// The three banners: This Win, the gamble's WIN and LOSE.
Images paintBanners() {
    return {paintThisWinBanner(),
            paintBanner(QSize(150, 30), QStringLiteral("WIN"), QColor(0xFF, 0xE0, 0x82),
                        QColor(0xFF, 0xA0, 0x00), QColor(0x1B, 0x5E, 0x20)),
            paintBanner(QSize(150, 30), QStringLiteral("LOSE"), QColor(0xB0, 0xBE, 0xC5),
                        QColor(0x54, 0x6E, 0x7A), QColor(0x8B, 0x0F, 0x0F))};
}

QPixmap banner(std::size_t which) {
    static const auto* const banners =
        new std::vector<QPixmap>(pixmaps(aheadOf<paintBanners>().take()));
    return (*banners)[which];
}

} // namespace

std::vector<QPixmap> pixmaps(Images images) {
    std::vector<QPixmap> list;
    list.reserve(images.size());
    for (QImage& image : images)
        list.push_back(QPixmap::fromImage(std::move(image)));
    return list;
}

void paintPicturesAhead() {
    // Three threads with about a third of the work each: the lettered
    // symbols, the drawn ones, and the cabinet's pictures. Every thread loads
    // the fonts it letters with for itself, so more would mostly wait.
    // Joined when the program's statics end, should it end first.
    static std::future<void> letters;
    static std::future<void> objects;
    static std::future<void> cabinet;
    static std::once_flag started;
    std::call_once(started, [] {
        letters = std::async(std::launch::async, paintLetteredSymbols);
        objects = std::async(std::launch::async, paintObjectSymbols);
        cabinet = std::async(std::launch::async, [] {
            aheadOf<paintBackground>().paint();
            aheadOf<paintFaces>().paint();
            aheadOf<paintBadges>().paint();
            aheadOf<paintBanners>().paint();
            paintGambleArt();
        });
    });
}

QPixmap background() {
    static const auto* const picture =
        new QPixmap(QPixmap::fromImage(aheadOf<paintBackground>().take()));
    return *picture;
}

QPixmap face(Face f) {
    static const auto* const faces =
        new std::vector<QPixmap>(pixmaps(aheadOf<paintFaces>().take()));
    return (*faces)[std::size_t(f)];
}

ImageList linepics() {
    static const auto* const list = new ImageList(pixmaps(aheadOf<paintBadges>().take()));
    return *list;
}

QPixmap thisWinBanner() {
    return banner(0);
}

QPixmap gambleWinBanner() {
    return banner(1);
}

QPixmap gambleLoseBanner() {
    return banner(2);
}

} // namespace brev::art
