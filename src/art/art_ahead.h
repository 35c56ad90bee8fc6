#pragma once
// Pictures painted ahead of their first use: the main window's start-up
// pictures are painted on threads of their own while the window is being
// built (for the art's own makers; the rest of the program sees only art.h).

#include <QImage>
#include <QPixmap>
#include <future>
#include <mutex>
#include <vector>

namespace brev::art {

// One painting (a picture or a set of them), done once by whichever thread
// asks first; its one taker waits for it if another thread is painting it.
template <class T> class Ahead {
  public:
    explicit Ahead(T (*paint)()) : paint_(paint) {}
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;

    // Paints on the calling thread unless it is painted or being painted.
    void paint() {
        std::call_once(painted_, [this] { result_.set_value(paint_()); });
    }
    // The painting, for its one taker.
    T take() {
        paint();
        return done_.get();
    }

  private:
    T (*paint_)();
    std::once_flag painted_;
    std::promise<T> result_;
    std::future<T> done_ = result_.get_future();
};

// The one Ahead of painting routine `paint`: made on first use, never freed.
template <auto paint> auto& aheadOf() {
    static auto* const ahead = new Ahead<decltype(paint())>(paint);
    return *ahead;
}

using Images = std::vector<QImage>;

// The images as pixmaps, in order (GUI thread).
std::vector<QPixmap> pixmaps(Images images);

// The emblem of the window icon and the background: 30 x 30.
const QImage& emblemImage();

// Paint the pictures of their own source files, as Ahead::paint does.
void paintLetteredSymbols();
void paintObjectSymbols();
void paintGambleArt();

} // namespace brev::art
