#pragma once
// The seaside golf course scenery behind the reels and the gamble panel: sky
// with clouds, the sea, a rocky shore and point with palm trees, and the lawn.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <vector>

namespace brev::cabart {

struct PalmSpot {
    QPointF foot;
    qreal height = 100;
    qreal lean = 0; // sideways reach of the crown, as a share of the height
    unsigned seed = 1;
};

// Places and heights are in the image's own pixels.
struct SceneLayout {
    qreal horizon = 100;      // where sky meets sea
    qreal shore = 150;        // where the sea meets the rocks and sand
    qreal lawn = 170;         // where the lawn begins
    qreal pointLeft = -1;     // left edge of the rocky point on the right; < 0 for none
    qreal hillsRight = 200;   // right edge of the far hills on the left horizon
    qreal stripeWidth = 46;   // width of the mowing stripes
    bool puttingGreen = true; // a green with its flag, and a bunker
    std::vector<PalmSpot> palms;
    std::vector<QPointF> clouds;
    qreal cloudScale = 1;
};

// Paints the scenery into `area` of an opaque 32-bit image; no painter may
// be active on the image meanwhile (the lawn is written straight into its
// pixels).
void paintSeaside(QImage& image, const QRect& area, const SceneLayout& scene);

} // namespace brev::cabart
