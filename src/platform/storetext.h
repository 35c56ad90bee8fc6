#pragma once
// The text of the settings store file, in the INI form that Qt's QSettings
// writes on Linux, so that stores written by earlier versions of the game load
// unchanged: "[section]" lines followed by "key=value" lines, section and key
// names percent-encoded, values quoted and backslash-escaped where they need
// it. Every value is plain text. QSettings' typed forms ("@Variant(...)",
// "@ByteArray(...)" and any other value that starts with a single '@') are
// never decoded: they read as no value at all. "@@" stands for a leading '@'.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace brev {

class StoreText {
  public:
    // Reads a whole file. Lines that are neither a section line nor a key
    // with a value are left out; a key given twice keeps its first place and
    // its last value, and a section given twice is one section.
    static StoreText parse(QByteArrayView file);

    // The file: the sections in their order, a blank line between two. A
    // value read from a file is written back as it stood, closed where the
    // file ended inside it, so it reads the same again.
    QByteArray serialize() const;

    // The text of a key, or nothing when it is missing or not plain text.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Sets a key and moves it to the end of its section, so that keys stand
    // in the order they were last written; a new section goes to the end.
    void setValue(const QString& section, const QString& key, const QString& text);

  private:
    struct Entry {
        QString key;
        QByteArray raw; // the value as it stands in the file
    };
    struct Section {
        QString name;
        bool headed = true; // false for keys above the first section line
        std::vector<Entry> entries;
        QHash<QString, std::size_t> at; // key -> index in entries
    };

    Section& section(const QString& name);
    static void put(Section& section, const QString& key, QByteArray raw, bool moveToEnd);

    std::vector<Section> sections_;
    QHash<QString, std::size_t> sectionAt_; // headed sections by name
};

} // namespace brev
