#include "cabinet/gameboxes.h"

namespace brev {

void GameBoxes::show(const QString& title, const QString& text, Icon icon) {
    if (!closed_)
        boxes_.show(title, text, icon);
}

bool GameBoxes::askRetry(const QString& title, const QString& text) {
    // A Retry chosen as the system's end closed the box still means Quit.
    return !closed_ && boxes_.askRetry(title, text) && !closed_;
}

void GameBoxes::closeForGood() {
    closed_ = true;
    boxes_.closeWaiting();
}

} // namespace brev
