#pragma once
// Message boxes as modal Qt dialogs over the active window.

#include "platform/services.h"

#include <QPointer>
#include <vector>

class QMessageBox;

namespace brev {

class QtMessageBox : public MessageBox {
  public:
    // The text is shown as plain text; carriage returns, alone or before a
    // line feed, break the line.
    void show(const QString& title, const QString& text, Icon icon) override;
    bool askRetry(const QString& title, const QString& text) override;
    void closeWaiting() override;

  private:
    // Runs `box` modally, kept among the open boxes meanwhile.
    void run(QMessageBox& box);

    std::vector<QPointer<QMessageBox>> open_;
};

} // namespace brev
