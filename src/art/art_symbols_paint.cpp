// The reel symbols' painting: the lettered (J, K, 9, Q), vector (golf
// objects) and emblem (wild) symbols, and the helpers the reel pictures and
// the pay table share.

#include "art/art_reelpaint.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace brev::art::reel {

namespace {

// Blurs 8-bit values in place with a box of half-width r, along rows or
// columns; values outside count as 0.
void boxBlur(std::vector<int>& v, int w, int h, int r, bool rows) {
    // Both passes share this one routine: for rows each line is a row of w values one apart, and
    // for columns each line is a column of h values w apart, so a blur along both is two calls.
    const int lines = rows ? h : w;
    const int len = rows ? w : h;
    const int step = rows ? 1 : w;
    // Example: r = 3 gives a box of 7 and scale 9362; seven values of 255 sum to 1785, and 1785 *
    // 9362 >> 16 is 254, since the shift truncates.
    const int scale = 65536 / (2 * r + 1); // division by the box as a multiply
    // The extra 2r + 1 slots are there so the sliding window can read r places before the first
    // value and r + 1 after the last without a bounds check; they stay 0, which is how outside
    // values count as 0.
    std::vector<int> line(std::size_t(len) + std::size_t(2 * r + 1), 0);
    int* padded = line.data() + r; // r zeros before and r + 1 after the line
    for (int l = 0; l < lines; ++l) {
        // Row l starts at l * w and column l starts at l.
        int* base = v.data() + (rows ? l * w : l);
        // The line is copied out first because the loop below writes results back into base while
        // later windows still need the original values.
        for (int i = 0; i < len; ++i)
            padded[i] = base[i * step];
        int sum = 0;
        // The first window covers places -r..r, centred on place 0.
        for (int i = -r; i <= r; ++i)
            sum += padded[i];
        for (int i = 0; i < len; ++i) {
            base[i * step] = (sum * scale) >> 16;
            // The window slides one place: the value entering at i + r + 1 is added and the one
            // leaving at i - r is dropped, so each output costs two additions whatever r is.
            sum += padded[i + r + 1] - padded[i - r];
        }
    }
}

// Paints vector symbol 4, 5, 7, 8, 9 or 10 over the design space. Each is
// parsed once. Pictures are painted on several threads and a renderer is not
// safe to share, so it is made and used under one lock; it belongs to the
// application's thread whichever thread parsed it.
void renderSvg(int symbol, QPainter& p) {
    static std::mutex lock;
    // Slots are indexed by symbol number, so the array must stay larger than the highest vector
    // symbol; only the six numbers named below get a path.
    static std::array<std::unique_ptr<QSvgRenderer>, 11> renderers;
    const std::lock_guard guard(lock);
    auto& r = renderers[std::size_t(symbol)];
    // A renderer is made only on a symbol's first call and then kept in its slot, so each file is
    // read once for the program's life.
    if (!r) {
        const char* name = "";
        switch (symbol) {
        case 4:
            name = ":/art/sym_glove.svg";
            break;
        case 5:
            name = ":/art/sym_bag.svg";
            break;
        case 7:
            name = ":/art/sym_shoe.svg";
            break;
        case 8:
            name = ":/art/sym_driver.svg";
            break;
        case 9:
            name = ":/art/sym_cart.svg";
            break;
        case 10:
            name = ":/art/sym_trolley.svg";
            break;
        default:
            break;
        }
        r = std::make_unique<QSvgRenderer>(QString::fromLatin1(name));
        if (const QCoreApplication* app = QCoreApplication::instance())
            r->moveToThread(app->thread());
    }
    // The picture is fitted to the 0..100 design square; the painter's scale, set by
    // shadowedLayer, maps that square onto the cell.
    r->render(&p, QRectF(0, 0, 100, 100));
}

// light and dark are the two ends of the letter's fill gradient and outline its rim colour.
struct LetterStyle {
    QChar glyph;
    QColor light, dark, outline;
};

// Symbols 1, 2 and 3 get their own styles; any other number, in practice 6 from symbolLayer, gets
// the Q.
LetterStyle letterStyle(int symbol) {
    switch (symbol) {
    case 1:
        return {u'J', QColor(0x7f, 0xd0, 0xff), QColor(0x0d, 0x47, 0xa1), QColor(0x08, 0x1a, 0x45)};
    case 2:
        return {u'K', QColor(0xff, 0xd1, 0x80), QColor(0xe6, 0x51, 0x00), QColor(0x4a, 0x1c, 0x00)};
    case 3:
        return {u'9', QColor(0xc5, 0xf5, 0x8a), QColor(0x1b, 0x7a, 0x2a), QColor(0x0b, 0x33, 0x12)};
    default:
        return {u'Q', QColor(0xff, 0xf7, 0xa8), QColor(0xf2, 0xa5, 0x00), QColor(0x5a, 0x36, 0x00)};
    }
}

// A large bold character filling about 72 x 78 of the design space.
void paintLetter(QPainter& p, const LetterStyle& s) {
    QPainterPath glyph = textPath(QString(s.glyph), 100);
    const QRectF box = glyph.boundingRect();
    // The glyph is fitted to whichever of width or height is tighter, keeping its shape: a 60 x 72
    // box gives min(1.167, 1.056), so 1.056.
    const qreal scale = std::min(70.0 / box.width(), 76.0 / box.height());
    QTransform t;
    // Read from the last step back: the glyph's centre goes to the origin, is scaled, then moves
    // to (50, 49).
    t.translate(50, 49);
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    glyph = t.map(glyph);
    // the strokes are thickened a little (by stroking the fill round them)
    // so the letter reads from across the room
    const qreal heavy = 1.6;
    const qreal outline = 2.6;
    const QLinearGradient fill = lightGradient(glyph.boundingRect(), s.light, s.dark);
    p.save();
    // The outline pen is 8.4 wide, so 4.2 shows past the glyph edge; the 3.2 wide pen in the fill
    // then covers the inner 1.6 of that, leaving a 2.6 rim round a letter thickened by 1.6.
    p.strokePath(
        glyph, QPen(s.outline, 2 * (heavy + outline), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(glyph, QPen(fill, 2 * heavy, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.restore();
    // An outline width of 0 skips the stroke there, so this only fills the glyph over the strokes
    // and adds the gloss.
    paintOutlined(p, glyph, fill, s.outline, 0, true);
}

// A four-pointed sparkle.
void paintSparkle(QPainter& p, QPointF c, qreal r, const QColor& colour) {
    // Each curve bends towards the centre, so the sides are concave and the four points lie r from
    // c.
    QPainterPath star;
    star.moveTo(c.x(), c.y() - r);
    star.quadTo(c, QPointF(c.x() + r, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() + r));
    star.quadTo(c, QPointF(c.x() - r, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() - r));
    p.fillPath(star, colour);
}

// Rays round centre, alternating two colours, turned by angle degrees.
void paintBurst(QPainter& p, QPointF centre, qreal radius, int rays, qreal angle,
                const QColor& light, const QColor& dark) {
    QRadialGradient base(centre, radius);
    base.setColorAt(0, light);
    base.setColorAt(1, dark);
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawEllipse(centre, radius, radius);
    // The rays are a lighter, half-transparent tint, so the base disc's gradient shows through
    // them.
    QColor ray = light.lighter(115);
    ray.setAlpha(150);
    // b works out to 180 / rays degrees, so each wedge spans one full ray slot; painting every
    // other slot leaves the slots between as the bare base. With 16 rays, 8 wedges of 22.5 degrees
    // are drawn.
    const qreal half = 180.0 / rays / 2;
    for (int i = 0; i < rays; i += 2) {
        // An angle of -90 centres the first wedge straight up, since y runs downwards.
        const qreal a = qDegreesToRadians(angle + i * 360.0 / rays);
        const qreal b = qDegreesToRadians(half * 2);
        QPainterPath wedge;
        wedge.moveTo(centre);
        wedge.lineTo(centre + QPointF(std::cos(a - b), std::sin(a - b)) * radius);
        wedge.lineTo(centre + QPointF(std::cos(a + b), std::sin(a + b)) * radius);
        wedge.closeSubpath();
        p.fillPath(wedge, ray);
    }
}

// A banner with folded ends across the bottom of the emblem.
void paintRibbon(QPainter& p, const QRectF& r, const QColor& light, const QColor& dark,
                 const QString& text) {
    // The tails reach out 55% of the band's height and sit 30% of its height lower than the band.
    const qreal tail = r.height() * 0.55;
    const qreal drop = r.height() * 0.3;
    QPen pen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // the two tails behind the band
    for (int side = -1; side <= 1; side += 2) {
        const qreal x = side < 0 ? r.left() : r.right();
        QPolygonF t;
        t << QPointF(x - side * tail * 0.3, r.top() + drop)
          << QPointF(x + side * tail, r.top() + drop)
          << QPointF(x + side * tail * 0.6, r.center().y() + drop)
          << QPointF(x + side * tail, r.bottom() + drop)
          << QPointF(x - side * tail * 0.3, r.bottom() + drop);
        p.setBrush(dark.darker(130));
        p.drawPolygon(t);
    }
    QPainterPath band;
    band.moveTo(r.topLeft());
    // Top and bottom edges both bow upwards by the same control offset, so the band keeps an even
    // thickness along its curve.
    band.quadTo(QPointF(r.center().x(), r.top() - r.height() * 0.35), r.topRight());
    band.lineTo(r.bottomRight());
    band.quadTo(QPointF(r.center().x(), r.bottom() - r.height() * 0.35), r.bottomLeft());
    band.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.drawPath(band);
    // The text is set a little above the band's middle, at 78% of its height, with 4 units of
    // margin at each end.
    paintLettering(p, text, QPointF(r.center().x(), r.center().y() - r.height() * 0.1),
                   r.height() * 0.78, r.width() - 8, Qt::white, QColor(0xe3, 0xf2, 0xfd), kInk,
                   1.3);
}

} // namespace

void smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

void paintCell(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(1, QColor(0xf0, 0xf5, 0xfa));
    p.fillRect(r, g);
}

// The plain cell is painted once into an image that is never freed; each call works on its own
// copy, and the layer is drawn over it with the default composition, so transparent parts of the
// layer show the cell.
QImage onCell(const QImage& layer) {
    static const QImage* const cell = [] {
        // RGB32 has no alpha, so every result of onCell is opaque.
        auto* img = new QImage(kCell, kCell, QImage::Format_RGB32);
        QPainter p(img);
        paintCell(p, QRectF(img->rect()));
        return img;
    }();
    QImage img = cell->copy();
    QPainter p(&img);
    p.drawImage(0, 0, layer);
    return img;
}

QColor blankGreen() {
    return QColor(0x4c, 0xbb, 0x4f);
}

QFont letterFont(qreal pixelSize) {
    QFont f(QStringLiteral("Comic Neue"));
    f.setBold(true);
    // Rounding can give 0 for sizes under 0.5, and a pixel size must be at least 1.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QPainterPath textPath(const QString& text, qreal pixelSize) {
    QFont f = letterFont(100);
    QPainterPath path;
    // The text's baseline is at y 0, so capitals lie at negative y; paintLettering's capMiddle
    // relies on this.
    path.addText(0, 0, f, text);
    // outlines are taken at a fixed size and scaled, so fractional sizes stay exact
    return QTransform::fromScale(pixelSize / 100, pixelSize / 100).map(path);
}

QLinearGradient lightGradient(const QRectF& r, const QColor& light, const QColor& dark) {
    // The gradient runs from the top-left corner to a point 35% across the bottom, so its bands
    // slant slightly.
    QLinearGradient g(r.topLeft(), QPointF(r.left() + r.width() * 0.35, r.bottom()));
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    return g;
}

void paintOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& outline,
                   qreal outlineWidth, bool gloss) {
    p.save();
    // The pen is twice outlineWidth because the fill that follows covers the inner half of the
    // stroke, leaving exactly outlineWidth outside the path.
    if (outlineWidth > 0)
        p.strokePath(path,
                     QPen(outline, 2 * outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, fill);
    if (gloss) {
        const QRectF box = path.boundingRect();
        // The clip keeps the sheen inside the path, and IntersectClip keeps any clip already set;
        // restore() removes it again.
        p.setClipPath(path, Qt::IntersectClip);
        QLinearGradient sheen(box.topLeft(), QPointF(box.left(), box.top() + box.height() * 0.5));
        sheen.setColorAt(0, QColor(255, 255, 255, 170));
        sheen.setColorAt(1, QColor(255, 255, 255, 25));
        QPainterPath cap;
        // An ellipse centred on the top edge, slightly left of centre, lights about the upper half
        // of the shape.
        cap.addEllipse(QPointF(box.center().x() - box.width() * 0.1, box.top()), box.width() * 0.85,
                       box.height() * 0.48);
        p.fillPath(cap, sheen);
    }
    p.restore();
}

void paintLettering(QPainter& p, const QString& text, QPointF centre, qreal pixelSize,
                    qreal maxWidth, const QColor& light, const QColor& dark, const QColor& outline,
                    qreal outlineWidth) {
    QPainterPath path = textPath(text, pixelSize);
    QRectF box = path.boundingRect();
    const qreal room = maxWidth - 2 * outlineWidth;
    // Text is only ever shrunk, never enlarged. Example: the wild's "X2" with maxWidth 74 and
    // outline 2.6 has 68.8 of room; a path 100 wide gives a shrink of 0.688.
    const qreal shrink = box.width() > room ? room / box.width() : 1.0;
    // centre on the cap height so lines with and without descenders align
    const qreal capMiddle = -pixelSize * 0.36;
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(shrink, shrink);
    // Horizontally the path's box centre, vertically the point 0.36 of the size above the
    // baseline, lands on centre.
    t.translate(-box.center().x(), -capMiddle);
    path = t.map(path);
    // The box is taken again after the transform so the gradient spans the text as drawn.
    box = path.boundingRect();
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    paintOutlined(p, path, g, outline, outlineWidth, false);
}

QImage shadowOf(const QImage& layer, int blur, qreal opacity) {
    const QImage src = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width();
    const int h = src.height();
    std::vector<int> a(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[std::size_t(y * w + x)] = qAlpha(line[x]);
    }
    // A row pass then a column pass give a two-dimensional box blur of the alpha.
    boxBlur(a, w, h, blur, true);
    boxBlur(a, w, h, blur, false);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    // Opacity becomes a fixed-point factor out of 256: 0.38 gives 97, so full alpha 255 becomes
    // 255 * 97 >> 8 = 96.
    const int strength = std::clamp(int(opacity * 256), 0, 256);
    constexpr int red = 0x10, green = 0x24, blue = 0x1c; // a deep green-black
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int* from = a.data() + std::size_t(y * w);
        for (int x = 0; x < w; ++x) {
            const int alpha = (from[x] * strength) >> 8;
            // The colour channels are multiplied by alpha because the format is premultiplied;
            // this keeps each channel no larger than alpha.
            line[x] = qRgba((red * alpha) >> 8, (green * alpha) >> 8, (blue * alpha) >> 8, alpha);
        }
    }
    return out;
}

QImage shadowedLayer(int size, const std::function<void(QPainter&)>& paint) {
    QImage art(size, size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        // The painter lives in its own scope so painting has ended before shadowOf reads the
        // image.
        QPainter p(&art);
        smooth(p);
        p.scale(size / 100.0, size / 100.0);
        paint(p);
    }
    const qreal unit = size / 100.0;
    // The blur radius is 2.6 design units, at least 1 pixel: size 100 gives 3 and size 200 gives
    // qRound(5.2) = 5.
    const QImage shadow = shadowOf(art, std::max(1, qRound(2.6 * unit)), 0.38);
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // The shadow is offset down and right and drawn first, so the picture covers it.
    p.drawImage(QPointF(2.4 * unit, 2.8 * unit), shadow);
    p.drawImage(0, 0, art);
    return out;
}

EmblemColours wildColours(int step) {
    const QColor gold1(0xff, 0xe8, 0x82), gold2(0xf2, 0x9a, 0x00);
    const QColor red1(0xff, 0x8a, 0x7a), red2(0xc6, 0x28, 0x28);
    const QColor blue1(0x7c, 0xc8, 0xff), blue2(0x15, 0x58, 0xc0);
    const QColor green1(0xb8, 0xf0, 0x6e), green2(0x2e, 0x8b, 0x32);
    const QColor pink1(0xff, 0x9c, 0xd0), pink2(0xd0, 0x1a, 0x78);
    const QColor purple1(0xd6, 0x9c, 0xf0), purple2(0x6a, 0x1b, 0x9a);
    // Only the low two bits count, so the palettes repeat every four steps: step 4 looks the same
    // as step 0.
    switch (step & 3) {
    case 0:
        return {gold1, gold2, red1, red2, blue1, blue2};
    case 1:
        return {pink1, pink2, blue1, blue2, gold1, gold2};
    case 2:
        return {blue1, blue2, gold1, gold2, green1, green2};
    default:
        return {green1, green2, purple1, purple2, red1, red2};
    }
}

void paintGolfBall(QPainter& p, QPointF c, qreal r, qreal outline) {
    p.save();
    // The highlight sits up and to the left of the centre, so the ball appears lit from the top
    // left.
    QRadialGradient g(c - QPointF(r * 0.38, r * 0.42), r * 1.45);
    g.setColorAt(0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(0.45, QColor(0xf4, 0xf6, 0xf9));
    g.setColorAt(0.8, QColor(0xcf, 0xd7, 0xe0));
    g.setColorAt(1, QColor(0xa9, 0xb4, 0xc1));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    // Below radius 12 only the shaded disc and outline are drawn; the wild (31), award (23) and
    // icon (13.6) balls all get dimples.
    if (r >= 12) {
        // dimples on a sphere: points spread evenly over the visible half,
        // flattened towards the rim and shaded more on the side away from
        // the light (separate small ellipses are far cheaper to rasterise
        // than one path holding them all)
        const int n = 150;
        const qreal golden = M_PI * (3 - std::sqrt(5.0));
        const qreal dimple = r * 0.085;
        for (int i = 0; i < n; ++i) {
            // z falls from near 1 by 1/150 per point; the loop stops at i = 138, once z is under
            // 0.08, so at most 138 dimples are drawn.
            const qreal z = 1 - (i + 0.5) / n; // 1 at the front, 0 at the rim
            if (z < 0.08)
                break;
            const qreal ring = std::sqrt(1 - z * z);
            const qreal a = golden * i;
            const qreal ux = std::cos(a);
            const qreal uy = std::sin(a);
            // (ux + uy) * ring measures how far the dimple lies towards the lower right; away runs
            // from 0 to 1 and sets alpha from 26 to 72, darker away from the highlight.
            const qreal away = 0.5 + 0.25 * std::sqrt(2.0) * (ux + uy) * ring;
            p.setBrush(QColor(0x5c, 0x6b, 0x7c, int(26 + 46 * away)));
            // The radial radius is scaled by z to foreshorten dimples near the rim: a dimple due
            // right at z = 0.5 is half as wide as it is tall. The formula is exact only on the
            // axes because the ellipse is not turned.
            p.drawEllipse(c + QPointF(ux, uy) * (ring * r),
                          dimple * std::sqrt(z * z * ux * ux + uy * uy),
                          dimple * std::sqrt(z * z * uy * uy + ux * ux));
        }
    }
    // the outline last, over the dimples at the rim
    p.setPen(QPen(kInk, outline));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.restore();
}

void paintWild(QPainter& p, const EmblemColours& c) {
    p.save();
    // Later parts cover earlier ones: burst, its rim, the ball, "X2", then the ribbon on top.
    paintBurst(p, QPointF(50, 46), 44, 16, -90, c.burstLight, c.burstDark);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 2));
    p.drawEllipse(QPointF(50, 46), 44, 44);
    paintGolfBall(p, QPointF(50, 45), 31, 2);
    paintLettering(p, QStringLiteral("X2"), QPointF(50, 44), 50, 74, c.letterLight, c.letterDark,
                   kInk, 2.6);
    paintRibbon(p, QRectF(20, 74, 60, 15), c.ribbonLight, c.ribbonDark, QStringLiteral("WILD"));
    p.restore();
}

void paintAward(QPainter& p, int step) {
    // growth to full size over the first six steps, a pulse, then rest
    static constexpr std::array<qreal, kAwardFrames> grow{0.42, 0.56, 0.7,  0.82,
                                                          0.92, 1.0,  1.05, 1.0};
    static constexpr std::array<qreal, kAwardFrames> glow{0.6,  0.68, 0.76, 0.84,
                                                          0.92, 1.0,  1.04, 1.0};
    // Out-of-range steps show the nearest end frame.
    const int i = std::clamp(step, 1, kAwardFrames) - 1;
    p.save();
    const QColor pinkLight(0xff, 0xb3, 0xdb), pinkDark(0xe0, 0x1f, 0x83);
    // The burst grows with glow and turns 10 degrees a step.
    paintBurst(p, QPointF(50, 50), 46 * glow[std::size_t(i)], 18, -90 + 10.0 * i,
               QColor(0xff, 0xf1, 0xa8), QColor(0xff, 0xa7, 0xd1));
    paintGolfBall(p, QPointF(50, 50), 23, 1.8);
    paintLettering(p, QStringLiteral("X2"), QPointF(50, 50), 24, 40, QColor(0xff, 0x8a, 0x7a),
                   QColor(0xc6, 0x28, 0x28), kInk, 1.5);
    // The scale about (50, 50) is set after the burst, ball and "X2" are drawn, so only the two
    // words grow. At step 1, s = 0.42 moves the top word's centre from y 24 to 50 + (24 - 50) *
    // 0.42 = 39.1.
    const qreal s = grow[std::size_t(i)];
    p.translate(50, 50);
    p.scale(s, s);
    p.translate(-50, -50);
    paintLettering(p, QStringLiteral("FREESPINS"), QPointF(50, 24), 21, 90, pinkLight, pinkDark,
                   kInk, 2.2);
    paintLettering(p, QStringLiteral("AWARDED"), QPointF(50, 78), 21, 90, pinkLight, pinkDark, kInk,
                   2.2);
    // Restoring first keeps the sparkles out of the words' scale.
    p.restore();
    // sparkles that twinkle from step to step
    static constexpr std::array<QPointF, 4> spots{QPointF(13, 46), QPointF(87, 54), QPointF(80, 9),
                                                  QPointF(19, 92)};
    for (std::size_t k = 0; k < spots.size(); ++k) {
        // Each spot's phase is offset by its index; it is shown only above -0.2, with radius 3 + 4
        // * phase between 2.2 and 7. At step 1 the spots get radii 3, 5.1, hidden and 7.
        const qreal phase = std::sin((i + 2.0 * double(k)) * 1.3);
        if (phase > -0.2)
            paintSparkle(p, spots[k], 3 + 4 * phase, QColor(0xff, 0xc1, 0x07, 235));
    }
}

void paintEmblemIcon(QPainter& p) {
    p.save();
    smooth(p);
    // The icon is painted unscaled for emblemImage's 30 x 30 image: radius 13.6 leaves a 1.4
    // margin, and half the 1.3 outline still fits inside it.
    paintGolfBall(p, QPointF(15, 15), 13.6, 1.3);
    paintLettering(p, QStringLiteral("X2"), QPointF(15, 15.2), 13, 22, QColor(0xff, 0x8a, 0x7a),
                   QColor(0xc6, 0x28, 0x28), kInk, 0.9);
    p.restore();
}

QImage symbolLayer(int symbol, int size) {
    switch (symbol) {
    case 1:
    case 2:
    case 3:
    case 6:
        return shadowedLayer(size, [symbol](QPainter& p) { paintLetter(p, letterStyle(symbol)); });
    case 11:
        // The wild's still picture uses palette 0, the same palette that wildColours(0) gives.
        return shadowedLayer(size, [](QPainter& p) { paintWild(p, wildColours(0)); });
    case 12:
        // The scatter's backdrop is already shadowed, and the golfer is painted over it as frame 1
        // without a shadow of its own.
        return scatterLayer(scatterBackdrop(size), 1);
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        return shadowedLayer(size, [symbol](QPainter& p) { renderSvg(symbol, p); });
    // Numbers outside 1..12 give a null image.
    default:
        return QImage();
    }
}

} // namespace brev::art::reel
