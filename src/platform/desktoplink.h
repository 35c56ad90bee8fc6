#pragma once
// Web pages opened by the desktop's own handler for the link.

#include "platform/services.h"

namespace brev {

class DesktopLink : public WebLink {
  public:
    // The error given when the desktop refuses a link without saying why
    // (no handler for its scheme, or no way to start one).
    static constexpr int NoHandler = 1155;

    // On failure *error is the system's errno when that names a cause,
    // otherwise NoHandler.
    bool open(const QString& url, int* error) override;
};

} // namespace brev
