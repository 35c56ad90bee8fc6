#pragma once
// The small set of controls the machine's windows are built from: labels,
// picture boxes, picture buttons, option buttons, timers and line segments.
// Places and sizes are given in twips (15 to a pixel) and converted once here.

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace brev {

class DirectFrames;

// Twips to pixels, to the nearest pixel.
int px(int twips);
QRect twipsRect(int left, int top, int width, int height);

// The casual, hand-lettered face of the cabinet's lettering (Comic Neue, from
// Debian's fonts-comic-neue), which suits a cheerful seaside machine.
QFont comicFont(double points, bool bold = true);
// The plain sans-serif face (Liberation Sans) of the secondary windows' text
// and dialog controls.
QFont dialogFont(double points = 8.25, bool bold = false);
// The serif face (Liberation Serif) of the about window's title.
QFont serifFont(double points, bool bold = true);

// Places a window's outer frame (title bar included) at the top-left corner
// of the screen, whether it is shown yet or not.
void moveToTopLeft(QWidget& window);

// A control's own flags, independent of its window: a control inside a
// disabled or hidden window keeps them.
inline bool enabledFlag(const QWidget* w) {
    return !w->testAttribute(Qt::WA_ForceDisabled);
}
inline bool shownFlag(const QWidget* w) {
    return !w->isHidden();
}

// A text label. A growing label sizes itself to its caption on one line and
// keeps its left and top edges.
class Label : public QLabel {
    Q_OBJECT
  public:
    enum class Size { Fixed, Grows };
    Label(QWidget* parent, QRect geometry, Size size = Size::Fixed);
    void setCaption(const QString& text);
    QString caption() const { return text(); }
    void setColour(const QColor& colour);

  private:
    Size size_;
};

// An image control or picture box: shows its picture at its own size from the
// top-left corner, over an optional background colour and border.
class Picture : public QWidget {
    Q_OBJECT
  public:
    Picture(QWidget* parent, QRect geometry);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    void setBackground(const QColor& colour) { background_ = colour; }
    // A border of this many pixels drawn around the picture (sunken when
    // `sunken`), the picture inside it.
    void setBorder(int width, bool sunken);
    // Resize to the picture plus the border.
    void sizeToPicture();

  protected:
    void paintEvent(QPaintEvent*) override;
    // The background, border and picture, as the paint event draws them.
    void paintPicture(QPainter& p);

  private:
    QPixmap picture_;
    QColor background_;
    int border_ = 0;
    bool sunken_ = false;
};

// A reel window and its strip. The strip is a Picture that holds the strip's
// picture and its place in the window but is never shown itself: the window
// paints the part of the strip in view, and its own colour where the strip
// does not reach. A strip moved on every frame of the reel animation then
// costs one repaint of its window; a shown child widget moved on every frame
// would also have Qt scroll it on screen and work out what overlaps it.
// During a reel animation (ReelFrames) a move may instead go straight to the
// screen.
class ReelWindow : public Picture {
    Q_OBJECT
  public:
    ReelWindow(QWidget* parent, QRect geometry, QRect stripGeometry);
    Picture* strip() const { return strip_; }
    void setStripPicture(const QPixmap& picture);
    // Put the strip's top `top` pixels below the window's top.
    void moveStrip(int top);

  signals:
    void stripMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class ReelFrames;
    // What of the window the strip's picture covers.
    QRect coveredByStrip() const;
    // Puts the window's frame straight on screen; false when it can't be.
    bool putOnScreen();

    Picture* strip_;
    DirectFrames* direct_ = nullptr;
    int slot_ = 0;
};

// A picture button: its face is a picture (stretched, centred or sizing the
// button) and it may carry a caption. Unless it is pressed by keys it has no
// keyboard action of its own: keys reach the window's key handler, not the
// button.
class PicButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum class Fit { Stretch, Centre, SizeToFace };
    PicButton(QWidget* parent, QRect geometry, Fit fit = Fit::Stretch);
    void setFace(const QPixmap& face);
    const QPixmap& face() const { return face_; }
    void setBevel(int width) { bevel_ = width; }
    void setCaptionColour(const QColor& colour) { captionColour_ = colour; }
    // A display-only button stays disabled but should not look dimmed.
    void setDimWhenDisabled(bool dim) { dimWhenDisabled_ = dim; }
    // A button pressed by keys takes the focus by Tab and by a click, and is
    // pressed by Space (on its release) or Enter while it has the focus.
    void setPressedByKeys(bool on);
    // Setting the button's value from code: runs its click handler at once
    // when its own enabled flag is on, hidden or not; a disabled button does
    // nothing.
    void press();
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    const QPixmap& scaledFace(QSize size);

    QPixmap face_;
    QPixmap scaledFace_;
    qint64 scaledFaceOf_ = 0;
    Fit fit_;
    int bevel_ = 0;
    bool dimWhenDisabled_ = true;
    bool pressedByKeys_ = false;
    QColor captionColour_ = Qt::black;
};

// An option button of a group (one group per container): selecting it from
// code, by a click, by Space or by an arrow key runs its click handler at
// once. It takes the focus by Tab and by a click; the arrow keys move the
// focus to the next or previous option of its group and select that one.
class OptionButton : public QAbstractButton {
    Q_OBJECT
  public:
    OptionButton(QWidget* parent, QRect geometry, const QString& caption = {});
    // Selects this option, clears the others of its container and runs the
    // click handler, even when it was selected already.
    void select();
    bool selected() const { return isChecked(); }
    void setCaptionColour(const QColor& colour) { captionColour_ = colour; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    QColor captionColour_ = Qt::black;
};

// A window timer whose enabled flag starts and stops it; enabling a running
// timer leaves its countdown alone.
class Timer : public QTimer {
    Q_OBJECT
  public:
    Timer(QObject* parent, int intervalMs);
    void setEnabled(bool on);
    bool enabled() const { return isActive(); }
};

// A line control drawn on its window's surface, beneath every child control.
struct LineSegment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips
    QColor colour = Qt::black;
    bool visible = false;
};

} // namespace brev
