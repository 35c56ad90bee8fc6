/*
 * Picks how the game reads and switches the screen resolution. makeDisplayMode returns an
 * XRandR-backed mode only when XRandR support is compiled in, Qt runs on the xcb platform and the
 * X server reports the RandR extension; otherwise it returns NoDisplayMode. XRandrDisplay keeps
 * only the Xlib display and builds a fresh ScreenConfig for each call, so every answer reflects
 * the server's present state. A switch is accepted only for a size that exactly matches an offered
 * entry.
 */
#include "platform/xrandrdisplay.h"

#include <QGuiApplication>
#include <QScreen>

#ifdef BREV_HAVE_XRANDR
#include <QtGui/qguiapplication_platform.h>
// Xlib after every Qt header: it defines macros (None, Bool, Status) that
// clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace brev {

std::vector<ScreenSize> NoDisplayMode::modes() {
    return {current()};
}

ScreenSize NoDisplayMode::current() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Logical size times the pixel ratio gives device pixels: 1280x720 at ratio 1.5 reports
    // 1920x1080.
    const QSize size = screen->size() * screen->devicePixelRatio();
    return {size.width(), size.height()};
}

bool NoDisplayMode::change(ScreenSize size) {
    // Nothing is ever switched: the answer only says whether the requested size is already in
    // effect.
    return size == current();
}

#ifdef BREV_HAVE_XRANDR

namespace {

// The root window's screen configuration, read afresh for every call so the
// answers follow changes made by anyone else.
class ScreenConfig {
  public:
    // XRRGetScreenInfo may return null, so every member checks config_ before using it.
    explicit ScreenConfig(Display* display)
        : display_(display), root_(DefaultRootWindow(display)),
          config_(XRRGetScreenInfo(display, root_)) {}
    ~ScreenConfig() {
        if (config_)
            XRRFreeScreenConfigInfo(config_);
    }
    // The destructor frees config_, so a copy would free it twice.
    ScreenConfig(const ScreenConfig&) = delete;
    ScreenConfig& operator=(const ScreenConfig&) = delete;

    std::vector<ScreenSize> sizes() const {
        std::vector<ScreenSize> list;
        if (!config_)
            return list;
        int count = 0;
        const XRRScreenSize* entries = XRRConfigSizes(config_, &count);
        for (int i = 0; i < count; ++i)
            list.push_back({entries[i].width, entries[i].height});
        return list;
    }

    ScreenSize current() const {
        const std::vector<ScreenSize> list = sizes();
        Rotation rotation = 0;
        // Without a config the index is 0 against an empty list. That index, or any index past the
        // list, falls back to the default screen's Xlib dimensions.
        const SizeID id = config_ ? XRRConfigCurrentConfiguration(config_, &rotation) : 0;
        if (id < list.size())
            return list[id];
        return {DisplayWidth(display_, DefaultScreen(display_)),
                DisplayHeight(display_, DefaultScreen(display_))};
    }

    // Switches to entry `id` of sizes() in the present rotation; the refresh
    // rate is left to the server.
    bool set(int id) {
        if (!config_)
            return false;
        Rotation rotation = 0;
        // The current rotation is read only so the switch keeps it.
        XRRConfigCurrentConfiguration(config_, &rotation);
        const Status status =
            XRRSetScreenConfig(display_, config_, root_, SizeID(id), rotation, CurrentTime);
        // Waits until the server has handled the request, so a ScreenConfig read right after sees
        // the new size.
        XSync(display_, False);
        return status == RRSetConfigSuccess;
    }

  private:
    Display* display_;
    Window root_;
    XRRScreenConfiguration* config_;
};

class XRandrDisplay : public DisplayMode {
  public:
    explicit XRandrDisplay(Display* display) : display_(display) {}

    std::vector<ScreenSize> modes() override { return ScreenConfig(display_).sizes(); }
    ScreenSize current() override { return ScreenConfig(display_).current(); }

    bool change(ScreenSize size) override {
        // A single snapshot supplies both the list and the switch, so the matched index refers to
        // the same entries that set() applies.
        ScreenConfig config(display_);
        const std::vector<ScreenSize> offered = config.sizes();
        for (std::size_t i = 0; i < offered.size(); ++i)
            if (offered[i] == size)
                return config.set(int(i));
        // A size absent from the list is refused without sending any request.
        return false;
    }

  private:
    Display* display_;
};

Display* x11Display() {
    // Only the xcb platform exposes an Xlib display; any other platform gets NoDisplayMode.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return nullptr;
    Display* display = x11->display();
    if (!display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    // A server without RandR also falls back to NoDisplayMode.
    if (!XRRQueryExtension(display, &eventBase, &errorBase))
        return nullptr;
    return display;
}

} // namespace

std::unique_ptr<DisplayMode> makeDisplayMode() {
    if (Display* display = x11Display())
        return std::make_unique<XRandrDisplay>(display);
    return std::make_unique<NoDisplayMode>();
}

#else

std::unique_ptr<DisplayMode> makeDisplayMode() {
    return std::make_unique<NoDisplayMode>();
}

#endif

} // namespace brev
