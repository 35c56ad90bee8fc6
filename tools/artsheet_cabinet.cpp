// Writes the cabinet's pictures as PNG files into a directory, with two
// mock-ups of the main window (reels idle, and the gamble panel open), so
// that the art can be looked at outside the game.
//
//   QT_QPA_PLATFORM=offscreen artsheet_cabinet <directory>

#include "art/art.h"
#include "cabinet/controls.h"
#include "display/paylinedrawing.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>
#include <array>

using namespace brev;

namespace {

// A rectangle of zero width gets a fixed 200 by 40 box at its top-left corner. That lets callers
// pass only a position through twipsRect(x, y, 0, 0).
void label(QPainter& p, const QRect& at, const QString& text, qreal points, QColor colour,
           Qt::Alignment align = Qt::AlignLeft) {
    p.setFont(comicFont(points));
    p.setPen(colour);
    const QRect box = at.width() > 0 ? at : QRect(at.topLeft(), QSize(200, 40));
    p.drawText(box, int(align | Qt::AlignTop), text);
}

// Five reel windows of plain cells and one payline drawn over the gaps.
void paintReels(QPainter& p, int line) {
    // Left edges of the five reels, in the same units twipsRect takes.
    const std::array<int, 5> lefts = {800, 2440, 4090, 5750, 7390};
    const PaylineDrawing& d = paylineDrawing(line);
    p.setPen(QPen(d.colour(), 6));
    // Segment coordinates are divided by 15 here rather than going through twipsRect. The payline
    // is drawn before the cells, so the cells cover it and it shows only in the gaps.
    for (const Segment& s : d.segments)
        p.drawLine(QPointF(s.x1 / 15.0, s.y1 / 15.0), QPointF(s.x2 / 15.0, s.y2 / 15.0));
    for (int left : lefts) {
        const QRect reel = twipsRect(left, 790, 1500, 4500);
        for (int row = 0; row < 3; ++row) {
            // Cells are a fixed 100 by 100 stacked from the reel's top. They do not use the size
            // of the reel rectangle.
            const QRect cell(reel.left(), reel.top() + row * 100, 100, 100);
            p.fillRect(cell, QColor(0xFA, 0xFA, 0xF6));
            p.setPen(QColor(0xD0, 0xD0, 0xC8));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
}

void paintMainWindow(QPainter& p, bool gamble) {
    p.drawPixmap(0, 0, art::background());
    paintReels(p, 4);
    const ImageList badges = art::linepics();
    const std::array<int, 10> rows = {720, 1180, 1650, 2110, 2580, 3040, 3510, 3970, 4440, 4900};
    const std::array<int, 10> left = {4, 2, 6, 8, 9, 1, 10, 7, 3, 5};
    const std::array<int, 10> right = {12, 14, 18, 11, 15, 17, 20, 13, 16, 19};
    for (int i = 0; i < 10; ++i) {
        const int l = left[std::size_t(i)];
        const int r = right[std::size_t(i)];
        // Numbers above 5 on the left, and above 15 on the right, are shifted by 20. For example,
        // left 6 picks picture 26 and right 16 picks 36, which is the second row of twenty on the
        // badge sheet, while left 4 stays 4.
        p.drawPixmap(twipsRect(120, rows[std::size_t(i)], 450, 450).topLeft(),
                     badges.picture(l > 5 ? l + 20 : l));
        p.drawPixmap(twipsRect(9100, rows[std::size_t(i)], 450, 450).topLeft(),
                     badges.picture(r > 15 ? r + 20 : r));
    }
    struct Button {
        art::Face face;
        QRect at;
    };
    const std::array<Button, 12> buttons = {{
        {art::Face::Play1, twipsRect(135, 5400, 1305, 650)},
        {art::Face::Play5, twipsRect(1450, 5400, 1310, 650)},
        {art::Face::Play10, twipsRect(2770, 5400, 1305, 650)},
        {art::Face::Play15, twipsRect(4090, 5400, 1310, 650)},
        {art::Face::Play20, twipsRect(5415, 5400, 1305, 645)},
        {art::Face::Coins, twipsRect(6735, 5400, 1350, 645)},
        {art::Face::Bet1, twipsRect(135, 6000, 1305, 650)},
        {art::Face::Bet2, twipsRect(1450, 6000, 1310, 650)},
        {art::Face::Bet3, twipsRect(2770, 6000, 1305, 650)},
        {art::Face::Bet5, twipsRect(4090, 6000, 1310, 650)},
        {art::Face::Bet10, twipsRect(5415, 6000, 1310, 650)},
        {art::Face::Bet20, twipsRect(6720, 6000, 1350, 645)},
    }};
    for (const Button& b : buttons)
        p.drawPixmap(b.at, art::face(b.face));
    // The double-up face is centred in this larger area instead of being stretched to fill it like
    // the other buttons.
    const QRect dbl = twipsRect(8100, 5400, 1400, 1250);
    const QPixmap up = art::face(art::Face::DoubleUp);
    p.drawPixmap(dbl.center() - QPoint(up.width() / 2, up.height() / 2), up);
    label(p, twipsRect(795, 250, 0, 0), QStringLiteral("12345"), 14.25, QColor(0, 0, 192));
    label(p, twipsRect(2000, 50, 0, 0), QStringLiteral("$ 123.45"), 8.25, QColor(0, 0, 255));
    label(p, twipsRect(3500, 250, 0, 0), QStringLiteral("250"), 14.25, QColor(0, 0, 192));
    label(p, twipsRect(4100, 50, 0, 0), QStringLiteral("$ 2.5"), 8.25, QColor(0, 0, 255));
    label(p, twipsRect(5200, 250, 1080, 350), QStringLiteral("40"), 14.25, QColor(0, 0, 192),
          Qt::AlignLeft);
    label(p, twipsRect(6720, 0, 0, 0), QStringLiteral("$ 0.4"), 8.25, QColor(0, 0, 255));
    // Without the gamble panel only the banner is added. Returning here means the painter is never
    // translated.
    if (!gamble) {
        p.drawPixmap(twipsRect(4920, 10, 0, 0).topLeft(), art::thisWinBanner());
        return;
    }
    // the gamble panel with its controls
    const QPoint o = twipsRect(5050, 0, 0, 0).topLeft();
    p.fillRect(QRect(o, QSize(257, 357)), QColor(0, 0, 192));
    p.drawPixmap(o + QPoint(1, 1), art::gamblePanel());
    // From here on, twipsRect positions are relative to the panel's inner corner.
    p.translate(o + QPoint(1, 1));
    const ImageList cards = art::imagelistcards();
    label(p, twipsRect(540, 120, 2895, 450), QStringLiteral("At Risk  250"), 18, QColor(0, 0, 255));
    label(p, twipsRect(240, 500, 0, 0), QStringLiteral("Suit Win = 1000"), 8.25, QColor(0, 0, 128));
    label(p, twipsRect(240, 720, 0, 0), QStringLiteral("Black/Red Win = 500"), 8.25, Qt::black);
    const QRect holder = twipsRect(1080, 1080, 1560, 2355);
    p.fillRect(holder, QColor(0x80, 0x80, 0x80));
    // The holder is filled grey first and the card is inset by 2 pixels.
    p.drawPixmap(holder.topLeft() + QPoint(2, 2), cards.picture(5));
    const std::array<QPoint, 4> suits = {
        twipsRect(240, 1080, 0, 0).topLeft(), twipsRect(2680, 1080, 0, 0).topLeft(),
        twipsRect(240, 2640, 0, 0).topLeft(), twipsRect(2680, 2640, 0, 0).topLeft()};
    for (int i = 0; i < 4; ++i) {
        p.fillRect(QRect(suits[std::size_t(i)], QSize(54, 54)), QColor(0xE0, 0xE0, 0xE0));
        // Pictures 6 to 9 fill the four suit boxes in order.
        p.drawPixmap(suits[std::size_t(i)] + QPoint(2, 2), cards.picture(6 + i));
    }
    p.drawPixmap(twipsRect(60, 3480, 0, 0).topLeft() + QPoint(2, 2), art::face(art::Face::Red));
    p.drawPixmap(twipsRect(1100, 3480, 0, 0).topLeft() + QPoint(2, 2),
                 art::face(art::Face::Collect));
    p.drawPixmap(twipsRect(2680, 3480, 0, 0).topLeft() + QPoint(2, 2), art::face(art::Face::Black));
    const std::array<int, 5> history = {360, 960, 1560, 2160, 2760};
    // (i*3)%4 gives the sequence 6, 9, 8, 7, 6, so neighbouring history cards differ.
    for (int i = 0; i < 5; ++i)
        p.drawPixmap(twipsRect(history[std::size_t(i)], 3960, 495, 495),
                     cards.picture(6 + (i * 3) % 4));
    label(p, twipsRect(600, 4440, 2535, 300), QStringLiteral("past history"), 9.75, Qt::red,
          Qt::AlignHCenter);
    p.drawPixmap(twipsRect(700, 4740, 0, 0).topLeft(), art::gambleWinBanner());
    // This undoes the translation so the caller gets the painter back unshifted.
    p.resetTransform();
}

} // namespace

// The application object comes first because the pixmaps and fonts below need it. Arguments after
// the first are ignored.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: artsheet_cabinet <directory>\n";
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the directory itself, including any missing parents.
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    // The save result is not checked, so the exit code does not reflect write failures.
    auto save = [&](const QPixmap& pixmap, const QString& name) {
        pixmap.save(out.filePath(name + QStringLiteral(".png")));
    };
    save(art::background(), QStringLiteral("background"));
    // The name at index f is paired with art::Face(f), so this list must follow the order of the
    // enum.
    const std::array<const char*, 17> faces = {
        "play1", "play5", "play10", "play15",   "play20",  "coins", "bet1",  "bet2",   "bet3",
        "bet5",  "bet10", "bet20",  "doubleup", "takewin", "red",   "black", "collect"};
    for (std::size_t f = 0; f < faces.size(); ++f)
        save(art::face(art::Face(f)), QStringLiteral("face_") + QLatin1String(faces[f]));
    // the badges on one sheet: lit above, grey below
    const ImageList badges = art::linepics();
    // This is room for 40 badges in two rows of twenty 32-pixel cells, each inset by 1 pixel.
    // Badge 21 starts the second row.
    QPixmap sheet(20 * 32, 2 * 32);
    sheet.fill(QColor(0x55, 0x8B, 0x2F));
    {
        QPainter p(&sheet);
        for (int i = 1; i <= badges.count(); ++i)
            p.drawPixmap(((i - 1) % 20) * 32 + 1, ((i - 1) / 20) * 32 + 1, badges.picture(i));
    }
    save(sheet, QStringLiteral("linepics"));
    save(art::thisWinBanner(), QStringLiteral("thiswin"));
    save(art::gambleWinBanner(), QStringLiteral("gamblewin"));
    save(art::gambleLoseBanner(), QStringLiteral("gamblelose"));
    save(art::gamblePanel(), QStringLiteral("gamblepanel"));
    const ImageList cards = art::imagelistcards();
    for (int i = 1; i <= cards.count(); ++i)
        save(cards.picture(i), QStringLiteral("card%1").arg(i));
    // Each suit picture is scaled into a 33 by 33 square inside a 37-pixel cell. Smooth transform
    // is set because of that scaling.
    QPixmap shrunk(4 * 37, 37);
    shrunk.fill(QColor(0xD4, 0xD0, 0xC8));
    {
        QPainter p(&shrunk);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < 4; ++i)
            p.drawPixmap(QRect(i * 37 + 2, 2, 33, 33), cards.picture(6 + i));
    }
    save(shrunk, QStringLiteral("suits_33"));
    // The same drawing code produces both mock-ups, and the flag only decides whether the gamble
    // panel is added.
    for (bool gamble : {false, true}) {
        QPixmap window(644, 443);
        QPainter p(&window);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paintMainWindow(p, gamble);
        // The painter is ended before the pixmap is saved, so the save sees the finished picture.
        p.end();
        save(window, gamble ? QStringLiteral("mockup_gamble") : QStringLiteral("mockup"));
    }
    return 0;
}
