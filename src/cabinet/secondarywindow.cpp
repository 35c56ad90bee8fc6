/*
 * Gives the pay-table, about and options windows one closing path and one focus rule, and builds
 * their controls at given rectangles. closeEvent marks the window as closing, runs onQueryUnload
 * and then always accepts, so with WA_DeleteOnClose the widget goes away after the handler
 * returns. boxedLabel starts from placeLabel and makes the label opaque and bordered through a
 * style sheet. CaptionedFrame paints its own etched frame from borderTop and captionRect.
 */
#include "cabinet/secondarywindow.h"

#include <QCloseEvent>
#include <QPainter>

namespace brev {

SecondaryWindow::SecondaryWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(dialogFont());
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    // Set before the handler runs, so code the handler reaches can see through closing() that the
    // window is already going.
    closing_ = true;
    if (onQueryUnload)
        onQueryUnload();
    // Accepted whatever the handler did: no handler can keep the window open.
    event->accept();
}

void SecondaryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activateWindow();
}

void setTabChain(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // The first control only starts the chain; each later one is put after the one before it.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

Label* placeLabel(QWidget* parent, QRect place, const QFont& font, const QColor& colour,
                  const QString& caption) {
    auto* label = new Label(parent, place);
    label->setFont(font);
    label->setColour(colour);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setCaption(caption);
    return label;
}

Label* boxedLabel(QWidget* parent, QRect place, const QFont& font, const QColor& colour,
                  const QColor& background) {
    Label* label = placeLabel(parent, place, font, colour);
    // Both attributes are cleared so that the style sheet's background colour is painted behind
    // the caption.
    label->setAttribute(Qt::WA_TranslucentBackground, false);
    label->setAttribute(Qt::WA_NoSystemBackground, false);
    // The border is black whatever colour the caption has.
    label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid black; padding-left: 1px; "
                                        "background-color: %1; color: %2; }")
                             .arg(background.name(), colour.name()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

PicButton* commandButton(QWidget* parent, QRect place, const QString& caption, const QFont& font,
                         const QColor& colour) {
    auto* button = new PicButton(parent, place);
    button->setBevel(2);
    button->setFont(font);
    button->setCaptionColour(colour);
    button->setText(caption);
    button->setPressedByKeys(true);
    return button;
}

CaptionedFrame::CaptionedFrame(QWidget* parent, QRect place, const QString& caption)
    : QGroupBox(caption, parent) {
    setGeometry(place);
    setFont(comicFont(9.75));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
}

int CaptionedFrame::borderTop() const {
    // Half the font's line height: with a 14-pixel line the top line sits at y 7, level with the
    // caption's middle.
    return QFontMetrics(font()).height() / 2;
}

QRect CaptionedFrame::captionRect() const {
    const QFontMetrics fm(font());
    return QRect(8, 0, fm.horizontalAdvance(title()), fm.height());
}

void CaptionedFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int top = borderTop();
    const QRect caption = captionRect();
    // An etched groove: a grey line with a white one just inside and below,
    // broken where the caption stands.
    p.setClipRegion(QRegion(rect()).subtracted(caption.adjusted(-2, 0, 2, 0)));
    p.setPen(QColor(128, 128, 128));
    p.drawRect(QRect(0, top, width() - 2, height() - top - 2));
    p.setPen(Qt::white);
    // The white rectangle is the grey one moved one pixel right and down; the -2 keeps its right
    // and bottom edges inside the widget.
    p.drawRect(QRect(1, top + 1, width() - 2, height() - top - 2));
    p.setClipping(false);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

} // namespace brev
