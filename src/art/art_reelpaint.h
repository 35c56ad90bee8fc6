#pragma once
// Painting routines behind the reel pictures: the symbols, the ball emblem,
// the golfer of the scatter, outlined lettering and soft drop shadows.
// Pictures are drawn in a 100 x 100 design space and scaled to the target
// size, so the pay table gets crisp small copies of the reel symbols.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <functional>

class QPainter;

namespace brev::art::reel {

inline constexpr int kCell = 100;         // cell size of the strips and frames
inline constexpr int kScatterFrames = 32; // frames of the golfer's swing
inline constexpr int kWildFrames = 4;     // colourings of the wild
inline constexpr int kAwardFrames = 8;    // steps of the award show

inline const QColor kInk(0x1b, 0x1f, 0x27);    // the dark outline of every shape
inline const QColor kPurple(0x6a, 0x1b, 0x9a); // the headings' purple

// Switches on smooth edges, smooth scaling and smooth text on p.
void smooth(QPainter& p);

// The very light cell behind every symbol and animation frame.
void paintCell(QPainter& p, const QRectF& r);
// An opaque 100 x 100 cell with layer (of the same size) drawn over it.
QImage onCell(const QImage& layer);

// The plain bright green of the blank cell.
QColor blankGreen();

// Comic Neue Bold at the given pixel size.
QFont letterFont(qreal pixelSize);

// Outline of text, its baseline starting at 0, 0.
QPainterPath textPath(const QString& text, qreal pixelSize);

// A linear gradient from light (top left) to dark (bottom right) over r.
QLinearGradient lightGradient(const QRectF& r, const QColor& light, const QColor& dark);

// Fills path and gives it a dark outline of outlineWidth pixels outside the
// shape; with gloss, a soft sheen over its upper half.
void paintOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& outline,
                   qreal outlineWidth, bool gloss);

// One line of outlined lettering centred on centre, shrunk to maxWidth when
// wider. Fill colours run from light at the top to dark at the bottom.
void paintLettering(QPainter& p, const QString& text, QPointF centre, qreal pixelSize,
                    qreal maxWidth, const QColor& light, const QColor& dark, const QColor& outline,
                    qreal outlineWidth);

// A soft shadow of layer's opaque parts: box-blurred over blur pixels each
// way, tinted dark.
// Draw it offset down and right under the layer.
QImage shadowOf(const QImage& layer, int blur, qreal opacity);

// paint draws in the 100 x 100 design space; the result is a transparent
// layer of size x size pixels with the drop shadow under the picture.
QImage shadowedLayer(int size, const std::function<void(QPainter&)>& paint);

// The colouring of the wild: its sunburst, its X2 and its ribbon.
struct EmblemColours {
    QColor burstLight, burstDark;
    QColor letterLight, letterDark;
    QColor ribbonLight, ribbonDark;
};
// step 0..3 of the wild's colour cycle; step 0 is the wild on the strips
EmblemColours wildColours(int step);

// A white golf ball with dimples, lit from the top left.
void paintGolfBall(QPainter& p, QPointF centre, qreal radius, qreal outline);

// The wild in the design space: sunburst, ball, a large "X2", a "WILD" ribbon.
void paintWild(QPainter& p, const EmblemColours& colours);

// Award step 1..8 in the design space: the emblem with FREESPINS AWARDED in
// pink, growing and then pulsing.
void paintAward(QPainter& p, int step);

// The 30 x 30 emblem icon, drawn at its pixel size.
void paintEmblemIcon(QPainter& p);

// The scatter's yellow frame and the seaside picture inside it, shadow
// included, without the golfer: the same in every frame.
QImage scatterBackdrop(int size);
// The golfer and the ball of frame 1..32 in the design space, clipped to the
// picture inside the frame.
void paintGolfer(QPainter& p, int frame);
// A copy of backdrop with the golfer of frame 1..32 drawn into it.
QImage scatterLayer(const QImage& backdrop, int frame);

// Symbol 1..12 on a transparent layer of size x size pixels, shadow included.
// The scatter is its first frame (the golfer addressing the ball).
QImage symbolLayer(int symbol, int size);

} // namespace brev::art::reel
