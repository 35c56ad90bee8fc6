// Drawing helpers for the main window's and the gamble's pictures:
// lettering, bevels, the grass texture, the card suits and the pieces of the
// seaside scenery.

#include "art/art_cabinet_paint.h"

#include "art/art_reelpaint.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <tuple>
#include <vector>

namespace brev::cabart {

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void beginPainter(QPainter& p, QImage& image) {
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPen hairline(const QColor& colour) {
    QPen pen(colour, 1.0);
    pen.setCosmetic(true);
    return pen;
}

QPainterPath textPath(const QString& text, qreal pixelSize, const QRectF& box,
                      Qt::Alignment align) {
    // Outlines are unhinted, so one size scaled serves every size and only
    // one font engine is ever loaded.
    constexpr int kOutlineSize = 64;
    // Each character's outline and advance is taken from the font once.
    struct Glyph {
        QPainterPath outline;
        qreal advance = 0;
    };
    // Pictures are painted on several threads at once.
    static std::mutex cacheLock;
    static QHash<QChar, Glyph> glyphCache;
    static const QFont font = art::reel::letterFont(kOutlineSize);
    static const QFontMetricsF metrics(font);
    QPainterPath glyphs;
    qreal pen = 0;
    const std::lock_guard<std::mutex> hold(cacheLock);
    for (const QChar c : text) {
        auto found = glyphCache.find(c);
        if (found == glyphCache.end()) {
            Glyph g;
            g.outline.addText(0, 0, font, QString(c));
            g.advance = metrics.horizontalAdvance(c);
            found = glyphCache.insert(c, g);
        }
        glyphs.addPath(found->outline.translated(pen, 0));
        pen += found->advance;
    }
    const QRectF bounds = glyphs.boundingRect();
    if (bounds.isEmpty())
        return glyphs;
    const qreal scale = std::min(
        {pixelSize / kOutlineSize, box.width() / bounds.width(), box.height() / bounds.height()});
    const qreal width = bounds.width() * scale;
    const qreal height = bounds.height() * scale;
    qreal left = box.left() + (box.width() - width) / 2;
    if (align & Qt::AlignLeft)
        left = box.left();
    else if (align & Qt::AlignRight)
        left = box.right() - width;
    qreal top = box.top() + (box.height() - height) / 2;
    if (align & Qt::AlignTop)
        top = box.top();
    else if (align & Qt::AlignBottom)
        top = box.bottom() - height;
    QTransform place;
    place.translate(left, top);
    place.scale(scale, scale);
    place.translate(-bounds.left(), -bounds.top());
    return place.map(glyphs);
}

namespace {

// An 8-bit coverage mask whose rows are a multiple of 16 pixels wide, kept
// with blank bytes before and after: growing it runs over the whole buffer
// in blocks of 16 that the compiler turns into vector instructions, and the
// reads that fall off an edge land in blank bytes.
class Coverage {
  public:
    Coverage(int width, int height, int reach)
        : width_((width + 15) / 16 * 16), height_(height), reach_(reach),
          pad_((reach + 1) * (width_ + 1)), bytes_(std::size_t(width_ * height_ + 2 * pad_)) {}
    // a blank mask of the same size
    Coverage blank() const { return Coverage(width_, height_, reach_); }
    int width() const { return width_; }
    int height() const { return height_; }
    uchar* pixels() { return bytes_.data() + pad_; }
    const uchar* pixels() const { return bytes_.data() + pad_; }
    // takes the coverage from the alpha channel of a premultiplied image of
    // the same size
    void takeAlpha(const QImage& image) {
        for (int y = 0; y < height_; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* out = pixels() + y * width_;
            for (int x = 0; x < width_; ++x)
                out[x] = uchar(qAlpha(in[x]));
        }
    }

  private:
    int width_, height_, reach_, pad_;
    std::vector<uchar> bytes_;
};

void maxOf(uchar* __restrict__ out, const uchar* __restrict__ in, std::size_t blocks) {
    for (std::size_t b = 0; b < blocks; ++b)
        for (std::size_t k = 0; k < 16; ++k)
            out[b * 16 + k] = std::max(out[b * 16 + k], in[b * 16 + k]);
}

void maxOfWeighted(uchar* __restrict__ out, const uchar* __restrict__ in, std::size_t blocks,
                   int weight) {
    for (std::size_t b = 0; b < blocks; ++b)
        for (std::size_t k = 0; k < 16; ++k) {
            const auto v = uchar((in[b * 16 + k] * weight) >> 8);
            out[b * 16 + k] = std::max(out[b * 16 + k], v);
        }
}

// `mask` grown by `radius` pixels in every direction: each pixel takes the
// strongest coverage within a disc round it, softened at the disc's rim so
// that the grown edge stays anti-aliased. Far cheaper than stroking glyph
// outlines with a wide pen. `radius` must stay within the mask's reach.
Coverage grow(const Coverage& mask, qreal radius) {
    Coverage grown = mask.blank();
    const std::size_t blocks = std::size_t(mask.width() * mask.height() / 16);
    if (radius <= 0) {
        maxOf(grown.pixels(), mask.pixels(), blocks);
        return grown;
    }
    // a covered pixel's centre lies half a pixel inside the edge, so the
    // grown edge (half coverage) falls at radius + 0.5 from it
    const int reach = int(std::ceil(radius + 1));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const qreal w = std::clamp(radius + 1 - std::hypot(dx, dy), 0.0, 1.0);
            if (w <= 0)
                continue;
            const uchar* in = mask.pixels() + dy * mask.width() + dx;
            if (w >= 1)
                maxOf(grown.pixels(), in, blocks);
            else
                maxOfWeighted(grown.pixels(), in, blocks, int(w * 256));
        }
    return grown;
}

// A premultiplied colour at `cover` / 255 of its strength.
QRgb scaled(QRgb colour, uint cover) {
    auto part = [cover](uint c) { return (c * cover + 127) / 255; };
    return qRgba(int(part(uint(qRed(colour)))), int(part(uint(qGreen(colour)))),
                 int(part(uint(qBlue(colour)))), int(part(uint(qAlpha(colour)))));
}

// `mask` painted in a colour that runs from `top` at row `from` to `bottom`
// at row `to`.
QImage tint(const Coverage& mask, const QColor& top, const QColor& bottom, qreal from, qreal to) {
    QImage layer(mask.width(), mask.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        const qreal t = to > from ? std::clamp((y + 0.5 - from) / (to - from), 0.0, 1.0) : 0.0;
        const QRgb colour =
            qPremultiply(qRgba(qRound(top.red() + (bottom.red() - top.red()) * t),
                               qRound(top.green() + (bottom.green() - top.green()) * t),
                               qRound(top.blue() + (bottom.blue() - top.blue()) * t),
                               qRound(top.alpha() + (bottom.alpha() - top.alpha()) * t)));
        const uchar* in = mask.pixels() + y * mask.width();
        auto* out = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const uint cover = in[x];
            if (cover == 0)
                out[x] = 0;
            else if (cover == 255)
                out[x] = colour;
            else
                out[x] = scaled(colour, cover);
        }
    }
    return layer;
}

} // namespace

void drawLettering(QPainter& p, const QPainterPath& glyphs, const Lettering& style) {
    // Work on a coverage mask in device pixels, so that the lettering can be
    // drawn under any transform of the painter.
    const QPainterPath onDevice = p.worldTransform().map(glyphs);
    const qreal outer = std::max(0.0, style.outlineWidth + style.embolden) / 2;
    const int reach = int(std::ceil(outer + 1));
    const int margin = reach + 1;
    const QRect area =
        onDevice.boundingRect()
            .adjusted(-margin, -margin, margin + style.shadowOffset, margin + style.shadowOffset)
            .toAlignedRect();
    if (area.isEmpty())
        return;
    Coverage coverage(area.width(), area.height(), reach);
    {
        // drawn in 32 bits: Qt splits anti-aliased fills of 8-bit images
        // over helper threads, far slower for pictures this small
        QImage surface = canvas(coverage.width(), coverage.height());
        QPainter mask(&surface);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setPen(Qt::NoPen);
        mask.setBrush(Qt::black);
        mask.translate(-area.topLeft());
        mask.drawPath(onDevice);
        mask.end();
        coverage.takeAlpha(surface);
    }
    const Coverage body = grow(coverage, style.embolden / 2);
    const Coverage rim = grow(coverage, outer);
    const QRectF bounds = onDevice.boundingRect().translated(-area.topLeft());
    p.save();
    p.resetTransform();
    if (style.shadowAlpha > 0 && style.shadowOffset > 0) {
        const QColor shade(0, 0, 0, style.shadowAlpha);
        p.drawImage(QPointF(area.topLeft()) + QPointF(style.shadowOffset, style.shadowOffset),
                    tint(rim, shade, shade, 0, 0));
    }
    if (style.outlineWidth > 0)
        p.drawImage(area.topLeft(), tint(rim, style.outline, style.outline, 0, 0));
    p.drawImage(area.topLeft(), tint(body, style.top, style.bottom, bounds.top(), bounds.bottom()));
    p.restore();
}

namespace {

// Source-over of a premultiplied colour onto a premultiplied pixel.
QRgb over(QRgb below, QRgb above) {
    const uint keep = 255 - uint(qAlpha(above));
    auto part = [keep](int a, int b) { return int(uint(a) + (uint(b) * keep + 127) / 255); };
    return qRgba(part(qRed(above), qRed(below)), part(qGreen(above), qGreen(below)),
                 part(qBlue(above), qBlue(below)), part(qAlpha(above), qAlpha(below)));
}

// A colour with its alpha scaled by `cover` (0..1), premultiplied.
QRgb covered(QColor colour, qreal cover) {
    colour.setAlphaF(float(colour.alphaF() * std::clamp(cover, 0.0, 1.0)));
    return qPremultiply(colour.rgba());
}

// The raised edges of a `size` rounded rectangle, worked out pixel by
// pixel from each pixel's distance to the rectangle's edge.
QImage raisedEdges(QSize size, qreal radius, qreal depth, const QColor& outline) {
    QImage overlay(size, QImage::Format_ARGB32_Premultiplied);
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal r = std::min({radius, w / 2, h / 2});
    // the diagonal bevel: light at the top left, dark at the bottom right
    auto bevel = [](qreal t) {
        if (t < 0.45)
            return QColor(255, 255, 255, int(200 - (200 - 40) * t / 0.45));
        if (t < 0.55)
            return t < 0.5 ? QColor(255, 255, 255, int(40 - 80 * (t - 0.45) / 0.1))
                           : QColor(0, 0, 0, int(60 * (t - 0.5) / 0.1));
        return QColor(0, 0, 0, int(30 + (150 - 30) * (t - 0.55) / 0.45));
    };
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(y));
        const qreal py = y + 0.5;
        for (int x = 0; x < size.width(); ++x) {
            const qreal px = x + 0.5;
            // distance inwards from the rounded edge
            const qreal qx = std::abs(px - w / 2) - (w / 2 - r);
            const qreal qy = std::abs(py - h / 2) - (h / 2 - r);
            const qreal outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) +
                                  std::min(std::max(qx, qy), 0.0) - r;
            const qreal inside = -outside;
            const qreal shape = std::clamp(inside + 0.5, 0.0, 1.0);
            QRgb pixel = 0;
            if (shape > 0) {
                if (py < h / 2)
                    pixel = covered(QColor(255, 255, 255, 110), shape * (1 - py / (h / 2)));
                pixel = over(pixel, covered(bevel((px / w + py / h) / 2),
                                            shape * std::clamp(depth - inside + 0.5, 0.0, 1.0)));
                pixel = over(pixel, covered(outline, shape * std::clamp(1.5 - inside, 0.0, 1.0)));
            }
            line[x] = pixel;
        }
    }
    return overlay;
}

} // namespace

QPainterPath roundedCorners(const QRectF& rect, qreal radius) {
    QPainterPath corners;
    corners.setFillRule(Qt::OddEvenFill);
    corners.addRect(rect);
    corners.addRoundedRect(rect, radius, radius);
    return corners;
}

void drawRaisedEdges(QPainter& p, const QRectF& rect, qreal radius, qreal depth,
                     const QColor& outline) {
    // Many faces and badges share one size: their edges are made once into
    // an overlay and kept.
    const QSize size = rect.size().toSize();
    static std::mutex cacheLock; // pictures are painted on several threads at once
    static std::map<std::tuple<int, int, qreal, qreal, QRgb>, QImage> overlays;
    const auto key = std::make_tuple(size.width(), size.height(), radius, depth, outline.rgba());
    QImage overlay;
    {
        const std::lock_guard<std::mutex> hold(cacheLock);
        auto found = overlays.find(key);
        if (found == overlays.end())
            found = overlays.emplace(key, raisedEdges(size, radius, depth, outline)).first;
        overlay = found->second;
    }
    p.drawImage(QRectF(rect.topLeft(), QSizeF(size)), overlay);
}

namespace {

// The blades of every grass: 256 x 64 shades from -26 to +22, constant
// along short upright runs, made once and tiled.
constexpr int kBladesWide = 256;
constexpr int kBladesHigh = 64;

const std::vector<std::int8_t>& blades() {
    static const std::vector<std::int8_t> tile = [] {
        std::vector<std::int8_t> shades(std::size_t(kBladesWide * kBladesHigh));
        // a small fast generator: the texture needs no statistical quality
        std::uint32_t state = 0x9E3779B9u;
        for (int x = 0; x < kBladesWide; ++x) {
            int y = 0;
            while (y < kBladesHigh) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                const int run = 2 + int(state % 5);
                const auto shade = std::int8_t(int((state >> 8) % 49) - 26);
                for (int k = 0; k < run && y < kBladesHigh; ++k, ++y)
                    shades[std::size_t(y * kBladesWide + x)] = shade;
            }
        }
        return shades;
    }();
    return tile;
}

} // namespace

void paintGrass(QImage& image, const QRect& region, const QColor& light, const QColor& dark,
                unsigned seed, int stripeWidth) {
    const QRect area = region.intersected(image.rect());
    const int width = area.width();
    const int height = area.height();
    if (area.isEmpty())
        return;
    const std::vector<std::int8_t>& tile = blades();
    // the seed picks where in the tile this grass starts
    const int startX = int(seed % kBladesWide);
    const int startY = int((seed / kBladesWide) % kBladesHigh);
    // stripes in sixteenths of a pixel, slanting 0.6 px right per row: the
    // brightening at each position across a pair of stripes, soft over the
    // edge pixels
    const int period = 2 * stripeWidth * 16;
    std::vector<std::int8_t> stripe(std::size_t(std::max(period, 1)), 0);
    for (int u = 0; u < period; ++u)
        stripe[std::size_t(u)] = std::int8_t(std::clamp(std::min(u, period / 2 - u) + 8, 0, 16));
    for (int y = 0; y < height; ++y) {
        const qreal t = height > 1 ? qreal(y) / (height - 1) : 0;
        const int r = qRound(light.red() + (dark.red() - light.red()) * t);
        const int g = qRound(light.green() + (dark.green() - light.green()) * t);
        const int b = qRound(light.blue() + (dark.blue() - light.blue()) * t);
        // this row's colour for every shade: blades -26..+22, stripes 0..+16
        std::array<QRgb, 65> shades;
        for (int i = 0; i < int(shades.size()); ++i) {
            const int v = i - 26;
            shades[std::size_t(i)] =
                qRgb(std::clamp(r + v * 6 / 10, 0, 255), std::clamp(g + v, 0, 255),
                     std::clamp(b + v * 4 / 10, 0, 255));
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(area.top() + y)) + area.left();
        const std::int8_t* row = tile.data() + ((startY + y) % kBladesHigh) * kBladesWide;
        // blades lean a little to the right
        const int shift = startX + y / 3;
        if (period == 0) {
            for (int x = 0; x < width; ++x)
                line[x] = shades[std::size_t(row[(x + shift) % kBladesWide] + 26)];
            continue;
        }
        int u = ((-y * 16 * 6 / 10) % period + period) % period;
        for (int x = 0; x < width; ++x) {
            line[x] =
                shades[std::size_t(row[(x + shift) % kBladesWide] + 26 + stripe[std::size_t(u)])];
            u += 16;
            if (u >= period)
                u -= period;
        }
    }
}

QImage grass(int width, int height, const QColor& light, const QColor& dark, unsigned seed) {
    QImage image(width, height, QImage::Format_RGB32);
    paintGrass(image, image.rect(), light, dark, seed, 0);
    return image;
}

bool suitIsRed(int suit) {
    return suit == 1 || suit == 3;
}

QPainterPath suitPath(int suit, const QRectF& box) {
    QPainterPath unit;
    switch (suit) {
    case 1: // hearts
        unit.moveTo(0.5, 0.98);
        unit.cubicTo(0.33, 0.8, 0.0, 0.62, 0.0, 0.32);
        unit.cubicTo(0.0, 0.12, 0.14, 0.02, 0.28, 0.02);
        unit.cubicTo(0.4, 0.02, 0.47, 0.1, 0.5, 0.21);
        unit.cubicTo(0.53, 0.1, 0.6, 0.02, 0.72, 0.02);
        unit.cubicTo(0.86, 0.02, 1.0, 0.12, 1.0, 0.32);
        unit.cubicTo(1.0, 0.62, 0.67, 0.8, 0.5, 0.98);
        unit.closeSubpath();
        break;
    case 3: // diamonds
        unit.moveTo(0.5, 0.0);
        unit.quadTo(0.68, 0.28, 0.9, 0.5);
        unit.quadTo(0.68, 0.72, 0.5, 1.0);
        unit.quadTo(0.32, 0.72, 0.1, 0.5);
        unit.quadTo(0.32, 0.28, 0.5, 0.0);
        unit.closeSubpath();
        break;
    case 4: { // spades
        unit.moveTo(0.5, 0.0);
        unit.cubicTo(0.62, 0.2, 1.0, 0.36, 1.0, 0.62);
        unit.cubicTo(1.0, 0.8, 0.86, 0.86, 0.74, 0.86);
        unit.cubicTo(0.64, 0.86, 0.57, 0.82, 0.53, 0.76);
        unit.cubicTo(0.55, 0.88, 0.62, 0.95, 0.74, 1.0);
        unit.lineTo(0.26, 1.0);
        unit.cubicTo(0.38, 0.95, 0.45, 0.88, 0.47, 0.76);
        unit.cubicTo(0.43, 0.82, 0.36, 0.86, 0.26, 0.86);
        unit.cubicTo(0.14, 0.86, 0.0, 0.8, 0.0, 0.62);
        unit.cubicTo(0.0, 0.36, 0.38, 0.2, 0.5, 0.0);
        unit.closeSubpath();
        break;
    }
    default: { // clubs
        QPainterPath leaves;
        const qreal r = 0.235;
        leaves.addEllipse(QPointF(0.5, 0.26), r, r);
        leaves.addEllipse(QPointF(0.235, 0.6), r, r);
        leaves.addEllipse(QPointF(0.765, 0.6), r, r);
        leaves.addEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
        QPainterPath stem;
        stem.moveTo(0.46, 0.55);
        stem.cubicTo(0.46, 0.8, 0.4, 0.93, 0.26, 1.0);
        stem.lineTo(0.74, 1.0);
        stem.cubicTo(0.6, 0.93, 0.54, 0.8, 0.54, 0.55);
        stem.closeSubpath();
        unit.setFillRule(Qt::WindingFill);
        unit.addPath(leaves);
        // the stem must wind the same way as the leaves, or the winding
        // fill leaves a hole where they overlap
        unit.addPath(stem.toReversed());
        break;
    }
    }
    QTransform place;
    place.translate(box.left(), box.top());
    place.scale(box.width(), box.height());
    return place.map(unit);
}

void paintCloud(QPainter& p, const QPointF& centre, qreal scale) {
    const std::array<std::array<qreal, 3>, 5> parts = {{
        {-22, 2, 11},
        {-9, -6, 14},
        {7, -9, 16},
        {22, -1, 11},
        {0, 3, 12},
    }};
    // the puffs grown by `grow` pixels
    auto puffs = [&](qreal grow) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const auto& e : parts)
            path.addEllipse(QPointF(centre.x() + e[0] * scale, centre.y() + e[1] * scale),
                            e[2] * scale * 1.15 + grow, e[2] * scale + grow);
        path.addRoundedRect(QRectF(centre.x() - 32 * scale - grow, centre.y() - 2 * scale - grow,
                                   64 * scale + 2 * grow, 12 * scale + 2 * grow),
                            6 * scale + grow, 6 * scale + grow);
        return path;
    };
    p.save();
    // the outline is the grown puffs showing round the edge of the real ones;
    // all fills opaque, which keeps them on the painting thread
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA8, 0xC6, 0xE4));
    p.drawPath(puffs(1));
    p.setBrush(Qt::white);
    p.drawPath(puffs(0));
    p.restore();
}

namespace {

// A point of the quadratic curve a-b-c at t.
QPointF quad(const QPointF& a, const QPointF& b, const QPointF& c, qreal t) {
    const qreal u = 1 - t;
    return u * u * a + 2 * u * t * b + t * t * c;
}

// The unit normal of the quadratic curve a-b-c at t.
QPointF normalAt(const QPointF& a, const QPointF& b, const QPointF& c, qreal t) {
    const QPointF dir = 2 * (1 - t) * (b - a) + 2 * t * (c - b);
    const qreal len = std::hypot(dir.x(), dir.y());
    return len > 0 ? QPointF(-dir.y(), dir.x()) / len : QPointF(0, 1);
}

// The closed shape between two edges sampled side by side: along `one`,
// then back along `other`.
QPainterPath band(const QPolygonF& one, const QPolygonF& other) {
    QPainterPath shape;
    shape.moveTo(one.first());
    for (int i = 1; i < one.size(); ++i)
        shape.lineTo(one[i]);
    for (int i = other.size() - 1; i >= 0; --i)
        shape.lineTo(other[i]);
    shape.closeSubpath();
    return shape;
}

// A palm frond along the curve a-b-c: a leaf widest near its middle whose
// lower edge is finely scalloped into leaflets.
void paintFrond(QPainter& p, const QPointF& a, const QPointF& b, const QPointF& c, qreal width,
                bool back) {
    const int steps = 16;
    // the side of the leaf that hangs down gets the leaflets
    const qreal side = normalAt(a, b, c, 0.5).y() > 0 ? 1 : -1;
    QPolygonF upper, lower;
    std::vector<QPointF> rib;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const QPointF here = quad(a, b, c, t);
        const QPointF n = normalAt(a, b, c, t) * side;
        const qreal w = width * std::sin(M_PI * std::pow(t, 0.75));
        upper << here - n * w * 0.45;
        lower << here + n * w * ((i % 2 == 1) ? 1.0 : 0.72);
        rib.push_back(here);
    }
    const QPainterPath leaf = band(upper, lower);
    // flat two-tone shading: the lit upper side over the whole leaf (opaque
    // fills stay on the painting thread; Qt spreads gradient fills of this
    // size over helper threads)
    QPolygonF ribLine;
    for (const QPointF& point : rib)
        ribLine << point;
    p.setPen(hairline(QColor(0x1B, 0x4D, 0x20)));
    p.setBrush(back ? QColor(0x2E, 0x7D, 0x32) : QColor(0x43, 0xA0, 0x47));
    p.drawPath(leaf);
    p.setPen(Qt::NoPen);
    p.setBrush(back ? QColor(0x38, 0x8E, 0x3C) : QColor(0x7C, 0xC5, 0x6E));
    p.drawPath(band(upper, ribLine));
    if (back)
        return;
    // the rib and the leaflet veins, in one stroke
    QPainterPath veins;
    veins.moveTo(a);
    veins.quadTo(b, c);
    for (int i = 3; i < steps - 1; i += 2) {
        veins.moveTo(rib[std::size_t(i)]);
        veins.lineTo(lower[i + 1]);
    }
    p.setPen(hairline(QColor(0x1B, 0x5E, 0x20, 170)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(veins);
}

} // namespace

void paintPalm(QPainter& p, const QPointF& foot, qreal height, qreal lean, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<qreal> jitter(-1.0, 1.0);
    p.save();
    const QPointF top = foot + QPointF(lean * height, -height);
    const QPointF bend = foot + QPointF(lean * height * 0.1, -height * 0.55);
    const qreal base = height * 0.07;
    const qreal tip = height * 0.035;
    // trunk: a tapering band along the curve, ringed
    const int steps = 14;
    QPolygonF left, right;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const QPointF here = quad(foot, bend, top, t);
        const QPointF n = normalAt(foot, bend, top, t);
        const qreal w = base + (tip - base) * t;
        left << here + n * w;
        right << here - n * w;
    }
    const QPainterPath trunk = band(left, right);
    // bark in three flat tones: lit left side, middle, shaded right side
    QPolygonF litEdge, shadeEdge;
    for (int i = 0; i <= steps; ++i) {
        litEdge << left[i] + (right[i] - left[i]) * 0.3;
        shadeEdge << left[i] + (right[i] - left[i]) * 0.7;
    }
    p.setPen(hairline(QColor(0x3E, 0x27, 0x23)));
    p.setBrush(QColor(0x8D, 0x6E, 0x63));
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB0, 0x93, 0x80));
    p.drawPath(band(left, litEdge));
    p.setBrush(QColor(0x6D, 0x4C, 0x41));
    p.drawPath(band(shadeEdge, right));
    QPainterPath rings;
    for (int i = 1; i < steps; ++i) {
        const QPointF sag = normalAt(foot, bend, top, qreal(i) / steps);
        rings.moveTo(left[i]);
        rings.quadTo((left[i] + right[i]) / 2 + QPointF(-sag.y(), sag.x()) * -2.0, right[i]);
    }
    p.setPen(hairline(QColor(0x4E, 0x34, 0x2E, 160)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rings);
    // fronds: tips relative to the crown in units of their reach; the back
    // ones first, darker
    struct Frond {
        qreal tx, ty, cx, cy;
        bool back;
    };
    static constexpr std::array<Frond, 7> fronds = {{
        {-0.5, -0.5, -0.2, -0.6, true},
        {0.56, -0.46, 0.26, -0.6, true},
        {-0.7, 0.62, -0.5, -0.08, false},
        {0.74, 0.6, 0.52, -0.08, false},
        {-1.0, 0.22, -0.55, -0.38, false},
        {1.0, 0.2, 0.55, -0.38, false},
        {-0.1, 0.75, -0.12, 0.1, false},
    }};
    const qreal reach = height * 0.5;
    for (const Frond& f : fronds) {
        const QPointF tipPoint =
            top + QPointF(f.tx + 0.06 * jitter(random), f.ty + 0.06 * jitter(random)) * reach;
        const QPointF control = top + QPointF(f.cx, f.cy) * reach;
        paintFrond(p, top, control, tipPoint, height * 0.075, f.back);
    }
    // coconuts under the crown
    const qreal nut = height * 0.04;
    QRadialGradient shell(top + QPointF(-nut, nut * 0.6), nut * 2.2);
    shell.setColorAt(0, QColor(0x8D, 0x6E, 0x63));
    shell.setColorAt(1, QColor(0x4E, 0x34, 0x2E));
    p.setPen(hairline(QColor(0x2E, 0x1B, 0x16)));
    p.setBrush(shell);
    QPainterPath nuts;
    nuts.setFillRule(Qt::WindingFill);
    nuts.addEllipse(top + QPointF(-nut * 0.9, nut * 1.1), nut, nut);
    nuts.addEllipse(top + QPointF(nut * 0.9, nut * 1.2), nut, nut);
    nuts.addEllipse(top + QPointF(0, nut * 2.0), nut, nut);
    p.drawPath(nuts);
    p.restore();
}

void paintRock(QPainter& p, const QRectF& box, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<qreal> jitter(0.8, 1.0);
    const int corners = 8;
    QPolygonF points;
    for (int i = 0; i < corners; ++i) {
        const qreal a = M_PI + 2 * M_PI * i / corners;
        qreal r = jitter(random);
        qreal y = std::sin(a) * r;
        if (y > 0)
            y = 1.0; // flat foot
        points << QPointF(box.center().x() + std::cos(a) * r * box.width() / 2,
                          box.center().y() + y * box.height() / 2);
    }
    QPainterPath rock;
    rock.moveTo((points[0] + points[1]) / 2);
    for (int i = 1; i <= corners; ++i) {
        const QPointF& corner = points[i % corners];
        const QPointF next = (corner + points[(i + 1) % corners]) / 2;
        rock.quadTo(corner, next);
    }
    rock.closeSubpath();
    p.save();
    p.setPen(hairline(QColor(0x3E, 0x32, 0x2C)));
    p.setBrush(QColor(0x8E, 0x80, 0x76));
    p.drawPath(rock);
    // the lit upper left: the same rock, smaller, nudged up and left
    QTransform lit;
    lit.translate(box.left() + box.width() * 0.08, box.top() + box.height() * 0.04);
    lit.scale(0.72, 0.62);
    lit.translate(-box.left(), -box.top());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB8, 0xAC, 0xA0));
    p.drawPath(lit.map(rock));
    // a highlight on the upper left
    p.setPen(hairline(QColor(255, 255, 255, 140)));
    p.drawLine(QPointF(box.left() + box.width() * 0.25, box.top() + box.height() * 0.3),
               QPointF(box.left() + box.width() * 0.42, box.top() + box.height() * 0.15));
    p.restore();
}

} // namespace brev::cabart
