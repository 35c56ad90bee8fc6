// The yardstick of the start-up benchmark (bench_perf): a bare Qt window of
// the main window's client size with a menu bar, shown and painted once.
// Run with BREV_FIRST_PAINT=exit it reports its first paint and quits.

#include "platform/firstpaint.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* client = new QWidget(&window);
    client->setFixedSize(644, 443);
    window.setCentralWidget(client);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.menuBar()->addAction(QStringLiteral("&File"));
    window.menuBar()->addAction(QStringLiteral("&Help"));
    brev::watchFirstPaint(&window, [] { QCoreApplication::quit(); });
    window.move(0, 0);
    window.show();
    return app.exec();
}
