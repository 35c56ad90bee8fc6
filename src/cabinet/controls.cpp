/*
 * Builds the window's controls on Qt widgets: labels that can widen to their caption, bevelled
 * pictures, reel windows that show a moving strip, picture buttons, option buttons and timers,
 * plus twip conversion, fonts and window placement. A ReelWindow owns a hidden strip Picture.
 * moveStrip shifts the strip, signals stripMoved, and then either copies the visible part straight
 * to screen through DirectFrames or asks for a repaint. paintEvent draws the strip's picture over
 * the window's own picture. Buttons paint their own face, caption, dimming and focus mark, and are
 * pressed by mouse, keys or press().
 */
#include "cabinet/controls.h"

#include "platform/directframes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

namespace brev {

// Fifteen twips make one pixel, rounded to nearest: 1440 twips give 96 pixels, and 22 give 1
// because 1.47 rounds down.
int px(int twips) {
    return int(std::lround(twips / 15.0));
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

namespace {

// The family is asked for by name; the style hint lets Qt match a similar family when that one is
// not installed.
QFont font(const QString& family, QFont::StyleHint hint, double points, bool bold) {
    QFont f(family);
    f.setStyleHint(hint);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A raised (or sunken) edge `width` pixels wide inside `rect`.
void drawBevel(QPainter& p, const QRect& rect, int width, bool sunken) {
    const QColor dark(96, 96, 96), light(255, 255, 255);
    // Each pass draws a one-pixel ring and steps one pixel inward. Top and left take the light
    // colour when raised and the dark one when sunken. A width of 0 draws nothing.
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(sunken ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sunken ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

} // namespace

QFont comicFont(double points, bool bold) {
    return font(QStringLiteral("Comic Neue"), QFont::Cursive, points, bold);
}

QFont dialogFont(double points, bool bold) {
    return font(QStringLiteral("Liberation Sans"), QFont::SansSerif, points, bold);
}

QFont serifFont(double points, bool bold) {
    return font(QStringLiteral("Liberation Serif"), QFont::Serif, points, bold);
}

void moveToTopLeft(QWidget& window) {
    // A window not shown yet has no frame: ask for the frame's place, not the
    // client area's, or the title bar ends up above the screen.
    window.winId();
    // winId() above makes the native window, whose handle places the frame; without a handle the
    // widget itself is moved.
    if (QWindow* handle = window.windowHandle())
        handle->setFramePosition(QPoint(0, 0));
    else
        window.move(0, 0);
}

// --- Label ---------------------------------------------------------------

Label::Label(QWidget* parent, QRect geometry, Size size) : QLabel(parent), size_(size) {
    setGeometry(geometry);
    // The translucent background lets whatever is painted beneath show round the text. Plain text
    // format keeps a caption from being read as markup.
    setAttribute(Qt::WA_TranslucentBackground);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void Label::setCaption(const QString& text) {
    setText(text);
    // A growing label keeps its top-left corner and is widened to the text's advance plus 2, at
    // least 1. It is never made shorter than it is or than one line. An empty caption, for
    // example, gives a width of 2.
    if (size_ == Size::Grows) {
        const QPoint topLeft = pos();
        const QFontMetrics fm(font());
        const int w = std::max(1, fm.horizontalAdvance(text) + 2);
        setGeometry(topLeft.x(), topLeft.y(), w, std::max(height(), fm.height()));
    }
}

void Label::setColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

// --- Picture -------------------------------------------------------------

Picture::Picture(QWidget* parent, QRect geometry) : QWidget(parent) {
    setGeometry(geometry);
}

void Picture::setPicture(const QPixmap& picture) {
    // The same picture again (an animation frame that has not moved on)
    // changes nothing on screen.
    if (picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture;
    update();
}

// The border is painted inside the widget's rectangle and shifts the picture by its width.
void Picture::setBorder(int width, bool sunken) {
    border_ = width;
    sunken_ = sunken;
    update();
}

// Fits the picture inside the border on every side: a 100x50 picture with border 2 gives 104x54.
void Picture::sizeToPicture() {
    if (!picture_.isNull())
        resize(picture_.width() + 2 * border_, picture_.height() + 2 * border_);
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintPicture(p);
}

// Shared by Picture and ReelWindow. It fills with the background colour only if one was set, then
// draws the bevel, then the picture at the border's offset.
void Picture::paintPicture(QPainter& p) {
    if (background_.isValid())
        p.fillRect(rect(), background_);
    drawBevel(p, rect(), border_, sunken_);
    if (!picture_.isNull())
        p.drawPixmap(border_, border_, picture_);
}

// --- ReelWindow ----------------------------------------------------------

ReelWindow::ReelWindow(QWidget* parent, QRect geometry, QRect stripGeometry)
    : Picture(parent, geometry), strip_(new Picture(this, stripGeometry)) {
    // The strip stays hidden here. The window paints the strip's picture itself, using the strip
    // only for its position and picture.
    strip_->hide();
}

void ReelWindow::setStripPicture(const QPixmap& picture) {
    strip_->setPicture(picture);
    // The window is updated because the hidden strip paints nothing of its own.
    update();
}

void ReelWindow::moveStrip(int top) {
    // An unchanged top emits nothing and paints nothing.
    if (strip_->y() == top)
        return;
    strip_->move(strip_->x(), top);
    // Emitted before anything reaches the screen, so a listener that changes the strip's picture
    // has its new picture drawn.
    emit stripMoved();
    // When no direct copy is made, an ordinary repaint is queued instead.
    if (!putOnScreen())
        update();
}

QRect ReelWindow::coveredByStrip() const {
    // The strip's geometry, cut to its picture's size at its position, then cut to the window.
    // Example: a 100x300 window with a strip at 0,-50 of size 100x200 holding a 100x1000 picture
    // gives 0,0 100x150.
    return strip_->geometry()
        .intersected(QRect(strip_->pos(), strip_->picture().size()))
        .intersected(rect());
}

bool ReelWindow::putOnScreen() {
    if (!direct_)
        return false;
    const QRect covered = coveredByStrip();
    // A direct copy is tried only when the strip covers the whole window, since a partly covered
    // window needs its own picture beneath. The source is given in picture coordinates, the target
    // in the top-level window's.
    return covered == rect() &&
           direct_->copy(slot_, strip_->picture(), covered.translated(-strip_->pos()),
                         mapTo(window(), covered.topLeft()));
}

void ReelWindow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The strip's picture covers what the strip holds of the window.
    const QPixmap& picture = strip_->picture();
    const QRect covered = coveredByStrip();
    // Only the part of the repaint region that the strip does not cover gets the window's own
    // picture, so nothing is painted twice.
    const QRegion uncovered = event->region() - covered;
    if (!uncovered.isEmpty()) {
        p.save();
        p.setClipRegion(uncovered);
        paintPicture(p);
        p.restore();
    }
    if (!covered.isEmpty())
        p.drawPixmap(covered, picture, covered.translated(-strip_->pos()));
}

// --- PicButton -----------------------------------------------------------

PicButton::PicButton(QWidget* parent, QRect geometry, Fit fit)
    : QAbstractButton(parent), fit_(fit) {
    setGeometry(geometry);
    // Click focus only, so Tab reaches the button only after setPressedByKeys turns keys on.
    setFocusPolicy(Qt::ClickFocus);
}

void PicButton::setFace(const QPixmap& face) {
    face_ = face;
    // A SizeToFace button grows to the face plus the bevel on each side; a null face leaves the
    // size unchanged.
    if (fit_ == Fit::SizeToFace && !face_.isNull())
        resize(face_.width() + 2 * bevel_, face_.height() + 2 * bevel_);
    update();
}

void PicButton::press() {
    // Emits clicked only while enabledFlag allows it. Cabinet's space bar handler presses the bet
    // buttons this way.
    if (enabledFlag(this))
        emit clicked();
}

QSize PicButton::sizeHint() const {
    // Reports the size it already has as its preferred size.
    return size();
}

void PicButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool down = isDown();
    QRect inner = rect().adjusted(bevel_, bevel_, -bevel_, -bevel_);
    // Paint order: the button colour and bevel (only when there is a bevel), the face, the
    // caption, the veil, then the focus dots. While held, the face and caption shift one pixel
    // down and right.
    if (bevel_ > 0) {
        p.fillRect(rect(), palette().button());
        drawBevel(p, rect(), bevel_, down);
    }
    if (down)
        inner.translate(1, 1);
    if (!face_.isNull()) {
        // Stretched faces come from the scaledFace cache; other faces are centred at their own
        // size.
        if (fit_ == Fit::Stretch)
            p.drawPixmap(inner.topLeft(), scaledFace(inner.size()));
        else
            p.drawPixmap(inner.center() - QPoint(face_.width() / 2, face_.height() / 2), face_);
    }
    // A caption made only of spaces is not drawn.
    if (!text().trimmed().isEmpty()) {
        p.setFont(font());
        p.setPen(enabledFlag(this) ? captionColour_ : QColor(128, 128, 128));
        p.drawText(inner, Qt::AlignCenter, text());
    }
    if (!enabledFlag(this) && dimWhenDisabled_ && !face_.isNull()) {
        // A disabled picture button reads as dimmed.
        p.fillRect(inner, QColor(255, 255, 255, 90));
    }
    if (hasFocus() && bevel_ > 0) {
        p.setPen(QPen(QColor(0, 0, 0, 140), 1, Qt::DotLine));
        p.drawRect(inner.adjusted(2, 2, -3, -3));
    }
}

const QPixmap& PicButton::scaledFace(QSize size) {
    // Smoothing a face to the button's size is costly; it is done once per
    // face and size, painted exactly as a scaled drawing would paint it.
    if (face_.size() == size)
        return face_;
    // One scaled copy is kept, keyed by target size and the face's cacheKey. A new face or a new
    // size rebuilds it.
    if (scaledFace_.size() != size || scaledFaceOf_ != face_.cacheKey()) {
        QPixmap scaled(size);
        scaled.fill(Qt::transparent);
        QPainter p(&scaled);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(scaled.rect(), face_);
        p.end();
        scaledFace_ = scaled;
        scaledFaceOf_ = face_.cacheKey();
    }
    return scaledFace_;
}

void PicButton::setPressedByKeys(bool on) {
    pressedByKeys_ = on;
    // Turning keys on also lets Tab give the button focus; turning them off restores click focus.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void PicButton::keyPressEvent(QKeyEvent* e) {
    if (pressedByKeys_) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // One press per stroke, however long the key is held.
            if (!e->isAutoRepeat())
                press();
            e->accept();
            return;
        case Qt::Key_Space:
            // Held down until the key is released, like a click.
            QAbstractButton::keyPressEvent(e);
            return;
        default:
            break;
        }
    }
    // Other keys, and every key while keys are off, are ignored and pass on to the parent.
    e->ignore();
}
void PicButton::keyReleaseEvent(QKeyEvent* e) {
    if (pressedByKeys_ && e->key() == Qt::Key_Space)
        QAbstractButton::keyReleaseEvent(e);
    else
        e->ignore();
}

// --- OptionButton --------------------------------------------------------

OptionButton::OptionButton(QWidget* parent, QRect geometry, const QString& caption)
    : QAbstractButton(parent) {
    setGeometry(geometry);
    setText(caption);
    setCheckable(true);
    // Qt's exclusivity is off; select() unchecks the siblings itself, so a group is whatever
    // shares a parent widget.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
}

// Checks this option and emits clicked even when it was already checked.
void OptionButton::select() {
    if (parentWidget()) {
        for (auto* other : parentWidget()->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly))
            if (other != this)
                other->setChecked(false);
    }
    setChecked(true);
    emit clicked();
}

QSize OptionButton::sizeHint() const {
    return size();
}

void OptionButton::mouseReleaseEvent(QMouseEvent* e) {
    // Only a left release inside the button, after the button went down, selects it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isDown()) {
        setDown(false);
        select();
        e->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void OptionButton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Space:
        // Space only holds the option down; selection happens on the release.
        if (!e->isAutoRepeat())
            setDown(true);
        e->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
        if (!parentWidget()) {
            e->ignore();
            return;
        }
        // The options of this group that can be chosen, in their order.
        QList<OptionButton*> group;
        // This option stays in the list even when disabled or hidden, so indexOf always finds it.
        for (auto* o : parentWidget()->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly))
            if (o == this || (o->isEnabled() && o->isVisibleTo(parentWidget())))
                group.append(o);
        const qsizetype step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Left ? -1 : 1;
        // Adding the group size before the modulo wraps a step back from the first option to the
        // last. With 3 options and this one at 0, Up gives (0 - 1 + 3) % 3 = 2.
        OptionButton* next = group[(group.indexOf(this) + step + group.size()) % group.size()];
        e->accept();
        // In a group of one, next is this option and nothing changes.
        if (next != this) {
            next->setFocus(Qt::OtherFocusReason);
            next->select();
        }
        return;
    }
    default:
        e->ignore();
    }
}

void OptionButton::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && isDown()) {
        setDown(false);
        select();
        e->accept();
        return;
    }
    e->ignore();
}

void OptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle is 13 pixels across, or smaller on buttons under 15 pixels tall. It is centred
    // vertically, and the half-pixel offsets land its one-pixel outline on whole pixels.
    const int d = std::min(13, height() - 2);
    const QRectF circle(1.5, (height() - d) / 2.0 + 0.5, d - 1, d - 1);
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(circle.adjusted(3.5, 3.5, -3.5, -3.5));
    }
    p.setFont(font());
    p.setPen(isEnabled() ? captionColour_ : QColor(128, 128, 128));
    // The caption starts 5 pixels right of the circle's width.
    const QRect captionRect = rect().adjusted(d + 5, 0, 0, 0);
    p.drawText(captionRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        // A dotted box round the caption, or round the circle when the option
        // has no caption.
        const QRect mark =
            text().isEmpty() ? circle.toAlignedRect().adjusted(-1, -1, 1, 1)
                             : p.boundingRect(captionRect, Qt::AlignVCenter | Qt::AlignLeft, text())
                                   .adjusted(-2, 0, 1, 0);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Cut to the widget's rectangle less its last row and column, so the dotted box stays
        // inside the widget.
        p.drawRect(mark & rect().adjusted(0, 0, -1, -1));
    }
}

// --- Timer ---------------------------------------------------------------

Timer::Timer(QObject* parent, int intervalMs) : QTimer(parent) {
    setInterval(intervalMs);
}

void Timer::setEnabled(bool on) {
    // Enabling a running timer leaves its current interval running instead of restarting it;
    // disabling always stops it.
    if (on) {
        if (!isActive())
            start();
    } else {
        stop();
    }
}

} // namespace brev
