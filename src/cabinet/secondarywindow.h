#pragma once
// What the pay-table, about and options windows share: each is built from its
// design at every opening and destroyed when it closes, and its closing
// handler runs whether the close box or the program closes it. Also the few
// kinds of control their designs place in twips.

#include "cabinet/controls.h"
#include <QGroupBox>
#include <functional>
#include <initializer_list>

namespace brev {

class SecondaryWindow : public QWidget {
    Q_OBJECT
  public:
    SecondaryWindow(QWidget* parent, Qt::WindowFlags flags);

    // The closing handler; the window always closes after it.
    std::function<void()> onQueryUnload;
    // True once the window has begun to close.
    bool closing() const { return closing_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A window takes the focus when it opens.
    void showEvent(QShowEvent* event) override;

  private:
    bool closing_ = false;
};

// Sets the Tab order of a window's controls to the order given.
void setTabChain(std::initializer_list<QWidget*> controls);

// A label at its design place, its caption top-left.
Label* placeLabel(QWidget* parent, QRect place, const QFont& font, const QColor& colour,
                  const QString& caption = {});
// A label with a single black border on an opaque background.
Label* boxedLabel(QWidget* parent, QRect place, const QFont& font, const QColor& colour,
                  const QColor& background);
// A 3-D command button with a 2-pixel bevel and a caption, in the Tab order
// and pressed by Space or Enter while it has the focus.
PicButton* commandButton(QWidget* parent, QRect place, const QString& caption, const QFont& font,
                         const QColor& colour);

// A framed container with a caption in its top edge; its option buttons form
// one group. The etched border runs through the middle of the caption, so a
// control placed just below the caption lies inside the frame.
class CaptionedFrame : public QGroupBox {
    Q_OBJECT
  public:
    CaptionedFrame(QWidget* parent, QRect place, const QString& caption);
    // The height of the border's top line: the middle of the caption.
    int borderTop() const;
    // Where the caption stands, breaking the top line.
    QRect captionRect() const;

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace brev
