#include "platform/moderecordfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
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
    const int value = text.toInt(&ok);
    // Digits only: no sign, no spaces.
    if (!ok || value < 1 || value > kMaxPixels || text != QByteArray::number(value))
        return std::nullopt;
    return value;
}

std::optional<ScreenSize> sizeOf(const QByteArray& line, const QByteArray& name) {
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
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() != 3 || !lines[2].isEmpty())
        return std::nullopt;
    const std::optional<ScreenSize> restore = sizeOf(lines[0], "restore");
    const std::optional<ScreenSize> set = sizeOf(lines[1], "set");
    if (!restore || !set)
        return std::nullopt;
    return ModeSwitch{*restore, *set};
}

// At most kMaxBytes + 1 bytes of a regular file; nothing for anything else.
// Not blocking keeps a pipe put in the file's place from stalling the start.
std::optional<QByteArray> readSmallFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> data;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        data.emplace(kMaxBytes + 1, '\0');
        qsizetype done = 0;
        while (done < data->size()) {
            const ssize_t n = ::read(fd, data->data() + done, std::size_t(data->size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                data.reset();
                break;
            }
            if (n == 0)
                break;
            done += n;
        }
        if (data)
            data->truncate(done);
    }
    ::close(fd);
    return data;
}

} // namespace

QString ModeRecordFile::recordFileOf(const QString& storeFile) {
    return storeFile + QStringLiteral(".display");
}

ModeRecordFile::ModeRecordFile(const QString& storeFile) : path_(recordFileOf(storeFile)) {}

std::optional<ModeSwitch> ModeRecordFile::read() {
    const std::optional<QByteArray> text = readSmallFile(path_);
    if (!text || text->size() > kMaxBytes)
        return std::nullopt;
    return parse(*text);
}

bool ModeRecordFile::write(const ModeSwitch& modes) {
    const QFileInfo info(path_);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // Only one copy of the game writes the record at a time: a temporary
    // file still here was left by one that died before its rename.
    const QString prefix = u'.' + info.fileName() + QStringLiteral(".tmp-");
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));

    QByteArray temporary = QFile::encodeName(dir.filePath(prefix)) + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray text = lineOf("restore", modes.restore) + lineOf("set", modes.set);
    // No sync: the record is for a process that dies, not for a machine
    // that stops, which starts its display afresh anyway.
    bool ok = ::write(fd, text.constData(), std::size_t(text.size())) == ssize_t(text.size());
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), QFile::encodeName(path_).constData()) == 0;
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

void ModeRecordFile::remove() {
    ::unlink(QFile::encodeName(path_).constData());
}

} // namespace brev
