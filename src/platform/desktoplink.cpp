/*
 * Opens a link with the desktop's handler and maps a failure to an error code.
 */
#include "platform/desktoplink.h"

#include <QDesktopServices>
#include <QUrl>
#include <cerrno>

namespace brev {

bool DesktopLink::open(const QString& url, int* error) {
    // Cleared first, so that an errno left from earlier is not reported as this call's cause.
    errno = 0;
    const bool opened = QDesktopServices::openUrl(QUrl(url));
    const int cause = errno;
    if (!opened && error)
        *error = cause != 0 ? cause : NoHandler;
    return opened;
}

} // namespace brev
