// Writes every picture of art.h as a PNG file into the directory given on
// the command line, plus contact.png with all of them at 1:1 and labelled.
// Run headless: QT_QPA_PLATFORM=offscreen artsheet /tmp/art

#include "art/art.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <vector>

namespace {

// Collects pictures as they are added and keeps a failure flag. writeContactSheet has to come
// last: it lays out only the items added so far and reports whether every earlier write succeeded.
class Sheet {
  public:
    explicit Sheet(QString dir) : dir_(std::move(dir)) {}

    // A null picture is reported and dropped, so it never reaches the contact sheet. A picture
    // that fails to save is reported too, but it stays in the list and still shows on the sheet.
    void add(const QString& name, const QPixmap& picture) {
        if (picture.isNull()) {
            std::fprintf(stderr, "%s: null picture\n", qPrintable(name));
            ok_ = false;
            return;
        }
        if (!picture.save(dir_ + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(name));
            ok_ = false;
        }
        items_.push_back({name, picture});
    }

    // Asks for pictures 1 to count and pads the index to two digits, so picture 3 of "listwild"
    // becomes "listwild_03". An empty list adds nothing.
    void addList(const QString& name, const brev::ImageList& list) {
        for (int i = 1; i <= list.count(); ++i)
            add(QStringLiteral("%1_%2").arg(name).arg(i, 2, 10, QLatin1Char('0')), list.picture(i));
    }

    // Lays the pictures out in rows, left to right, each with its name below.
    bool writeContactSheet() {
        const int width = 1600, pad = 8, label = 14;
        struct Place {
            int x, y;
        };
        std::vector<Place> places;
        int x = pad, y = pad, rowH = 0;
        for (const auto& item : items_) {
            const QSize s = item.picture.size();
            // Wraps when the picture would pass the right edge. For example, a 100-wide picture at
            // x=1500 gives 1500+100+8 = 1608 > 1600. The x > pad test stops a picture wider than
            // the sheet from leaving an empty row behind it.
            if (x + s.width() + pad > width && x > pad) {
                x = pad;
                y += rowH + label + pad;
                rowH = 0;
            }
            places.push_back({x, y});
            // Each slot is at least 70 wide so that a short name under a narrow picture does not
            // run into the next one.
            x += std::max(s.width(), 70) + pad;
            rowH = std::max(rowH, s.height());
        }
        // Height is the last row's top plus its tallest picture, the label band and padding. With
        // no items it is 8+0+14+8 = 30.
        QImage sheet(width, y + rowH + label + pad, QImage::Format_RGB32);
        sheet.fill(QColor(0x60, 0x64, 0x6c));
        QPainter p(&sheet);
        QFont f = p.font();
        f.setPixelSize(10);
        p.setFont(f);
        p.setPen(Qt::white);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const auto& item = items_[i];
            p.drawPixmap(places[i].x, places[i].y, item.picture);
            // The baseline sits 11 pixels into the 14-pixel label band below the picture, which
            // leaves room for the 10-pixel text.
            p.drawText(places[i].x, places[i].y + item.picture.height() + label - 3, item.name);
        }
        p.end();
        // The sheet is written even after earlier failures, but any failure still makes the result
        // false.
        return sheet.save(dir_ + QStringLiteral("/contact.png")) && ok_;
    }

  private:
    struct Item {
        QString name;
        QPixmap picture;
    };
    QString dir_;
    std::vector<Item> items_;
    bool ok_ = true;
};

} // namespace

// The application object is built before anything else because pixmaps and fonts need it. A wrong
// argument count exits with 2 and a directory that cannot be created exits with 1.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artsheet <output directory>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    using namespace brev::art;
    Sheet sheet(dir);

    // reel pictures
    for (int s = 1; s <= 12; ++s)
        sheet.add(QStringLiteral("symbol_%1").arg(s, 2, 10, QLatin1Char('0')), symbol(s));
    sheet.addList(QStringLiteral("listscatter"), listscatter());
    sheet.addList(QStringLiteral("listwild"), listwild());
    sheet.addList(QStringLiteral("imagelist3"), imageList3());
    sheet.add(QStringLiteral("emblemicon"), emblemIcon());
    sheet.add(QStringLiteral("paytable"), payTable());
    for (int r = 1; r <= 5; ++r)
        sheet.add(QStringLiteral("reelstrip_%1").arg(r), reelStrip(r));

    return sheet.writeContactSheet() ? 0 : 1;
}
