#pragma once
// The desktop's dots per inch as the user set them.

#include "platform/services.h"

namespace brev {

class QtScreenDpi : public ScreenDpi {
  public:
    // Qt scales a desktop set above 96 dpi and then reports 96 logical dpi
    // with a device pixel ratio above 1; the product is the setting itself.
    // Without a screen the answer is 96.
    int dotsPerInch() override;
};

} // namespace brev
