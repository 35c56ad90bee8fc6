#include "platform/warmup.h"

#include <QDBusConnection>

#ifdef BREV_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace brev {

std::jthread warmUpFonts() {
#ifdef BREV_HAVE_FONTCONFIG
    // The toolkit's own first call finds the configuration loaded.
    return std::jthread([] { FcInit(); });
#else
    return {};
#endif
}

std::jthread warmUpSessionBus() {
    return std::jthread([] { QDBusConnection::sessionBus(); });
}

} // namespace brev
