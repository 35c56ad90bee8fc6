#include "cabinet/secondarywindow.h"

#include <QCloseEvent>

namespace brev {

SecondaryWindow::SecondaryWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(dialogFont());
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    closing_ = true;
    if (onQueryUnload)
        onQueryUnload();
    event->accept();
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
    return button;
}

QGroupBox* captionedFrame(QWidget* parent, QRect place, const QString& caption) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setGeometry(place);
    frame->setFont(comicFont(9.75));
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    frame->setPalette(p);
    return frame;
}

} // namespace brev
