#include "cabinet/brevwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>

namespace brev {

namespace {

const QColor kDisplayBlue(0, 0, 192);
const QColor kDollarBlue(0, 0, 255);

// Where the line badges stand: row tops, and the line in each row of the
// left (lines 1..10) and right (lines 11..20) columns.
constexpr std::array<int, 10> kBadgeRowTop{720,  1180, 1650, 2110, 2580,
                                           3040, 3510, 3970, 4440, 4900};
constexpr std::array<int, 10> kBadgeLeftColumn{4, 2, 6, 8, 9, 1, 10, 7, 3, 5};
constexpr std::array<int, 10> kBadgeRightColumn{12, 14, 18, 11, 15, 17, 20, 13, 16, 19};

constexpr std::array<int, 6> kReelLeft{0, 800, 2440, 4090, 5750, 7390};

// Cell box of each reel window's top, middle and bottom row.
constexpr std::array<std::array<int, 3>, 6> kCellBoxes{
    {{0, 0, 0}, {1, 2, 3}, {6, 5, 4}, {7, 8, 9}, {12, 11, 10}, {13, 14, 15}}};

struct ButtonPlace {
    int left, top, width, height;
};
constexpr std::array<ButtonPlace, 6> kPaylinePlaces{{{0, 0, 0, 0},
                                                     {135, 5400, 1305, 650},
                                                     {1450, 5400, 1310, 650},
                                                     {2770, 5400, 1305, 650},
                                                     {4090, 5400, 1310, 650},
                                                     {5415, 5400, 1305, 645}}};
constexpr std::array<ButtonPlace, 7> kPlayPlaces{{{0, 0, 0, 0},
                                                  {135, 6000, 1305, 650},
                                                  {1450, 6000, 1310, 650},
                                                  {2770, 6000, 1305, 650},
                                                  {4090, 6000, 1310, 650},
                                                  {5415, 6000, 1310, 650},
                                                  {6720, 6000, 1350, 645}}};
constexpr std::array<int, 6> kHistoryLeft{0, 360, 960, 1560, 2160, 2760};

Label* makeLabel(QWidget* parent, int left, int top, int width, int height, Label::Size size,
                 const QFont& font, const QColor& colour, Qt::Alignment align,
                 const QString& caption = {}) {
    auto* label = new Label(parent, twipsRect(left, top, width, height), size);
    label->setFont(font);
    label->setColour(colour);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setCaption(caption);
    return label;
}

} // namespace

Surface::Surface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

constexpr int kSegmentWidth = 6;

QLineF segmentLine(const LineSegment& s) {
    return QLineF(s.x1 / 15.0, s.y1 / 15.0, s.x2 / 15.0, s.y2 / 15.0);
}

// Every pixel a visible segment may touch: its end points widened by half the
// pen (the round caps reach as far) and a pixel of smoothing.
QRect segmentBounds(const LineSegment& s) {
    if (!s.visible)
        return {};
    constexpr double margin = kSegmentWidth / 2.0 + 1;
    const QLineF line = segmentLine(s);
    return QRectF(line.p1(), line.p2())
        .normalized()
        .adjusted(-margin, -margin, margin, margin)
        .toAlignedRect();
}

} // namespace

void Surface::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool covered =
        !background.isNull() && !background.hasAlphaChannel() && background.rect().contains(rect());
    // Rectangle by rectangle: a painter clipped to one rectangle copies the
    // background straight across, where a clip of many rectangles would blend
    // the whole picture through it.
    for (const QRect& r : event->region()) {
        p.setClipRect(r);
        if (!covered)
            p.fillRect(r, Qt::white);
        if (!background.isNull())
            p.drawPixmap(r.topLeft(), background, r);
        if (!segments)
            continue;
        for (std::size_t i = 1; i < segments->size(); ++i) {
            const LineSegment& s = (*segments)[i];
            if (!s.visible || !segmentBounds(s).intersects(r))
                continue;
            p.setPen(QPen(s.colour, kSegmentWidth, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(segmentLine(s));
        }
    }
}

BrevWindow::BrevWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Slot_Brev"));
    setFont(comicFont(8.25));

    surface = new Surface(this);
    surface->setFixedSize(644, 443);
    surface->segments = &Lineflash;
    setCentralWidget(surface);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Labels lie on the surface beneath the picture boxes and buttons, so
    // they are made first.
    const QFont big = comicFont(14.25);
    const QFont windowFont = comicFont(8.25);
    PANELBANK = makeLabel(surface, 795, 250, 120, 405, Label::Size::Grows, big, kDisplayBlue,
                          Qt::AlignLeft);
    Lblcredit = makeLabel(surface, 2000, 50, 1095, 255, Label::Size::Fixed, windowFont, kDollarBlue,
                          Qt::AlignLeft);
    LABWIN = makeLabel(surface, 3500, 250, 120, 405, Label::Size::Grows, big, kDisplayBlue,
                       Qt::AlignHCenter, QStringLiteral(" "));
    lblwin = makeLabel(surface, 4100, 50, 855, 255, Label::Size::Fixed, windowFont, kDollarBlue,
                       Qt::AlignLeft);
    LABLAST = makeLabel(surface, 5200, 250, 1080, 350, Label::Size::Fixed, big, kDisplayBlue,
                        Qt::AlignHCenter, QStringLiteral(" "));
    lbllast = makeLabel(surface, 6720, 0, 735, 255, Label::Size::Fixed, windowFont, kDollarBlue,
                        Qt::AlignLeft);
    lblcurrentwin = makeLabel(surface, 5295, 255, 540, 405, Label::Size::Grows, big, kDisplayBlue,
                              Qt::AlignLeft);
    lblcurrentwin->hide();
    spinsleft = makeLabel(surface, 3810, 5700, 195, 570, Label::Size::Grows, comicFont(20.25),
                          kDollarBlue, Qt::AlignHCenter);

    // Line badges: all lit at design.
    for (int row = 0; row < 10; ++row) {
        const int left = kBadgeLeftColumn[std::size_t(row)];
        const int right = kBadgeRightColumn[std::size_t(row)];
        l[std::size_t(left)] =
            new Picture(surface, twipsRect(120, kBadgeRowTop[std::size_t(row)], 450, 450));
        l[std::size_t(right)] =
            new Picture(surface, twipsRect(9100, kBadgeRowTop[std::size_t(row)], 450, 450));
    }
    for (int k = 1; k <= 20; ++k)
        l[std::size_t(k)]->setObjectName(QStringLiteral("l%1").arg(k));

    thiswin = new Picture(surface, twipsRect(4920, 10, 1890, 285));
    thiswin->hide();

    // Reel windows with their strips and cell boxes.
    for (int r = 1; r <= 5; ++r) {
        auto* win = new ReelWindow(surface, twipsRect(kReelLeft[std::size_t(r)], 790, 1500, 4500),
                                   twipsRect(0, r == 1 ? 0 : -45, 1500, 43500));
        win->setBackground(r == 1 ? QColor(255, 128, 0) : QColor(255, 0, 0));
        // Its colour and its strip fill it: nothing beneath it needs painting.
        win->setAttribute(Qt::WA_OpaquePaintEvent);
        win->setObjectName(QStringLiteral("Picture%1").arg(r));
        reelwindow[std::size_t(r)] = win;
        Picture* strip = win->strip();
        strip->setObjectName(QStringLiteral("reel%1").arg(r));
        reel[std::size_t(r)] = strip;
        for (int row = 0; row < 3; ++row) {
            const int cell = kCellBoxes[std::size_t(r)][std::size_t(row)];
            auto* box = new Picture(win, twipsRect(0, row * 1500, 1500, 1500));
            box->setObjectName(QStringLiteral("flasher%1").arg(cell));
            box->hide();
            flasher[std::size_t(cell)] = box;
        }
    }

    // Machine buttons.
    for (int i = 1; i <= 5; ++i) {
        const auto& b = kPaylinePlaces[std::size_t(i)];
        payline[std::size_t(i)] =
            new PicButton(surface, twipsRect(b.left, b.top, b.width, b.height));
        payline[std::size_t(i)]->setObjectName(QStringLiteral("payline%1").arg(i));
        payline[std::size_t(i)]->setText(QStringLiteral(" "));
    }
    COINSIN = new PicButton(surface, twipsRect(6735, 5400, 1350, 645));
    COINSIN->setObjectName(QStringLiteral("COINSIN"));
    COINSIN->setText(QStringLiteral(" "));
    for (int i = 1; i <= 6; ++i) {
        const auto& b = kPlayPlaces[std::size_t(i)];
        play[std::size_t(i)] = new PicButton(surface, twipsRect(b.left, b.top, b.width, b.height));
        play[std::size_t(i)]->setObjectName(QStringLiteral("play%1").arg(i));
        play[std::size_t(i)]->setText(i == 6 ? QString() : QStringLiteral(" "));
    }
    doublebutton =
        new PicButton(surface, twipsRect(8100, 5400, 1400, 1250), PicButton::Fit::Centre);
    doublebutton->setObjectName(QStringLiteral("doublebutton"));
    doublebutton->setFocusPolicy(Qt::StrongFocus);
    doublebutton->setEnabled(false);
    takewin = new PicButton(surface, twipsRect(6840, 5760, 2700, 600), PicButton::Fit::SizeToFace);
    takewin->setObjectName(QStringLiteral("takewin"));
    takewin->setText(QStringLiteral(" "));
    takewin->setEnabled(false);
    takewin->hide();

    pannomoney = new Label(surface, twipsRect(2280, 2640, 4935, 615));
    pannomoney->setObjectName(QStringLiteral("pannomoney"));
    // an opaque label: a translucent one also drops its system background
    pannomoney->setAttribute(Qt::WA_TranslucentBackground, false);
    pannomoney->setAttribute(Qt::WA_NoSystemBackground, false);
    pannomoney->setAutoFillBackground(true);
    {
        QPalette p = pannomoney->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        pannomoney->setPalette(p);
    }
    pannomoney->setFont(big);
    pannomoney->setAlignment(Qt::AlignCenter);
    pannomoney->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pannomoney->setLineWidth(2);
    pannomoney->setCaption(QStringLiteral("Not enough credit !"));
    pannomoney->hide();

    // The gamble panel: a picture box that sizes itself to its picture inside
    // a flat one-pixel border; its controls are placed inside the border.
    pandouble = new Picture(surface, twipsRect(5050, 0, 3855, 5355));
    pandouble->setObjectName(QStringLiteral("pandouble"));
    pandouble->setBackground(QColor(0, 0, 192));
    pandouble->setBorder(1, false);
    pandouble->hide();
    auto inPanel = [](int left, int top, int width, int height) {
        return twipsRect(left, top, width, height).translated(1, 1);
    };
    piccardholder = new Picture(pandouble, inPanel(1080, 1080, 1560, 2355));
    piccardholder->setBorder(2, true);
    risklab = new Label(pandouble, inPanel(540, 120, 2895, 450));
    risklab->setFont(comicFont(18));
    risklab->setColour(kDollarBlue);
    risklab->setAlignment(Qt::AlignCenter);
    lblsuit = new Label(pandouble, inPanel(240, 500, 3255, 255));
    lblsuit->setColour(QColor(0, 0, 128));
    lblsuit->hide();
    lblblackred = new Label(pandouble, inPanel(240, 720, 2055, 255));
    lblblackred->setColour(Qt::black);
    const std::array<QPoint, 5> suitPlaces{
        {{0, 0}, {240, 1080}, {2680, 1080}, {240, 2640}, {2680, 2640}}};
    for (int i = 1; i <= 4; ++i) {
        const QPoint at = suitPlaces[std::size_t(i)];
        auto* b =
            new PicButton(pandouble, inPanel(at.x(), at.y(), 810, 810), PicButton::Fit::SizeToFace);
        b->setBevel(2);
        b->setObjectName(QStringLiteral("suitbet%1").arg(i));
        suitbet[std::size_t(i)] = b;
    }
    betred = new PicButton(pandouble, inPanel(60, 3480, 1020, 450), PicButton::Fit::SizeToFace);
    betred->setBevel(2);
    cancelbet =
        new PicButton(pandouble, inPanel(1100, 3480, 1560, 450), PicButton::Fit::SizeToFace);
    cancelbet->setBevel(2);
    betblack = new PicButton(pandouble, inPanel(2680, 3480, 1020, 450), PicButton::Fit::SizeToFace);
    betblack->setBevel(2);
    for (int i = 1; i <= 5; ++i) {
        auto* b = new PicButton(pandouble, inPanel(kHistoryLeft[std::size_t(i)], 3960, 495, 495));
        b->setObjectName(QStringLiteral("historypic%1").arg(i));
        b->setEnabled(false);
        b->setDimWhenDisabled(false);
        b->hide();
        historypic[std::size_t(i)] = b;
    }
    Lblpasthistory = new Label(pandouble, inPanel(600, 4440, 2535, 300));
    Lblpasthistory->setFont(comicFont(9.75));
    Lblpasthistory->setColour(QColor(255, 0, 0));
    Lblpasthistory->setAlignment(Qt::AlignCenter);
    Lblpasthistory->setCaption(QStringLiteral("past history"));
    gamblewin = new Picture(pandouble, inPanel(700, 5000, 2250, 450));
    gamblewin->hide();
    gamblelose = new Picture(pandouble, inPanel(720, 5040, 2250, 450));
    gamblelose->hide();

    // The panels lie above the reel windows they overlap.
    pannomoney->raise();
    pandouble->raise();

    Timer1 = new Timer(this, 150);
    Timer2 = new Timer(this, 100);
    Timer4 = new Timer(this, 100);
    Timerfreespins = new Timer(this, 100);
    Timerwincounter = new Timer(this, 100);
    Timerrespin = new Timer(this, 2000);

    QMenuBar* bar = menuBar();
    // The menu bar is drawn in the system's menu font, not the window's: every
    // property set, so that none comes from the window font.
    QFont menuFont = QApplication::font("QMenuBar");
    menuFont.setResolveMask(QFont::AllPropertiesResolved);
    bar->setFont(menuFont);
    mnuabout = bar->addAction(QStringLiteral("&about"));
    mnuzerocredit = bar->addAction(QStringLiteral("&Zero Credit"));
    mnuptble = bar->addAction(QStringLiteral("&Paytable"));
    mnuplayer = bar->addAction(QStringLiteral("Options"));
    mnuquickcredit = bar->addAction(QStringLiteral("Quick Credit"));
    mnuexit = bar->addAction(QStringLiteral("&exit"));

    // Settle the fixed outer size now, so that showing the window does not
    // resize it (a resize on showing would drop its requested place).
    layout()->activate();
    setFixedSize(sizeHint());

    qApp->installEventFilter(this);
}

BrevWindow::~BrevWindow() {
    qApp->removeEventFilter(this);
}

DirectFrames* BrevWindow::directFrames() {
    // Opened once per native window: the window is made anew if it is
    // destroyed and shown again, and the frames must follow it.
    const WId id = internalWinId();
    if (id != directFramesFor_) {
        directFrames_.reset();
        directFramesFor_ = id;
        if (id)
            directFrames_ = DirectFrames::open(this);
    }
    return directFrames_.get();
}

void BrevWindow::updateSegments() {
    // A line tick changes a few small segments; repainting the whole surface
    // would repaint every control on it.
    QRegion changed;
    for (std::size_t i = 1; i < Lineflash.size(); ++i) {
        changed += segmentBounds(segmentsOnScreen_[i]);
        changed += segmentBounds(Lineflash[i]);
    }
    segmentsOnScreen_ = Lineflash;
    if (!changed.isEmpty())
        surface->update(changed);
}

void BrevWindow::hideCellBoxes() {
    for (int i = 1; i <= 15; ++i)
        flasher[std::size_t(i)]->hide();
}

void BrevWindow::setMachineButtonsEnabled(bool on) {
    for (int i = 1; i <= 6; ++i)
        play[std::size_t(i)]->setEnabled(on);
    for (int i = 1; i <= 5; ++i)
        payline[std::size_t(i)]->setEnabled(on);
    COINSIN->setEnabled(on);
}

bool BrevWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !keyPreview || !onKeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isEnabled())
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty())
        return QMainWindow::eventFilter(watched, event);
    int keyAscii = text.at(0).unicode();
    onKeyPress(keyAscii);
    // The key the handler passes on would go to the control with the focus;
    // the machine's controls take no keys, so it ends here. Ending it also
    // keeps the key from reaching this filter again on its way up.
    return true;
}

void BrevWindow::closeEvent(QCloseEvent* event) {
    // The close handler decides; the window never closes by itself.
    event->ignore();
    if (onQueryUnload)
        onQueryUnload();
}

} // namespace brev
