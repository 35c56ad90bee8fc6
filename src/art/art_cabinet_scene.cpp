// The seaside golf course scenery painted behind the main window's reels and
// on the gamble panel.

#include "art/art_cabinet_scene.h"

#include "art/art_cabinet_paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>
#include <array>
#include <cmath>
#include <random>

namespace brev::cabart {

namespace {

// The sky, written straight into the image's pixels: blue deepening towards
// the top, and the sun's glow from beyond the top left corner.
void paintSky(QImage& image, const QRect& area, int horizon) {
    const QRect sky = QRect(area.left(), area.top(), area.width(), horizon - area.top() + 1)
                          .intersected(image.rect());
    const QColor stops[] = {QColor(0x9C, 0xD0, 0xF7), QColor(0xBB, 0xDE, 0xFB),
                            QColor(0xE6, 0xF3, 0xFD)};
    const float sunX = float(area.left() + area.width() * 0.06);
    const float sunY = float(area.top() - area.height() * 0.02);
    const float reach = float(area.width() * 0.42);
    for (int y = sky.top(); y <= sky.bottom(); ++y) {
        // two stretches: top to 45 %, 45 % to the horizon
        const float t = sky.height() > 1 ? float(y - sky.top()) / float(sky.height() - 1) : 0;
        const QColor& a = t < 0.45f ? stops[0] : stops[1];
        const QColor& b = t < 0.45f ? stops[1] : stops[2];
        const float u = t < 0.45f ? t / 0.45f : (t - 0.45f) / 0.55f;
        const float r = float(a.red()) + float(b.red() - a.red()) * u;
        const float g = float(a.green()) + float(b.green() - a.green()) * u;
        const float bl = float(a.blue()) + float(b.blue() - a.blue()) * u;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + sky.left(), line + sky.right() + 1,
                  qRgb(qRound(r), qRound(g), qRound(bl)));
        // the sun's glow, strong near the sun and gone at `reach`: only the
        // stretch of the row within reach is touched
        const float dy = (float(y) + 0.5f - sunY) / reach;
        if (dy >= 1)
            continue;
        const float half = reach * std::sqrt(1 - dy * dy);
        const int from = std::max(sky.left(), int(sunX - half));
        const int to = std::min(sky.right(), int(sunX + half));
        for (int x = from; x <= to; ++x) {
            const float dx = (float(x) + 0.5f - sunX) / reach;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float glow = d >= 1 ? 0 : (d < 0.5f ? 0.78f - 0.98f * d : 0.55f * (1 - d));
            line[x] = qRgb(int(r + (255 - r) * glow + 0.5f), int(g + (250 - g) * glow + 0.5f),
                           int(bl + (218 - bl) * glow + 0.5f));
        }
    }
}

void paintHills(QPainter& p, const QRectF& area, qreal horizon, qreal right) {
    if (right <= area.left())
        return;
    const qreal h = (horizon - area.top()) * 0.16;
    QPainterPath hills;
    hills.moveTo(area.left(), horizon + 1);
    hills.lineTo(area.left(), horizon - h * 0.8);
    const qreal w = right - area.left();
    hills.cubicTo(area.left() + w * 0.2, horizon - h * 1.3, area.left() + w * 0.35,
                  horizon - h * 0.5, area.left() + w * 0.5, horizon - h * 0.8);
    hills.cubicTo(area.left() + w * 0.7, horizon - h * 1.1, area.left() + w * 0.85,
                  horizon - h * 0.1, right, horizon + 1);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x84, 0xB2, 0xA0));
    p.drawPath(hills);
}

void paintSea(QPainter& p, const QRectF& area, qreal horizon, qreal shore) {
    const QRectF sea(area.left(), horizon, area.width(), shore - horizon + 2);
    QLinearGradient water(sea.topLeft(), sea.bottomLeft());
    water.setColorAt(0, QColor(0x15, 0x65, 0xC0));
    water.setColorAt(0.35, QColor(0x1E, 0x88, 0xE5));
    water.setColorAt(0.8, QColor(0x4F, 0xB3, 0xF0));
    water.setColorAt(1, QColor(0x80, 0xDE, 0xEA));
    p.fillRect(sea, water);
    // sparkles on the water, sparser and shorter towards the horizon
    std::mt19937 random(41);
    std::uniform_real_distribution<qreal> across(area.left(), area.right());
    std::uniform_real_distribution<qreal> down(0.05, 0.95);
    const int count = int(area.width() * (shore - horizon) / 260);
    QPainterPath glints;
    for (int i = 0; i < count; ++i) {
        const qreal t = down(random);
        const qreal y = std::floor(horizon + t * (shore - horizon)) + 0.5;
        const qreal x = across(random);
        glints.moveTo(x, y);
        glints.lineTo(x + 2 + 7 * t, y);
    }
    p.setPen(hairline(QColor(255, 255, 255, 160)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glints);
}

// The rocky point on the right: a headland of stacked boulders with a grassy
// top, from `pointLeft` to the right edge, standing in the sea.
void paintPoint(QPainter& p, const QRectF& area, const SceneLayout& s) {
    if (s.pointLeft < 0)
        return;
    const qreal top = s.horizon - (s.shore - s.horizon) * 0.3;
    const qreal w = area.right() - s.pointLeft;
    const qreal h = s.shore - top;
    // the ridge from the water's edge up to the grassy top, in shares of w, h
    static constexpr std::array<std::array<qreal, 2>, 9> ridge = {{
        {0.0, 1.0},
        {0.06, 0.62},
        {0.14, 0.5},
        {0.2, 0.22},
        {0.32, 0.08},
        {0.48, 0.02},
        {0.66, 0.06},
        {0.84, 0.0},
        {1.02, 0.04},
    }};
    auto at = [&](std::size_t i) {
        return QPointF(s.pointLeft + ridge[i][0] * w, top + ridge[i][1] * h);
    };
    QPainterPath cliff;
    cliff.moveTo(at(0));
    for (std::size_t i = 1; i < ridge.size(); ++i) {
        const QPointF from = at(i - 1);
        const QPointF to = at(i);
        // each step bulges outwards like a boulder
        cliff.quadTo(QPointF(from.x() + (to.x() - from.x()) * 0.1, to.y() - 3), to);
    }
    cliff.lineTo(area.right() + 2, s.shore + 2);
    cliff.closeSubpath();
    p.setPen(hairline(QColor(0x3E, 0x32, 0x2C)));
    p.setBrush(QColor(0xA8, 0x96, 0x8A));
    p.drawPath(cliff);
    // boulders piled on its face
    static constexpr std::array<std::array<qreal, 4>, 7> boulders = {{
        {0.06, 0.62, 0.3, 0.4},
        {0.32, 0.66, 0.34, 0.36},
        {0.64, 0.6, 0.38, 0.42},
        {0.2, 0.34, 0.3, 0.34},
        {0.46, 0.3, 0.3, 0.38},
        {0.74, 0.26, 0.3, 0.36},
        {0.34, 0.1, 0.26, 0.28},
    }};
    for (std::size_t i = 0; i < boulders.size(); ++i) {
        const auto& b = boulders[i];
        paintRock(p, QRectF(s.pointLeft + b[0] * w, top + b[1] * h, b[2] * w, b[3] * h),
                  unsigned(31 + i));
    }
    // the grassy top along the ridge
    QPainterPath cap;
    cap.moveTo(at(3));
    for (std::size_t i = 4; i < ridge.size(); ++i)
        cap.lineTo(at(i) + QPointF(0, -1.5));
    for (std::size_t i = ridge.size() - 1; i >= 3; --i)
        cap.lineTo(at(i) + QPointF(0, 4 + 2 * std::sin(qreal(i))));
    cap.closeSubpath();
    QLinearGradient green(0, top - 2, 0, top + 8);
    green.setColorAt(0, QColor(0x8B, 0xC3, 0x4A));
    green.setColorAt(1, QColor(0x38, 0x8E, 0x3C));
    p.setPen(hairline(QColor(0x1B, 0x5E, 0x20)));
    p.setBrush(green);
    p.drawPath(cap);
}

void paintShore(QPainter& p, const QRectF& area, const SceneLayout& s) {
    // foam where the sea meets the rocks: two white hairlines a dash
    QPainterPath foam;
    for (qreal x = area.left() + 4; x < area.right(); x += 19)
        for (qreal y : {s.shore - 3.5, s.shore - 2.5}) {
            foam.moveTo(x, y);
            foam.lineTo(x + 10, y);
        }
    p.setPen(hairline(Qt::white));
    p.setBrush(Qt::NoBrush);
    p.drawPath(foam);
    // sand
    const QRectF sand(area.left(), s.shore, area.width(), s.lawn - s.shore);
    QLinearGradient beach(sand.topLeft(), sand.bottomLeft());
    beach.setColorAt(0, QColor(0xF8, 0xEA, 0xB8));
    beach.setColorAt(1, QColor(0xE6, 0xCC, 0x85));
    p.fillRect(sand, beach);
    // a row of rocks along the waterline
    std::mt19937 random(7);
    std::uniform_real_distribution<qreal> size(0.6, 1.0);
    const qreal rock = (s.lawn - s.shore) * 1.1 + 6;
    for (qreal x = area.left() - 6; x < area.right();) {
        const qreal w = rock * (1.2 + size(random));
        const qreal h = rock * size(random);
        paintRock(p, QRectF(x, s.shore + 3 - h * 0.75, w, h), unsigned(x * 13 + 5));
        x += w * (0.8 + 0.9 * size(random));
    }
}

// A low round shrub of three puffs standing at `foot`.
void paintShrub(QPainter& p, const QPointF& foot, qreal r) {
    auto bush = [&](qreal grow) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(foot + QPointF(-r * 0.9, -r * 0.7), r * 0.8 + grow, r * 0.75 + grow);
        path.addEllipse(foot + QPointF(r * 0.9, -r * 0.7), r * 0.8 + grow, r * 0.75 + grow);
        path.addEllipse(foot + QPointF(0, -r * 1.1), r + grow, r + grow);
        path.addRect(QRectF(foot.x() - r * 1.4 - grow, foot.y() - r * 0.8 - grow,
                            r * 2.8 + 2 * grow, r * 0.8 + grow));
        return path;
    };
    // the grown shape in the outline colour shows round the leaves
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1B, 0x4D, 0x20));
    p.drawPath(bush(1));
    p.setBrush(QColor(0x43, 0xA0, 0x47));
    p.drawPath(bush(0));
    // the lit top of the middle puff
    p.setBrush(QColor(0x7C, 0xC5, 0x6E));
    p.drawEllipse(foot + QPointF(-r * 0.25, -r * 1.45), r * 0.55, r * 0.45);
}

// The lawn's edge: the darker rough along its top and a few shrubs (the
// grass itself is written before any painting).
void paintLawnEdge(QPainter& p, const QRectF& area, const SceneLayout& s) {
    // the rough along the top edge, with bushes
    const qreal rough = std::max(6.0, (area.bottom() - s.lawn) * 0.05);
    QLinearGradient edge(0, s.lawn, 0, s.lawn + rough * 2);
    edge.setColorAt(0, QColor(0x2E, 0x7D, 0x32));
    edge.setColorAt(1, QColor(0x2E, 0x7D, 0x32, 0));
    p.fillRect(QRectF(area.left(), s.lawn, area.width(), rough * 2), edge);
    std::mt19937 random(3);
    std::uniform_real_distribution<qreal> size(0.7, 1.3);
    for (qreal x = area.left() + 14; x < area.right(); x += 90 * size(random))
        paintShrub(p, QPointF(x, s.lawn + 2), rough * 0.8 * size(random));
}

void paintGreenAndFlag(QPainter& p, const QRectF& area, const SceneLayout& s) {
    if (!s.puttingGreen)
        return;
    const QPointF hole(area.left() + area.width() * 0.52, s.lawn + (area.bottom() - s.lawn) * 0.2);
    const qreal rx = area.width() * 0.13;
    const qreal ry = rx * 0.28;
    p.setPen(hairline(QColor(0x55, 0x8B, 0x2F)));
    p.setBrush(QColor(0x8B, 0xC3, 0x4A));
    p.drawEllipse(hole, rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA5, 0xD1, 0x6E));
    p.drawEllipse(hole - QPointF(rx * 0.15, ry * 0.15), rx * 0.75, ry * 0.65);
    // bunker beside the green
    const QPointF bunker = hole + QPointF(rx * 1.25, ry * 1.7);
    p.setPen(hairline(QColor(0xA8, 0x8A, 0x4A)));
    p.setBrush(QColor(0xE8, 0xCF, 0x88));
    p.drawEllipse(bunker, rx * 0.45, ry * 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF8, 0xEC, 0xC0));
    p.drawEllipse(bunker - QPointF(rx * 0.06, ry * 0.12), rx * 0.33, ry * 0.45);
    // hole, pole and flag
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1A, 0x1A, 0x1A));
    p.drawEllipse(hole, 3, 1.3);
    const qreal pole = ry * 3.2;
    p.setPen(QPen(QColor(0xF5, 0xF5, 0xF5), 1.6));
    p.drawLine(hole, hole - QPointF(0, pole));
    QPolygonF flag;
    flag << hole - QPointF(0, pole) << hole - QPointF(-pole * 0.45, pole * 0.82)
         << hole - QPointF(0, pole * 0.64);
    p.setPen(hairline(QColor(0x8B, 0x0F, 0x0F)));
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawPolygon(flag);
}

} // namespace

void paintSeaside(QImage& image, const QRect& area, const SceneLayout& scene) {
    const int lawnTop = int(scene.lawn);
    paintGrass(image, QRect(area.left(), lawnTop, area.width(), area.bottom() - lawnTop + 1),
               QColor(0x8B, 0xC3, 0x4A), QColor(0x3F, 0xA3, 0x4D), 0x1a2b, int(scene.stripeWidth));
    paintSky(image, area, int(scene.horizon));
    QPainter p;
    beginPainter(p, image);
    p.setClipRect(area);
    const QRectF r(area);
    for (const QPointF& c : scene.clouds)
        paintCloud(p, c, scene.cloudScale);
    paintHills(p, r, scene.horizon, scene.hillsRight);
    paintSea(p, r, scene.horizon, scene.shore);
    paintPoint(p, r, scene);
    paintShore(p, r, scene);
    paintLawnEdge(p, r, scene);
    for (const PalmSpot& palm : scene.palms)
        paintPalm(p, palm.foot, palm.height, palm.lean, palm.seed);
    paintGreenAndFlag(p, r, scene);
    p.end();
}

} // namespace brev::cabart
