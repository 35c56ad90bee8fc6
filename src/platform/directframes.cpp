#include "platform/directframes.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#ifdef BREV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace brev {

#ifdef BREV_HAVE_XCB

namespace {

// Whether `visual` of depth `depth` holds a pixel as 0x00RRGGBB in 32 bits in
// the byte order of this machine (little-endian), the layout of a QImage in
// Format_RGB32: then a picture's rows go to the server as they stand.
bool plainTrueColour(const xcb_setup_t* setup, xcb_visualid_t visual, std::uint8_t depth) {
    if (depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            thirtyTwoBits = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!thirtyTwoBits)
        return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return d.data->depth == depth &&
                           v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                           v.data->blue_mask == 0xff;
    return false;
}

class XcbFrames : public DirectFrames {
  public:
    XcbFrames(xcb_connection_t* c, xcb_window_t window) : c_(c), window_(window) {
        gc_ = xcb_generate_id(c_);
        // No exposure events for the copies: their sources are always whole.
        const std::uint32_t noExposures = 0;
        xcb_create_gc(c_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }

    ~XcbFrames() override {
        // The connection ends with the application.
        if (!qGuiApp)
            return;
        for (Slot& s : slots_)
            release(s);
        xcb_free_gc(c_, gc_);
        xcb_flush(c_);
    }

    quintptr window() const override { return window_; }

    bool copy(int slot, const QPixmap& picture, QRect source, QPoint to) override {
        if (slot < 0 || slot >= int(slots_.size()) || picture.isNull() ||
            picture.devicePixelRatio() != 1.0 || source.isEmpty() ||
            !QRect(QPoint(), picture.size()).contains(source))
            return false;
        Slot& s = slots_[std::size_t(slot)];
        const qint64 key = picture.cacheKey();
        if (key == s.refused)
            return false;
        if (key != s.key && !send(s, picture))
            return false;
        xcb_copy_area(c_, s.pixmap, window_, gc_, std::int16_t(source.x()),
                      std::int16_t(source.y()), std::int16_t(to.x()), std::int16_t(to.y()),
                      std::uint16_t(source.width()), std::uint16_t(source.height()));
        return true;
    }

    std::vector<int> flush() override {
        // A picture sent in an earlier frame has long reached the server, so
        // asking how it went costs one short round trip, and only then.
        std::vector<int> refused;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (!s.checkPending || s.sentInFrame)
                continue;
            s.checkPending = false;
            if (xcb_generic_error_t* error = xcb_request_check(c_, s.sent)) {
                std::free(error);
                const qint64 key = s.key;
                release(s);
                s.refused = key;
                refused.push_back(int(i));
            }
        }
        for (Slot& s : slots_)
            s.sentInFrame = false;
        xcb_flush(c_);
        return refused;
    }

  private:
    struct Slot {
        qint64 key = 0;
        qint64 refused = 0; // a picture the server turned down
        xcb_pixmap_t pixmap = 0;
        xcb_void_cookie_t sent{};
        bool checkPending = false;
        bool sentInFrame = false;
    };

    // Frees the slot's pixmap, after collecting the answer to its upload so
    // that a late error can't reach the toolkit's handler.
    void release(Slot& s) {
        if (s.checkPending)
            std::free(xcb_request_check(c_, s.sent));
        if (s.pixmap)
            xcb_free_pixmap(c_, s.pixmap);
        s.key = 0;
        s.pixmap = 0;
        s.checkPending = false;
    }

    // Puts `picture` into a new pixmap of the server for slot `s`, in bands
    // of rows that each fit one request. Nothing here waits for the server:
    // the last band is checked at the next frame's flush, which learns then
    // whether the server took the whole picture.
    bool send(Slot& s, const QPixmap& picture) {
        release(s);
        if (picture.width() > 0x7fff || picture.height() > 0x7fff)
            return false;
        const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
        s.pixmap = xcb_generate_id(c_);
        xcb_create_pixmap(c_, 24, s.pixmap, window_, std::uint16_t(image.width()),
                          std::uint16_t(image.height()));
        // The longest request, in bytes, less the put request's own header.
        const std::size_t longest =
            std::min<std::size_t>(std::size_t(xcb_get_maximum_request_length(c_)) * 4, 1u << 22) -
            64;
        const std::size_t rowBytes = std::size_t(image.bytesPerLine());
        const int band = std::max(1, int(longest / rowBytes));
        for (int y = 0; y < image.height(); y += band) {
            const int rows = std::min(band, image.height() - y);
            const auto put = y + band < image.height() ? xcb_put_image : xcb_put_image_checked;
            s.sent = put(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, s.pixmap, gc_, std::uint16_t(image.width()),
                         std::uint16_t(rows), 0, std::int16_t(y), 0, 24,
                         std::uint32_t(rowBytes * std::size_t(rows)), image.constScanLine(y));
        }
        s.key = picture.cacheKey();
        s.checkPending = true;
        s.sentInFrame = true;
        return true;
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_gcontext_t gc_ = 0;
    std::array<Slot, 16> slots_{};
};

} // namespace

std::unique_ptr<DirectFrames> DirectFrames::open(QWidget* window) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window || !window->isWindow() || !window->windowHandle() ||
        window->devicePixelRatio() != 1.0)
        return nullptr;
    xcb_connection_t* c = x11->connection();
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    const auto id = xcb_window_t(window->winId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const bool plain = attributes && geometry &&
                       plainTrueColour(xcb_get_setup(c), attributes->visual, geometry->depth);
    std::free(attributes);
    std::free(geometry);
    if (!plain)
        return nullptr;
    return std::make_unique<XcbFrames>(c, id);
}

#else

std::unique_ptr<DirectFrames> DirectFrames::open(QWidget*) {
    return nullptr;
}

#endif

} // namespace brev
