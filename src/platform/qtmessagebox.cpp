/*
 * Runs plain-text modal boxes over the active window and keeps each on a list while it runs, so
 * closeWaiting can end every box still open. show and askRetry build a box on the stack, shape it
 * with prepare and hand it to run.
 */
#include "platform/qtmessagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace brev {

namespace {

// None, and any value outside the enum, gives no icon.
QMessageBox::Icon iconOf(MessageBox::Icon icon) {
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBox::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A modal box over the active window, its text plain; carriage returns,
// alone or before a line feed, break the line.
void prepare(QMessageBox& box, const QString& title, const QString& text, MessageBox::Icon icon) {
    QString lines = text;
    // Pairs go first, so "a\r\nb" becomes "a\nb", one break rather than two.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setIcon(iconOf(icon));
    box.setWindowTitle(title);
    box.setText(lines);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
}

} // namespace

void QtMessageBox::show(const QString& title, const QString& text, Icon icon) {
    QMessageBox box(QApplication::activeWindow());
    prepare(box, title, text, icon);
    box.setStandardButtons(QMessageBox::Ok);
    run(box);
}

bool QtMessageBox::askRetry(const QString& title, const QString& text) {
    QMessageBox box(QApplication::activeWindow());
    prepare(box, title, text, Icon::Warning);
    QPushButton* retry = box.addButton(QStringLiteral("Retry"), QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.setEscapeButton(quit);
    run(box);
    // Any close but a Retry click, Escape included, returns false.
    return box.clickedButton() == retry;
}

void QtMessageBox::run(QMessageBox& box) {
    open_.emplace_back(&box);
    box.exec();
    // exec has returned, so the box leaves the list before it is destroyed.
    std::erase(open_, QPointer<QMessageBox>(&box));
}

void QtMessageBox::closeWaiting() {
    for (const QPointer<QMessageBox>& box : open_)
        if (box)
            box->done(QDialog::Rejected);
}

} // namespace brev
