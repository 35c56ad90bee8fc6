#include "platform/storetext.h"

#include <QStringDecoder>
#include <QStringList>
#include <array>

namespace brev {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

enum : unsigned char { Space = 1, Special = 2 };

// Blanks skipped before a line, and the bytes that end or shape one.
constexpr std::array<unsigned char, 256> kTraits = [] {
    std::array<unsigned char, 256> t{};
    t['\t'] = Space;
    t[' '] = Space;
    t['\n'] = Space | Special;
    t['\r'] = Space | Special;
    for (const unsigned char c : {'"', ';', '=', '\\'})
        t[c] = Special;
    return t;
}();

bool isBlank(char c) {
    return kTraits[static_cast<unsigned char>(c)] & Space;
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// One logical line of the file from `pos`: leading blanks and comment lines
// (';' first) are skipped; the line ends at a line break or a ';' outside
// double quotes, and a backslash takes the next byte, a line break too, with
// it. `equals` is the first '=' outside quotes, or -1. False at the end.
bool nextLine(QByteArrayView data, qsizetype& pos, qsizetype& start, qsizetype& length,
              qsizetype& equals) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    equals = -1;
    start = pos;
    while (start < size && isBlank(data[start]))
        ++start;

    qsizetype i = start;
    while (i < size) {
        const char ch = data[i++];
        if (!(kTraits[static_cast<unsigned char>(ch)] & Special))
            continue;
        if (ch == '=') {
            if (!inQuotes && equals == -1)
                equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char next = data[i++];
                // \n, \r, \r\n and \n\r all end a line.
                if (i < size &&
                    ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) { // ';' opens a comment line
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < size && isBlank(data[i]))
                ++i;
            start = i;
        } else if (!inQuotes) { // ';' ends the line
            --i;
            break;
        }
    }
    pos = i;
    length = i - start;
    return length > 0;
}

// A section or key name: '%XX' and '%UXXXX' stand for the character of that
// code, '\' for '/'.
QString decodeName(QByteArrayView raw) {
    const QString text = QString::fromUtf8(raw);
    const qsizetype size = text.size();
    QString name;
    name.reserve(size);
    for (qsizetype i = 0; i < size;) {
        const QChar c = text[i];
        if (c == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == size - 1) {
            name += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (text[first] == u'U') {
            ++first;
            digits = 4;
        }
        int code = first + digits <= size ? 0 : -1;
        for (int d = 0; d < digits && code >= 0; ++d) {
            const int v = hexValue(text[first + d].unicode());
            code = v < 0 ? -1 : code * 16 + v;
        }
        if (code < 0) {
            name += u'%';
            ++i;
            continue;
        }
        name += QChar(char16_t(code));
        i = first + digits;
    }
    return name;
}

// A name as it goes into the file: letters, digits, '_', '-' and '.' as they
// are, everything else as '%XX' or '%UXXXX'. ('/' too: written as '\' it
// would escape a following '='.)
QByteArray encodeName(const QString& name) {
    QByteArray out;
    out.reserve(name.size());
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(c >> shift) & 15];
        }
    }
    return out;
}

void chopTrailingBlanks(QString& text, qsizetype limit) {
    qsizetype n = text.size();
    while (n > limit && (text[n - 1] == u' ' || text[n - 1] == u'\t'))
        --n;
    text.truncate(n);
}

// The text of a value as it stands in the file: blanks around it dropped
// unless quoted, backslash escapes (C's, '\xHH..', octal, and a line break
// that continues the line) resolved, double quotes removed. Unquoted commas
// make a list, given back joined by ','. Nothing when the value, or an item
// of the list, is in one of QSettings' typed forms.
std::optional<QString> decodeValue(QByteArrayView str) {
    static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                           {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                           {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const qsizetype size = str.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < size && (str[i] == ' ' || str[i] == '\t'))
            ++i;
    };

    QStringList items;
    bool isList = false;
    QString text;
    bool inQuotes = false;
    bool quoted = false;     // this item had quotes: its blanks are kept
    qsizetype chopLimit = 0; // blanks before it came from escapes and stay
    bool chopAtEnd = true;   // false when the data ends inside an escape
    skipBlanks();
    while (i < size) {
        const char c = str[i];
        if (c == '\\') {
            if (++i >= size) {
                chopAtEnd = false;
                break;
            }
            const char e = str[i++];
            bool known = false;
            for (const auto& escape : kEscapes)
                if (e == escape[0]) {
                    text += QLatin1Char(escape[1]);
                    known = true;
                    break;
                }
            if (!known && (e == 'x' || (e >= '0' && e <= '7'))) {
                const bool hex = e == 'x';
                if (hex && (i >= size || hexValue(char16_t(str[i])) < 0)) {
                    if (i >= size) {
                        chopAtEnd = false;
                        break;
                    }
                } else {
                    // Wraps at 16 bits, as the code unit it becomes.
                    char16_t code = hex ? 0 : char16_t(e - '0');
                    while (i < size) {
                        const int v = hex ? hexValue(char16_t(str[i]))
                                          : (str[i] >= '0' && str[i] <= '7' ? str[i] - '0' : -1);
                        if (v < 0)
                            break;
                        code = char16_t(code * (hex ? 16 : 8) + v);
                        ++i;
                    }
                    text += QChar(code);
                    if (i >= size) {
                        chopAtEnd = false;
                        break;
                    }
                }
            } else if (!known && (e == '\n' || e == '\r')) {
                if (i < size && (str[i] == '\n' || str[i] == '\r') && str[i] != e)
                    ++i;
            }
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingBlanks(text, chopLimit);
            isList = true;
            items.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            qsizetype j = i + 1;
            while (j < size && str[j] != '\\' && str[j] != '"' && str[j] != ',')
                ++j;
            // A byte-order mark inside a value is a character of the text.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                          QStringDecoder::Flag::ConvertInitialBom);
            text += utf8.decode(str.sliced(i, j - i));
            i = j;
        }
    }
    if (chopAtEnd && !quoted)
        chopTrailingBlanks(text, chopLimit);

    auto plain = [](QString& item) {
        if (!item.startsWith(u'@'))
            return true;
        if (item.size() < 2 || item[1] != u'@')
            return false;
        item.remove(0, 1);
        return true;
    };
    if (!isList)
        return plain(text) ? std::optional<QString>(text) : std::nullopt;
    items.append(text);
    for (QString& item : items)
        if (!plain(item))
            return std::nullopt;
    return items.join(u',');
}

void appendUtf8(QByteArray& out, QStringView text) {
    out += text.toUtf8();
}

// A text as a value in the file: a leading '@' doubled; control characters,
// quotes and backslashes escaped (a hex digit right after a '\0' or '\xHH'
// escape is escaped too, lest it join it); a surrogate that is not half of a
// pair escaped as its code; the whole quoted when it holds ';', ',' or '=' or
// starts or ends with a blank.
QByteArray encodeValue(const QString& value) {
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QByteArray out;
    out.reserve(text.size() + 2);
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        if (escapeNextIfHex && hexValue(c) >= 0) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeNextIfHex = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (QChar::isHighSurrogate(c) && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
                appendUtf8(out, QStringView(text).sliced(k, 2));
                ++k;
            } else if (c <= 0x1F || QChar::isSurrogate(c)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfHex = true;
            } else {
                appendUtf8(out, QStringView(text).sliced(k, 1));
            }
        }
    }
    if (needsQuotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) {
        out.prepend('"');
        out.append('"');
    }
    return out;
}

// A value as read, made safe to write back on a line of its own: where the
// file ended inside quotes or right after a backslash, the line break written
// after the value would not end it. The repair reads the same text.
QByteArray closeValue(QByteArrayView raw) {
    const qsizetype size = raw.size();
    bool inQuotes = false;
    qsizetype escapeAtEnd = 0; // bytes of a backslash escape that end the data
    for (qsizetype i = 0; i < size;) {
        const char c = raw[i++];
        if (c == '\\') {
            if (i == size) {
                escapeAtEnd = 1;
                break;
            }
            const char next = raw[i++];
            if (i < size && ((next == '\n' && raw[i] == '\r') || (next == '\r' && raw[i] == '\n')))
                ++i;
            else if (i == size && next == '\r')
                escapeAtEnd = 2; // would take the line break written after it
        } else if (c == '"') {
            inQuotes = !inQuotes;
        }
    }
    QByteArray out = raw.toByteArray();
    if (escapeAtEnd) {
        // An escaped line break reads as the lone backslash or "\\\r" did:
        // nothing, with the blanks before it kept.
        out.chop(escapeAtEnd);
        out += "\\\n";
    }
    if (inQuotes)
        out += '"';
    return out;
}

} // namespace

StoreText StoreText::parse(QByteArrayView data) {
    StoreText text;
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    Section* current = nullptr;
    qsizetype pos = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
    while (nextLine(data, pos, start, length, equals)) {
        const QByteArrayView line = data.sliced(start, length);
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            if (close < 0)
                close = line.size();
            current = &text.section(decodeName(line.first(close).sliced(1).trimmed()));
            continue;
        }
        if (equals < 0)
            continue;
        const QByteArrayView key = line.first(equals - start).trimmed();
        if (key.isEmpty())
            continue;
        if (!current) {
            // Keys above the first section line: only ever the first section.
            if (text.sections_.empty())
                text.sections_.push_back(Section{QString(), false, {}, {}});
            current = &text.sections_.front();
        }
        put(*current, decodeName(key), closeValue(line.sliced(equals - start + 1)), false);
    }
    return text;
}

StoreText::Section& StoreText::section(const QString& name) {
    const auto found = sectionAt_.constFind(name);
    if (found != sectionAt_.constEnd())
        return sections_[*found];
    sectionAt_.insert(name, sections_.size());
    sections_.push_back(Section{name, true, {}, {}});
    return sections_.back();
}

void StoreText::put(Section& section, const QString& key, QByteArray raw, bool moveToEnd) {
    const auto found = section.at.constFind(key);
    if (found == section.at.constEnd()) {
        section.at.insert(key, section.entries.size());
        section.entries.push_back(Entry{key, std::move(raw)});
        return;
    }
    const std::size_t index = *found;
    if (!moveToEnd || index + 1 == section.entries.size()) {
        section.entries[index].raw = std::move(raw);
        return;
    }
    section.entries.erase(section.entries.begin() + qsizetype(index));
    section.entries.push_back(Entry{key, std::move(raw)});
    for (std::size_t i = index; i < section.entries.size(); ++i)
        section.at[section.entries[i].key] = i;
}

QByteArray StoreText::serialize() const {
    QByteArray out;
    for (const Section& section : sections_) {
        if (section.entries.empty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        if (section.headed)
            out += '[' + encodeName(section.name) + "]\n";
        for (const Entry& entry : section.entries)
            out += encodeName(entry.key) + '=' + entry.raw + '\n';
    }
    return out;
}

std::optional<QString> StoreText::value(const QString& section, const QString& key) const {
    const auto s = sectionAt_.constFind(section);
    if (s == sectionAt_.constEnd())
        return std::nullopt;
    const Section& found = sections_[*s];
    const auto e = found.at.constFind(key);
    if (e == found.at.constEnd())
        return std::nullopt;
    return decodeValue(found.entries[*e].raw);
}

void StoreText::setValue(const QString& section, const QString& key, const QString& text) {
    put(this->section(section), key, encodeValue(text), true);
}

} // namespace brev
