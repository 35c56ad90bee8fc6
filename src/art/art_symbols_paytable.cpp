// The pay-table window's picture: title, the wild's rules beside the emblem,
// ten framed symbol boxes with their line pays and the scatter's pays.

#include "art/art.h"

#include "art/art_reelpaint.h"
#include "spin/rules.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>

namespace brev::art {

namespace {

using namespace reel;

// The canvas is 500 by 378 pixels, the size art.h gives for the pay table; the lawn gradient in
// paintBackground spans the same height.
constexpr int kWidth = 500;
constexpr int kHeight = 378;
const QColor kNavy(0x1a, 0x23, 0x7e);

// Where each paying symbol's box stands: row 0..2, column 0..3.
struct BoxPlace {
    rules::Symbol symbol;
    int row, column;
};
// These ten boxes fill rows 0 and 1 and the first two columns of row 2. paintScatterBox takes
// columns 2 and 3 of row 2 as one double box, so no box is placed twice.
constexpr std::array<BoxPlace, 10> kBoxes{{
    {rules::Driver, 0, 0},
    {rules::Trolley, 0, 1},
    {rules::Glove, 0, 2},
    {rules::Bag, 0, 3},
    {rules::Cart, 1, 0},
    {rules::Shoe, 1, 1},
    {rules::King, 1, 2},
    {rules::Queen, 1, 3},
    {rules::Jack, 2, 0},
    {rules::Nine, 2, 1},
}};

// With these values, column 3 starts at 9 + 3 × 122 = 375 and ends at 491. Row 2 starts at 84 + 2
// × 97 = 278 and ends at 372, inside the 378-pixel height.
constexpr qreal kLeft = 9, kTop = 84, kBoxW = 116, kBoxH = 94, kGapX = 6, kGapY = 3;
// This is the height of the purple heading band. Every box's body, with its art and pays, starts
// this far below the box's top.
constexpr qreal kHeader = 18;

// A box spanning several columns also covers the gaps between them. With span 2 the width is 2 ×
// 116 + 6 = 238, so the scatter box at column 2 runs from 253 to 491 and ends where column 3 does.
QRectF boxRect(int row, int column, int span = 1) {
    return QRectF(kLeft + column * (kBoxW + kGapX), kTop + row * (kBoxH + kGapY),
                  span * kBoxW + (span - 1) * kGapX, kBoxH);
}

// A white panel with a purple heading band.
void paintBox(QPainter& p, const QRectF& r, const QString& heading) {
    // The clip, pens and brush set below are all undone by restore, so the next box starts from
    // the caller's painter state.
    p.save();
    QPainterPath body;
    body.addRoundedRect(r, 7, 7);
    // soft shadow offset to the bottom right
    p.fillPath(body.translated(2, 2.5), QColor(0x0b, 0x30, 0x12, 90));
    QLinearGradient paper(r.topLeft(), r.bottomLeft());
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xee, 0xf4, 0xf8));
    p.fillPath(body, paper);
    // The band is filled as a square rectangle but clipped to the rounded body, so its top corners
    // follow the panel's rounding.
    p.setClipPath(body);
    QLinearGradient band(r.topLeft(), QPointF(r.left(), r.top() + kHeader));
    band.setColorAt(0, QColor(0x9c, 0x4d, 0xcc));
    band.setColorAt(1, kPurple);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), kHeader), band);
    // Clipping is turned off before the outline is stroked; otherwise the clip path would cut away
    // the outer half of the 2-pixel edge.
    p.setClipping(false);
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(r.left(), r.top() + kHeader), QPointF(r.right(), r.top() + kHeader));
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    paintLettering(p, heading, QPointF(r.center().x(), r.top() + kHeader / 2), 13.5, r.width() - 10,
                   Qt::white, QColor(0xf3, 0xe5, 0xf5), kInk, 1.2);
    p.restore();
}

// Lines of pays, left-aligned in one column and centred as a block in r.
void paintPays(QPainter& p, const QRectF& r, const QStringList& lines, qreal pixelSize) {
    // The block is centred by its widest line while each line starts at the same x. If the widest
    // line is wider than r, x clamps to r's left edge.
    QFont f = letterFont(pixelSize);
    const QFontMetricsF m(f);
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, m.horizontalAdvance(line));
    const qreal step = m.height() * 1.02;
    const qreal blockH = step * qreal(lines.size());
    // y is the first baseline: the block's centred top plus the ascent. Each later line moves down
    // by 1.02 times the font height.
    qreal y = r.top() + (r.height() - blockH) / 2 + m.ascent();
    const qreal x = r.left() + std::max(0.0, (r.width() - widest) / 2);
    p.setFont(f);
    for (const QString& line : lines) {
        // the count in purple, the pay in navy
        const int eq = int(line.indexOf(QLatin1Char('=')));
        const QString count = line.left(eq);
        p.setPen(kPurple);
        p.drawText(QPointF(x, y), count);
        p.setPen(kNavy);
        // The navy part starts at the advance width of the purple part, so the two pieces join
        // into one line.
        p.drawText(QPointF(x + m.horizontalAdvance(count), y), line.mid(eq));
        y += step;
    }
}

// Runs of 2 to 5 are tried, and only runs with a positive pay get a line. A symbol that pays from
// three of a kind gets three lines, and a symbol with no pays gets an empty list.
QStringList paysOf(rules::Symbol s) {
    QStringList lines;
    for (int run = 2; run <= 5; ++run)
        if (const int pay = rules::linePay(s, run); pay > 0)
            lines << QStringLiteral("%1 = %2").arg(run).arg(pay);
    return lines;
}

void paintBackground(QPainter& p) {
    QLinearGradient lawn(0, 0, 0, kHeight);
    lawn.setColorAt(0, QColor(0x4c, 0xb0, 0x50));
    lawn.setColorAt(1, QColor(0x2e, 0x7d, 0x32));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), lawn);
}

void paintHeading(QPainter& p) {
    paintLettering(p, QStringLiteral("PAY TABLE"), QPointF(196, 19), 27, 360,
                   QColor(0xff, 0xf5, 0x9d), QColor(0xff, 0xa0, 0x00), kInk, 2.2);
    const QImage wild = symbolLayer(rules::Wild, 54);
    p.drawImage(QPointF(12, 29), wild);
    const qreal x = 76;
    // paintLettering is placed by its centre. Adding half the measured width makes every line
    // start at x = 76, just right of the 54-pixel wild drawn from x = 12.
    const auto line = [&](const QString& text, qreal y) {
        const qreal w = textPath(text, 15).boundingRect().width();
        paintLettering(p, text, QPointF(x + w / 2, y), 15, 420, Qt::white, QColor(0xe8, 0xf5, 0xe9),
                       kInk, 1.5);
    };
    line(QStringLiteral("WILD substitutes for all symbols except SCATTERS"), 46);
    line(QStringLiteral("3 WILDS on reels 2, 3 and 4 trigger 15 FREE SPINS"), 68);
}

void paintSymbolBox(QPainter& p, const BoxPlace& b) {
    const QRectF r = boxRect(b.row, b.column);
    paintBox(p, r, QStringLiteral("1 X Credit"));
    const qreal art = 54;
    // The body is the box below the band. The 54-pixel art sits at its left, vertically centred,
    // and the pays get the rest: 116 − 54 − 6 = 56 pixels wide.
    const QRectF body(r.left(), r.top() + kHeader, r.width(), r.height() - kHeader);
    p.drawImage(QPointF(body.left() + 2, body.center().y() - art / 2),
                symbolLayer(b.symbol, int(art)));
    paintPays(
        p, QRectF(body.left() + art + 2, body.top() + 2, body.width() - art - 6, body.height() - 4),
        paysOf(b.symbol), 14);
}

void paintScatterBox(QPainter& p) {
    const QRectF r = boxRect(2, 2, 2);
    paintBox(p, r, QStringLiteral("SCATTER"));
    const qreal art = 70;
    const QRectF body(r.left(), r.top() + kHeader, r.width(), r.height() - kHeader);
    p.drawImage(QPointF(body.left() + 8, body.center().y() - art / 2),
                symbolLayer(rules::Scatter, int(art)));
    QStringList lines;
    // Unlike paysOf, this keeps every count from 2 to 5 whatever scatterFactor returns.
    for (int n = 2; n <= 5; ++n)
        lines << QStringLiteral("%1 = %2 X Coins").arg(n).arg(rules::scatterFactor(n));
    paintPays(p, QRectF(body.left() + art + 12, body.top(), body.width() - art - 20, body.height()),
              lines, 14);
}

} // namespace

QPixmap payTable() {
    // The table is painted only on the first call. Every later call returns the same stored pixmap
    // by value.
    static const auto* const table = [] {
        QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        smooth(p);
        // Painting order matters: lawn first, then heading, then symbol boxes, then the scatter
        // box, each drawn over what came before.
        paintBackground(p);
        paintHeading(p);
        for (const BoxPlace& b : kBoxes)
            paintSymbolBox(p, b);
        paintScatterBox(p);
        // The painter is ended before the image is converted, so all painting has finished on the
        // image.
        p.end();
        return new QPixmap(QPixmap::fromImage(img));
    }();
    return *table;
}

} // namespace brev::art
