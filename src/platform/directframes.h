#pragma once
// Frames put straight onto a window of an X server, from copies of pictures
// that the server holds. Copying part of such a picture is one small request:
// no painting in this process, no transfer of pixels and no wait for the
// server, where a frame painted through Qt costs all three.

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace brev {

class DirectFrames {
  public:
    // Frames for `window`, a top-level widget with a window of its own; null
    // where the window system is not X (or brev was built without it), or
    // where the window's pixels are not 24-bit true colour at one device
    // pixel per pixel, the one form the copies are made for.
    static std::unique_ptr<DirectFrames> open(QWidget* window);
    virtual ~DirectFrames() = default;

    // The native window these frames go to.
    virtual quintptr window() const = 0;

    // Copies `source` of `picture` to `to`, in the window's own coordinates.
    // The server keeps one picture per `slot` (0 to 15) and is sent a new one
    // when the slot's picture changes. False, with nothing drawn, when the
    // picture can't be put there: the caller then paints the frame itself.
    virtual bool copy(int slot, const QPixmap& picture, QRect source, QPoint to) = 0;

    // Sends the copies made since the last call. Returns the slots whose
    // pictures the server has turned down since then (out of memory, say):
    // their copies drew nothing, so their callers must paint those frames
    // themselves, and copy() refuses those pictures from now on.
    virtual std::vector<int> flush() = 0;
};

} // namespace brev
