#pragma once
// How each of the 20 paylines is drawn by the winning-line display: its
// colour, its five cells (reels 1..5) and its six segments in window twips.

#include <QColor>
#include <array>

namespace brev {

struct Segment {
    int x1, y1, x2, y2;
};

struct PaylineDrawing {
    int red, green, blue;
    std::array<int, 5> cells;
    std::array<Segment, 6> segments;
    QColor colour() const { return QColor(red, green, blue); }
};

// line 1..20
const PaylineDrawing& paylineDrawing(int line);

} // namespace brev
