#pragma once
// Drawing helpers shared by the cabinet's pictures (background, button faces,
// badges, banners, gamble panel and cards): lettering, bevels, the grass
// texture, the card suits and the pieces of the seaside scenery.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace brev::cabart {

// A transparent ARGB canvas of the given size.
QImage canvas(int width, int height);

// A painter on `image` with anti-aliasing switched on.
void beginPainter(QPainter& p, QImage& image);

// A one-pixel anti-aliased line that ignores the painter's scale; far
// cheaper to draw than a wide pen, so used for every thin outline.
QPen hairline(const QColor& colour);

// `text` as a path placed in `box` by its tight outline: centred (or left
// aligned) and shrunk, keeping its proportions, until it fits the box.
QPainterPath textPath(const QString& text, qreal pixelSize, const QRectF& box,
                      Qt::Alignment align = Qt::AlignCenter);

// How a piece of lettering is painted: a soft drop shadow, then the outline
// stroked round the glyphs, then the glyphs filled (and thickened by
// `embolden`) top to bottom with a gradient from `top` to `bottom`.
struct Lettering {
    QColor top = Qt::white;
    QColor bottom = QColor(0xE8, 0xEE, 0xF2);
    QColor outline = QColor(0x1B, 0x2A, 0x1E);
    qreal outlineWidth = 3.0;
    qreal embolden = 0.6; // extra weight stroked round the glyphs in the fill
    qreal shadowOffset = 1.5;
    int shadowAlpha = 110;
};
void drawLettering(QPainter& p, const QPainterPath& glyphs, const Lettering& style);

// The raised look of a button or a tile drawn over what already lies in
// `rect` (whole pixels): a gloss on the upper half, a light edge at the top
// left, a dark edge at the bottom right and a one-pixel outline.
void drawRaisedEdges(QPainter& p, const QRectF& rect, qreal radius, qreal depth,
                     const QColor& outline);

// The four corner pieces that lie in `rect` but outside the same rectangle
// rounded by `radius`.
QPainterPath roundedCorners(const QRectF& rect, qreal radius);

// Grass written straight into `region` of an opaque 32-bit `image`: short
// upright blades shading from `light` at the top to `dark` at the bottom,
// the same for the same seed; with slanting mowing stripes `stripeWidth`
// wide when that is above 0.
void paintGrass(QImage& image, const QRect& region, const QColor& light, const QColor& dark,
                unsigned seed, int stripeWidth);
// The same grass, without stripes, as an image of its own.
QImage grass(int width, int height, const QColor& light, const QColor& dark, unsigned seed);

// The shape of a card suit (1 hearts, 2 clubs, 3 diamonds, 4 spades)
// filling `box`. The club is three overlapping leaves and a stem under the
// winding fill rule: outline it by stroking before filling.
QPainterPath suitPath(int suit, const QRectF& box);
bool suitIsRed(int suit);

// Pieces of the seaside scenery.
void paintCloud(QPainter& p, const QPointF& centre, qreal scale);
void paintPalm(QPainter& p, const QPointF& foot, qreal height, qreal lean, unsigned seed);
void paintRock(QPainter& p, const QRectF& box, unsigned seed);

} // namespace brev::cabart
