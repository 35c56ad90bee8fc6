#include "platform/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace brev {

namespace {

class FirstPaintProbe : public QObject {
  public:
    FirstPaintProbe(QWidget* window, std::function<void()> then, bool exit)
        : QObject(window), window_(window), then_(std::move(then)), exit_(exit) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != window_)
            return false;
        qApp->removeEventFilter(this);
        // The paint and the flush of the back buffer finish in the same pass
        // of the event loop; the zero timer runs once that pass is over.
        QTimer::singleShot(0, this, [this] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-paint %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            if (exit_ && then_)
                then_();
        });
        return false;
    }

  private:
    QWidget* window_;
    std::function<void()> then_;
    bool exit_;
};

} // namespace

void watchFirstPaint(QWidget* window, std::function<void()> then) {
    if (!qEnvironmentVariableIsSet("BREV_FIRST_PAINT"))
        return;
    const bool exit = qgetenv("BREV_FIRST_PAINT") == "exit";
    qApp->installEventFilter(new FirstPaintProbe(window, std::move(then), exit));
}

} // namespace brev
