/*
 * Keeps a ModeSwitch as two lines, "restore W H" and "set W H", in the store's file name with
 * ".display" appended, and reads it back only when the text has exactly that form. A write
 * replaces the file whole; remove unlinks it and ignores any failure.
 */
#include "platform/moderecordfile.h"

#include "platform/wholefile.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace brev {

namespace {

// Far more than any record written ("restore 65535 65535\nset 65535 65535\n").
constexpr qsizetype kMaxBytes = 256;
constexpr int kMaxPixels = 65535; // a screen side in the X protocol

QByteArray lineOf(const char* name, ScreenSize size) {
    return QByteArray(name) + ' ' + QByteArray::number(size.width) + ' ' +
           QByteArray::number(size.height) + '\n';
}

std::optional<int> pixels(const QByteArray& text) {
    bool ok = false;
    // For "0800", toInt gives 800 but the round trip gives "800", so leading zeros and a "+" sign
    // are refused as well.
    const int value = text.toInt(&ok);
    // Digits only: no sign, no spaces.
    if (!ok || value < 1 || value > kMaxPixels || text != QByteArray::number(value))
        return std::nullopt;
    return value;
}

std::optional<ScreenSize> sizeOf(const QByteArray& line, const QByteArray& name) {
    // A doubled space adds an empty word, which fails the count of three.
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 3 || words[0] != name)
        return std::nullopt;
    const std::optional<int> width = pixels(words[1]);
    const std::optional<int> height = pixels(words[2]);
    if (!width || !height)
        return std::nullopt;
    return ScreenSize{*width, *height};
}

std::optional<ModeSwitch> parse(const QByteArray& text) {
    // A record ends in one newline, so the split gives three pieces with the last one empty; a
    // missing final newline or an extra line fails.
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() != 3 || !lines[2].isEmpty())
        return std::nullopt;
    const std::optional<ScreenSize> restore = sizeOf(lines[0], "restore");
    const std::optional<ScreenSize> set = sizeOf(lines[1], "set");
    if (!restore || !set)
        return std::nullopt;
    return ModeSwitch{*restore, *set};
}

} // namespace

QString ModeRecordFile::recordFileOf(const QString& storeFile) {
    return storeFile + QStringLiteral(".display");
}

ModeRecordFile::ModeRecordFile(const QString& storeFile) : path_(recordFileOf(storeFile)) {}

std::optional<ModeSwitch> ModeRecordFile::read() {
    QString reason;
    const std::optional<QByteArray> text = readRegularFile(path_, kMaxBytes, &reason);
    return text ? parse(*text) : std::nullopt;
}

bool ModeRecordFile::write(const ModeSwitch& modes) {
    QString reason;
    return replaceFile(path_, lineOf("restore", modes.restore) + lineOf("set", modes.set),
                       posixFileCalls(), &reason);
}

void ModeRecordFile::remove() {
    ::unlink(QFile::encodeName(path_).constData());
}

} // namespace brev
