#pragma once
// Every message box of the game goes through here, so that the system's end
// of the game can close them: once the system has asked the game to end, no
// box of the game waits for an answer.

#include "platform/services.h"

namespace brev {

class GameBoxes : public MessageBox {
  public:
    explicit GameBoxes(MessageBox& boxes) : boxes_(boxes) {}

    void show(const QString& title, const QString& text, Icon icon) override;
    // False (Quit) too when the box was closed by the system's end.
    bool askRetry(const QString& title, const QString& text) override;
    void closeWaiting() override { boxes_.closeWaiting(); }

    // The system ends the game: the boxes that wait close, and from now on
    // none opens (each returns at once, as if closed without a choice).
    void closeForGood();

  private:
    MessageBox& boxes_;
    bool closed_ = false;
};

} // namespace brev
