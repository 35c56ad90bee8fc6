// The main window as designed: places and sizes, containers, stacking, the
// state of every control before any code runs, the image lists and the menus.

#include "machine_fixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>

using namespace brev;
using namespace brev::testing;

// Checks the main window as it stands right after construction, with a fresh MachineFixture built
// in each slot. It covers the geometry of named controls, the two badge columns, the cell boxes
// inside the reel windows, the hidden and disabled controls, the timer intervals, the image lists,
// the menu captions and fonts, and the stacking order among the surface's children. Each
// data-driven slot has a _data method that declares columns and adds rows, and a body that fetches
// those columns by name, so every row runs against its own new fixture. Only
// growingLabelsKeepTheirLeftEdge and noMoneyPanelIsOpaque change the fixture's window, and the
// last slot builds its own plate and button without a fixture.
class TestWindow : public QObject {
    Q_OBJECT

  private slots:
    void clientArea();
    void placesAndSizes_data();
    void placesAndSizes();
    void badgeColumns();
    void cellBoxesLieInTheirReelWindows();
    void designState();
    void imageLists_data();
    void imageLists();
    void stripsAndFaces();
    void menuBar();
    void menuBarInTheSystemsMenuFont();
    void growingLabelsKeepTheirLeftEdge();
    void panelsLieAboveTheReels();
    void noMoneyPanelIsOpaque();
    void stretchedFaceLooksScaledAfterEveryChange();
};

void TestWindow::clientArea() {
    MachineFixture f;
    // The surface's 644x443 is the client area; the window title must match exactly, and any
    // non-null icon passes.
    QCOMPARE(f.w().surface->size(), QSize(644, 443));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Slot_Brev"));
    QVERIFY(!f.w().windowIcon().isNull());
}

void TestWindow::placesAndSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect"); // pixels, in the control's container
    QTest::newRow("reel window 1") << "Picture1" << QRect(53, 53, 100, 300);
    QTest::newRow("reel window 3") << "Picture3" << QRect(273, 53, 100, 300);
    QTest::newRow("reel window 5") << "Picture5" << QRect(493, 53, 100, 300);
    // Strips are 2900 pixels tall at their design tops, and each strip has its own top: strip 2
    // starts 3 pixels above its window.
    QTest::newRow("strip 1 at its design top") << "reel1" << QRect(0, 0, 100, 2900);
    QTest::newRow("strip 2 at its design top") << "reel2" << QRect(0, -3, 100, 2900);
    QTest::newRow("PLAY 1") << "payline1" << QRect(9, 360, 87, 43);
    QTest::newRow("PLAY 20") << "payline5" << QRect(361, 360, 87, 43);
    QTest::newRow("COINS") << "COINSIN" << QRect(449, 360, 90, 43);
    QTest::newRow("BET 1") << "play1" << QRect(9, 400, 87, 43);
    QTest::newRow("BET 20") << "play6" << QRect(448, 400, 90, 43);
    QTest::newRow("DOUBLE UP") << "doublebutton" << QRect(540, 360, 93, 83);
    QTest::newRow("no-money panel") << "pannomoney" << QRect(152, 176, 329, 41);
    // The gamble panel takes the size of its picture, 257x357, and starts at x 337 in its
    // container.
    QTest::newRow("gamble panel sized to its picture") << "pandouble" << QRect(337, 0, 257, 357);
    // History boxes are 33 pixels square and 40 apart: history 5 sits at 25 + 4 * 40 = 185.
    QTest::newRow("history 1 inside the panel") << "historypic1" << QRect(25, 265, 33, 33);
    QTest::newRow("history 5 inside the panel") << "historypic5" << QRect(185, 265, 33, 33);
    QTest::newRow("suit bet 4 sized to its face") << "suitbet4" << QRect(180, 177, 54, 54);
}

void TestWindow::placesAndSizes() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    MachineFixture f;
    // Controls are found by objectName, so a renamed control fails QVERIFY2 with its name printed
    // rather than dereferencing null.
    auto* control = f.w().findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), rect);
}

void TestWindow::badgeColumns() {
    MachineFixture f;
    // Row by row from the top: lines 4, 2, 6, 8, 9, 1, 10, 7, 3, 5 on the
    // left and 12, 14, 18, 11, 15, 17, 20, 13, 16, 19 on the right.
    const std::array<int, 10> left{4, 2, 6, 8, 9, 1, 10, 7, 3, 5};
    const std::array<int, 10> right{12, 14, 18, 11, 15, 17, 20, 13, 16, 19};
    // Tops step alternately by 460 and 470 twips, for example 720 to 1180 to 1650. Each badge is
    // 450 twips square, with the left column at 120 and the right at 9100.
    const std::array<int, 10> tops{720, 1180, 1650, 2110, 2580, 3040, 3510, 3970, 4440, 4900};
    for (std::size_t row = 0; row < 10; ++row) {
        QCOMPARE(f.w().l[std::size_t(left[row])]->geometry(), twipsRect(120, tops[row], 450, 450));
        QCOMPARE(f.w().l[std::size_t(right[row])]->geometry(),
                 twipsRect(9100, tops[row], 450, 450));
    }
    // At design every badge shows its lit picture.
    for (int k = 1; k <= 20; ++k)
        QVERIFY(f.w().l[std::size_t(k)]->picture().toImage() ==
                f.w().linepics.picture(k).toImage());
}

void TestWindow::cellBoxesLieInTheirReelWindows() {
    MachineFixture f;
    for (int r = 1; r <= 5; ++r)
        for (rules::Row row : {rules::Top, rules::Middle, rules::Bottom}) {
            // cellNumber turns a reel and a row into an index from 1 to 15 for the flasher boxes.
            auto* box = f.w().flasher[std::size_t(rules::cellNumber(r, row))];
            QCOMPARE(box->parentWidget(), f.w().reelwindow[std::size_t(r)]);
            // Each row steps the box down by 100, so the three rows exactly fill a reel window,
            // which placesAndSizes gives as 300 tall.
            QCOMPARE(box->geometry(), QRect(0, 100 * int(row), 100, 100));
        }
}

void TestWindow::designState() {
    MachineFixture f;
    auto& w = f.w();
    // The double-up button starts visible but greyed out, while take-win starts both disabled and
    // hidden.
    QVERIFY(!enabledFlag(w.doublebutton) && shownFlag(w.doublebutton));
    QVERIFY(!enabledFlag(w.takewin) && !shownFlag(w.takewin));
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{w.pannomoney, w.pandouble, w.thiswin, w.lblcurrentwin,
                                         w.lblsuit, w.gamblewin, w.gamblelose})
        QVERIFY(!shownFlag(hidden));
    for (int i = 1; i <= 15; ++i)
        QVERIFY(!shownFlag(w.flasher[std::size_t(i)]));
    for (int i = 1; i <= 5; ++i)
        QVERIFY(!enabledFlag(w.historypic[std::size_t(i)]) &&
                !shownFlag(w.historypic[std::size_t(i)]));
    for (int i = 1; i <= 6; ++i)
        QVERIFY(!w.Lineflash[std::size_t(i)].visible);
    // All six timers start disabled; the respin timer's interval is twenty times that of most of
    // the others.
    const std::vector<std::pair<Timer*, int>> timers{
        {w.Timer1, 150},         {w.Timer2, 100},          {w.Timer4, 100},
        {w.Timerfreespins, 100}, {w.Timerwincounter, 100}, {w.Timerrespin, 2000}};
    for (auto [timer, interval] : timers) {
        QVERIFY(!timer->enabled());
        QCOMPARE(timer->interval(), interval);
    }
    QVERIFY(w.keyPreview);
    // Both captions hold a single space, not an empty string.
    QCOMPARE(w.LABWIN->text(), QStringLiteral(" "));
    QCOMPARE(w.LABLAST->text(), QStringLiteral(" "));
    QCOMPARE(w.pannomoney->text(), QStringLiteral("Not enough credit !"));
    QCOMPARE(w.Lblpasthistory->text(), QStringLiteral("past history"));
}

void TestWindow::imageLists_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    // Only the first 20 linepics entries are checked against the badges, in badgeColumns.
    QTest::newRow("linepics") << "linepics" << 40 << QSize(30, 30);
    QTest::newRow("listscatter") << "listscatter" << 33 << QSize(100, 100);
    QTest::newRow("listwild") << "listwild" << 4 << QSize(100, 100);
    QTest::newRow("ImageList3") << "ImageList3" << 8 << QSize(100, 100);
    // Card pictures are 100x153 at index 1, but indexes 6 to 9 are 50x50, which the body checks
    // separately.
    QTest::newRow("imagelistcards") << "imagelistcards" << 9 << QSize(100, 153);
}

void TestWindow::imageLists() {
    QFETCH(QString, list);
    QFETCH(int, count);
    QFETCH(QSize, size);
    MachineFixture f;
    // A row whose list name is missing from this map makes at() throw, so the test errors instead
    // of comparing.
    const std::map<QString, const ImageList*> lists{{"linepics", &f.w().linepics},
                                                    {"listscatter", &f.w().listscatter},
                                                    {"listwild", &f.w().listwild},
                                                    {"ImageList3", &f.w().ImageList3},
                                                    {"imagelistcards", &f.w().imagelistcards}};
    const ImageList& images = *lists.at(list);
    QCOMPARE(images.count(), count);
    // Lists are indexed from 1: picture(0) and picture(count + 1) must be null, for example
    // picture(41) for linepics.
    QCOMPARE(images.picture(1).size(), size);
    QVERIFY(images.picture(0).isNull());
    QVERIFY(images.picture(count + 1).isNull());
    if (list == "imagelistcards")
        for (int i = 6; i <= 9; ++i)
            QCOMPARE(images.picture(i).size(), QSize(50, 50));
}

void TestWindow::stripsAndFaces() {
    MachineFixture f;
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(f.w().reel[std::size_t(r)]->picture().size(), QSize(100, 2900));
    // The play button's 91x41 face is drawn into an 87x43 control, so it is stretched; the last
    // slot checks how that looks.
    QCOMPARE(f.w().play[1]->face().size(), QSize(91, 41));
    QCOMPARE(f.w().doublebutton->face().size(), QSize(89, 81));
    QCOMPARE(f.w().takewin->size(), QSize(180, 38));
    QCOMPARE(f.w().thiswin->picture().size(), QSize(126, 19));
    // The card holder shows picture 5, the last index before the 50x50 entries.
    QCOMPARE(f.w().piccardholder->picture().toImage(), f.w().imagelistcards.picture(5).toImage());
}

void TestWindow::menuBar() {
    MachineFixture f;
    QStringList captions;
    for (QAction* a : f.w().menuBar()->actions()) {
        captions << a->text();
        // Every top-level entry is a direct command, enabled and visible, with no submenu.
        QVERIFY(a->isEnabled() && a->isVisible() && !a->menu());
    }
    QCOMPARE(captions, QStringList({"&about", "&Zero Credit", "&Paytable", "Options",
                                    "Quick Credit", "&exit"}));
}

// The window font is on the labels that carry no font of their own, but not
// on the menu bar.
void TestWindow::menuBarInTheSystemsMenuFont() {
    MachineFixture f;
    // Only family, point size and weight are compared, so the bar need not match the system menu
    // font in any other attribute.
    const QFont system = QApplication::font("QMenuBar");
    const QFont bar = f.w().menuBar()->font();
    QCOMPARE(bar.family(), system.family());
    QCOMPARE(bar.pointSizeF(), system.pointSizeF());
    QCOMPARE(bar.weight(), system.weight());
    // The bar must not inherit the window font, even though the labels below do.
    QVERIFY(bar.family() != f.w().font().family());
    for (QWidget* label :
         {static_cast<QWidget*>(f.w().Lblcredit), static_cast<QWidget*>(f.w().lblblackred)}) {
        QCOMPARE(label->font().family(), comicFont(8.25).family());
        QCOMPARE(label->font().pointSizeF(), 8.25);
        QVERIFY(label->font().bold());
    }
}

void TestWindow::growingLabelsKeepTheirLeftEdge() {
    MachineFixture f;
    auto& w = f.w();
    // The position is captured before the caption grows, to prove the label widens to the right
    // only.
    const QPoint bankAt = w.PANELBANK->pos();
    w.PANELBANK->setCaption(QStringLiteral("1234567890"));
    QCOMPARE(w.PANELBANK->pos(), bankAt);
    // A ten-digit caption must widen the label past 60 pixels.
    QVERIFY(w.PANELBANK->width() > 60);
    w.spinsleft->setCaption(QStringLiteral("     Freespins Remaining  15"));
    QCOMPARE(w.spinsleft->x(), px(3810));
    // The total bet keeps its width and centres its text.
    w.LABLAST->setCaption(QStringLiteral("400"));
    // Unlike the other two labels, LABLAST keeps its design geometry and centres the longer text
    // within it.
    QCOMPARE(w.LABLAST->geometry(), twipsRect(5200, 250, 1080, 350));
    QVERIFY(w.LABLAST->alignment() & Qt::AlignHCenter);
}

void TestWindow::panelsLieAboveTheReels() {
    MachineFixture f;
    auto& w = f.w();
    // A widget's children list is its stacking order, with later entries drawn on top.
    const QObjectList& order = w.surface->children();
    // indexOf gives -1 for a control that is not a direct child of the surface, which fails every
    // "above" check.
    const auto at = [&](QObject* o) { return order.indexOf(o); };
    for (int r = 1; r <= 5; ++r) {
        QVERIFY(at(w.pannomoney) > at(w.reelwindow[std::size_t(r)]));
        QVERIFY(at(w.pandouble) > at(w.reelwindow[std::size_t(r)]));
    }
    // Labels lie beneath the picture boxes and buttons.
    QVERIFY(at(w.PANELBANK) < at(w.reelwindow[1]));
    QVERIFY(at(w.spinsleft) < at(w.takewin));
}

void TestWindow::noMoneyPanelIsOpaque() {
    // The warning is a red plate over the reels, not lettering on them.
    MachineFixture f;
    auto& w = f.w();
    // grab() renders the surface even though the window is never shown.
    w.pannomoney->show();
    const QImage shot = w.surface->grab().toImage();
    const QRect panel = w.pannomoney->geometry();
    // The two samples lie 8 pixels inside the panel's left and right edges at its vertical centre,
    // away from the centred text, and both must be pure red.
    for (const QPoint at : {QPoint(panel.left() + 8, panel.center().y()),
                            QPoint(panel.right() - 8, panel.center().y())})
        QCOMPARE(shot.pixelColor(at), QColor(255, 0, 0));
}

void TestWindow::stretchedFaceLooksScaledAfterEveryChange() {
    // A face with soft, partly transparent edges on a coloured plate: the
    // button must look exactly like the face drawn smoothly scaled to it, also
    // after its face or its size has changed.
    const auto face = [](const QColor& colour) {
        // Premultiplied ARGB matches both expected() and shown(), so QCOMPARE compares images of
        // the same format.
        QImage image(91, 41, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(0, 0, 91, 41);
        shade.setColorAt(0, colour);
        // The gradient ends in partly transparent white, so the face blends with the plate, and a
        // button drawn without blending or smoothing would differ.
        shade.setColorAt(1, QColor(255, 255, 255, 60));
        p.setBrush(shade);
        p.setPen(QPen(Qt::black, 2));
        p.drawRoundedRect(QRectF(1, 1, 89, 39), 9, 9);
        return QPixmap::fromImage(image);
    };
    QWidget plate;
    plate.resize(200, 100);
    plate.setAutoFillBackground(true);
    QPalette palette = plate.palette();
    palette.setColor(QPalette::Window, QColor(40, 150, 60));
    plate.setPalette(palette);
    // The 87x43 button squeezes the 91x41 face horizontally and stretches it vertically.
    PicButton button(&plate, QRect(10, 20, 87, 43));
    // expected() is rebuilt on each call from the button's current geometry and face, so it
    // follows every change made below.
    const auto expected = [&] {
        QImage image(plate.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 150, 60));
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(button.geometry(), button.face());
        return image;
    };
    const auto shown = [&] {
        return plate.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };

    button.setFace(face(QColor(200, 40, 40, 200)));
    QCOMPARE(shown(), expected());
    button.setFace(face(QColor(40, 40, 200, 160)));
    QCOMPARE(shown(), expected());
    // After the resize to 120x50, the face must be rescaled to the new size, not drawn at the
    // previous scale.
    button.resize(120, 50);
    QCOMPARE(shown(), expected());
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
