// The sounds: the WAVE parser on good and damaged images, the seventeen
// embedded recordings, the sound bank's names and images, and the production
// player without an audio device.

#include "cabinet/soundbank.h"
#include "platform/audioplayer.h"
#include "platform/doubles.h"
#include "platform/qtsound.h"
#include "platform/wave.h"

#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace brev;

namespace {

// Tests the WAVE parser, the 16-bit converter, the sound bank and the production player by
// building RIFF images byte by byte with small helpers and loading the embedded recordings from Qt
// resources. Each chunk helper produces little-endian size fields and pad bytes, and riff() wraps
// the chunks with a size that counts the WAVE tag. The parse tests check the format, the frame
// count and where dataOffset points, using the letter pattern that samples() writes. Damaged
// images are rejected, while truncated or corrupted ones must stay within the image. The bank
// tests record every play in an ImageSound double, and the last two tests run QtSound and the
// loaded audio module, which are silent when there is no audio device.
std::span<const std::uint8_t> bytesOf(const QByteArray& image) {
    return {reinterpret_cast<const std::uint8_t*>(image.constData()), std::size_t(image.size())};
}

std::optional<Wave> parse(const QByteArray& image) {
    return parseWave(bytesOf(image));
}

// Low byte first; for example 0x1234 gives the bytes 34 12.
QByteArray le16(unsigned v) {
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}

// The low half comes first, so 0x00010002 gives 02 00 01 00.
QByteArray le32(quint32 v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// A chunk with its id, size field (the body's size unless `claimed`) and
// body, and the pad byte after an odd-sized body.
QByteArray chunk(const char* id, const QByteArray& body, std::optional<quint32> claimed = {}) {
    QByteArray c = QByteArray(id, 4) + le32(claimed.value_or(quint32(body.size()))) + body;
    // The pad follows the real body's size, not the claimed one, so a false size field leaves the
    // placement of the following chunks unchanged.
    if (body.size() % 2)
        c += '\0';
    return c;
}

QByteArray riff(const QByteArray& chunks) {
    // The size field counts the 4-byte WAVE tag and the chunks, but not the 8-byte RIFF header.
    // For example fmt (8+16 bytes) plus data(4) (8+4 bytes) gives 36 bytes of chunks, a size of 40
    // and a 48-byte image.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// The body of a 16-byte fmt chunk; a negative block alignment means the
// correct one.
QByteArray fmtBody(int channels, int rate, int bits, int tag = 1, int blockAlign = -1) {
    // For 2 channels of 16 bits the alignment is 4, so at 44100 Hz the byte rate becomes 176400.
    // For 8-bit mono the alignment is 1.
    const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    return le16(unsigned(tag)) + le16(unsigned(channels)) + le32(quint32(rate)) +
           le32(quint32(rate) * quint32(align)) + le16(unsigned(align)) + le16(unsigned(bits));
}

QByteArray fmt(int channels, int rate, int bits) {
    return chunk("fmt ", fmtBody(channels, rate, bits));
}

// WAVE_FORMAT_EXTENSIBLE with the given subformat tag.
QByteArray extensibleFmt(int channels, int rate, int bits, unsigned subformat) {
    const QByteArray guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // The extension size 22 counts the valid-bits field (2), the mask (4), the subformat tag (2)
    // and the 14 fixed bytes, which makes a 40-byte fmt body; only the tag varies between tests.
    return chunk("fmt ", fmtBody(channels, rate, bits, 0xFFFE) + le16(22) + le16(unsigned(bits)) +
                             le32(channels == 1 ? 4 : 3) + le16(subformat) + guidTail);
}

// Sample bytes 'A', 'B', 'C', ...: recognisable where the parser points.
QByteArray samples(int count) {
    QByteArray s;
    for (int i = 0; i < count; ++i)
        s += char('A' + i % 26);
    return s;
}

QByteArray data(int count) {
    return chunk("data", samples(count));
}

// A good image of 16-bit stereo with a chunk before fmt and one after data.
QByteArray richImage() {
    // The layout is the RIFF header (12 bytes), LIST with 7 bytes of body plus a pad (16), fmt
    // (24) and the data header (8), so dataOffset is 60. The 64 data bytes are 16 frames and end
    // at byte 124, and the cue chunk makes the image 144 bytes long.
    return riff(chunk("LIST", "INFOabc") + fmt(2, 44100, 16) + data(64) +
                chunk("cue ", QByteArray(12, 'x')));
}

// Sample values in -1..1 of one channel of a parsed image.
std::vector<double> channel(const Wave& w, const QByteArray& image, int c) {
    std::vector<double> v;
    const int bytes = w.format.bitsPerSample / 8;
    // Points at channel c inside the first frame and then moves one whole frame per step.
    const auto* p =
        reinterpret_cast<const std::uint8_t*>(image.constData()) + w.dataOffset + c * bytes;
    const int step = w.format.bytesPerFrame();
    for (std::size_t i = 0; i < w.frames(); ++i, p += step)
        v.push_back(bytes == 1 ? (p[0] - 128) / 128.0 : std::int16_t(p[0] | p[1] << 8) / 32768.0);
    return v;
}

QByteArray resource(int number) {
    QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(number));
    // A missing resource gives an empty array, which parse then rejects.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A recording double that also keeps the image of every play.
class ImageSound : public RecordingSound {
  public:
    void play(const QString& name, const QByteArray& wave) override {
        RecordingSound::play(name, wave);
        images << wave;
    }
    void playLooping(const QString& name, const QByteArray& wave) override {
        RecordingSound::playLooping(name, wave);
        images << wave;
    }
    // The images are kept in call order for both plain and looping plays; silence adds nothing
    // here.
    QList<QByteArray> images;
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT

  private slots:
    void acceptsGoodImages_data();
    void acceptsGoodImages();
    void rejectsDamagedImages_data();
    void rejectsDamagedImages();
    void truncationRejectsAShortHeaderAndClipsTheData();
    void corruptedHeadersNeverPointPastTheImage();
    void convertsToSixteenBitAtAnyRate_data();
    void convertsToSixteenBitAtAnyRate();
    void embeddedRecordingsHaveTheirFormatLengthAndLevel_data();
    void embeddedRecordingsHaveTheirFormatLengthAndLevel();
    void freeSpinMusicJoinsItsStartWithoutAClick();
    void bankLoadsEveryRecordingAndPlaysItByName();
    void bankPlaysAnEmptyArrayUnderItsName();
    void qtSoundWithoutADeviceIsSilentAndQuiet();
    void audioModuleIsFoundAndMakesAPlayer();
};

void TestSound::acceptsGoodImages_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("frames");

    // The frames are the data bytes divided by channels*bits/8, so 5 bytes of 8-bit mono are 5
    // frames. The odd body also gets a pad byte.
    QTest::newRow("8-bit mono with an odd data chunk")
        << riff(fmt(1, 11025, 8) + data(5)) << 1 << 11025 << 8 << 5;
    QTest::newRow("16-bit stereo") << riff(fmt(2, 44100, 16) + data(16)) << 2 << 44100 << 16 << 4;
    QTest::newRow("16-bit mono 22050")
        << riff(fmt(1, 22050, 16) + data(6)) << 1 << 22050 << 16 << 3;
    QTest::newRow("odd-sized chunk and its pad byte before fmt")
        << riff(chunk("junk", "abc") + fmt(1, 8000, 8) + data(4)) << 1 << 8000 << 8 << 4;
    QTest::newRow("chunks before, between and after")
        << riff(chunk("LIST", "INFOabcd") + fmt(1, 11025, 8) + chunk("fact", le32(9)) + data(9) +
                chunk("cue ", QByteArray(7, 'x')))
        << 1 << 11025 << 8 << 9;
    // 8 bytes of 8-bit stereo make 4 frames even though fmt comes after data.
    QTest::newRow("data before fmt") << riff(data(8) + fmt(2, 11025, 8)) << 2 << 11025 << 8 << 4;
    QTest::newRow("fmt with an extension size")
        << riff(chunk("fmt ", fmtBody(1, 11025, 8) + le16(0)) + data(3)) << 1 << 11025 << 8 << 3;
    QTest::newRow("extensible PCM")
        << riff(extensibleFmt(2, 48000, 16, 1) + data(8)) << 2 << 48000 << 16 << 2;
    // 10 bytes of 16-bit stereo are 2 frames of 4 bytes, and the 2 bytes left over are dropped.
    QTest::newRow("a partial last frame is dropped")
        << riff(fmt(2, 44100, 16) + data(10)) << 2 << 44100 << 16 << 2;
    // The header claims 1000 bytes but only 6 follow, so 6 frames are expected.
    QTest::newRow("data claiming more than is there is clipped")
        << riff(fmt(1, 11025, 8) + chunk("data", samples(6), 1000)) << 1 << 11025 << 8 << 6;
    QTest::newRow("RIFF size past the end of the image")
        << QByteArray(riff(fmt(1, 11025, 8) + data(4))).replace(4, 4, le32(5000)) << 1 << 11025 << 8
        << 4;
    QTest::newRow("bytes after the RIFF chunk are ignored")
        << riff(fmt(1, 11025, 8) + data(4)) + "garbage!garbage!" << 1 << 11025 << 8 << 4;
    // chopped(1) removes the pad byte after the 3-byte body, so the image ends right at the last
    // sample.
    QTest::newRow("missing pad byte at the very end")
        << riff(fmt(1, 11025, 8) + data(3)).chopped(1) << 1 << 11025 << 8 << 3;
    QTest::newRow("empty data chunk") << riff(fmt(1, 11025, 8) + data(0)) << 1 << 11025 << 8 << 0;
}

void TestSound::acceptsGoodImages() {
    QFETCH(QByteArray, image);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, frames);
    const std::optional<Wave> w = parse(image);
    QVERIFY(w);
    QCOMPARE(w->format, (WaveFormat{channels, rate, bits}));
    QCOMPARE(w->frames(), std::size_t(frames));
    // dataSize must be trimmed to whole frames, not left as the chunk's size field.
    QCOMPARE(w->dataSize, std::size_t(frames * channels * bits / 8));
    if (frames > 0)
        QCOMPARE(image.at(qsizetype(w->dataOffset)), 'A');
}

void TestSound::rejectsDamagedImages_data() {
    QTest::addColumn<QByteArray>("image");
    // A 48-byte image with a RIFF size of 40; the rows below patch single fields of it.
    const QByteArray good = riff(fmt(1, 11025, 8) + data(4));
    auto withFmt = [](const QByteArray& body) { return riff(chunk("fmt ", body) + data(4)); };

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only the RIFF header") << good.left(12);
    QTest::newRow("big-endian RIFX") << QByteArray(good).replace(0, 4, "RIFX");
    QTest::newRow("RIFF but not WAVE") << QByteArray(good).replace(8, 4, "AVI ");
    // A size of 3 cannot even hold the 4-byte WAVE tag.
    QTest::newRow("RIFF size below the WAVE tag") << QByteArray(good).replace(4, 4, le32(3));
    // A size of 28 covers WAVE plus the 24-byte fmt chunk and stops exactly where the data chunk
    // starts.
    QTest::newRow("RIFF size ending before data") << QByteArray(good).replace(4, 4, le32(28));
    QTest::newRow("no fmt chunk") << riff(chunk("junk", "abcd") + data(4));
    QTest::newRow("no data chunk") << riff(fmt(1, 11025, 8) + chunk("junk", "abcd"));
    QTest::newRow("fmt shorter than 16 bytes") << withFmt(fmtBody(1, 11025, 8).left(14));
    QTest::newRow("fmt size past the end")
        << riff(chunk("fmt ", fmtBody(1, 11025, 8), 400) + data(4));
    QTest::newRow("unknown chunk past the end before fmt")
        << riff(chunk("LIST", "abcd", 0x7FFFFFF0) + fmt(1, 11025, 8) + data(4));
    QTest::newRow("unknown chunk size 0xFFFFFFFF")
        << riff(chunk("LIST", "abcd", 0xFFFFFFFF) + fmt(1, 11025, 8) + data(4));
    QTest::newRow("data cut short loses the fmt after it")
        << riff(chunk("data", samples(4), 40) + fmt(1, 11025, 8));
    // An alignment of 1 is given explicitly, because the computed one would be 0*8/8 = 0.
    QTest::newRow("zero channels") << withFmt(fmtBody(0, 11025, 8, 1, 1));
    QTest::newRow("three channels") << withFmt(fmtBody(3, 11025, 8));
    // 12 bits with an alignment of 2, so only the bit depth is wrong.
    QTest::newRow("12 bits") << withFmt(fmtBody(1, 11025, 12, 1, 2));
    QTest::newRow("24 bits") << withFmt(fmtBody(1, 11025, 24));
    QTest::newRow("rate 0") << withFmt(fmtBody(1, 0, 8));
    QTest::newRow("rate 999") << withFmt(fmtBody(1, 999, 8));
    // The unsigned value goes through int and back through quint32 in fmtBody, so the field holds
    // 0xF0000000.
    QTest::newRow("rate 4 GHz") << withFmt(fmtBody(1, int(0xF0000000u), 8));
    // 16-bit stereo needs an alignment of 4; this row gives 2.
    QTest::newRow("block align too small") << withFmt(fmtBody(2, 44100, 16, 1, 2));
    QTest::newRow("block align zero") << withFmt(fmtBody(1, 11025, 16, 1, 0));
    QTest::newRow("ADPCM") << withFmt(fmtBody(1, 11025, 8, 2));
    QTest::newRow("IEEE float") << withFmt(fmtBody(1, 11025, 16, 3));
    QTest::newRow("extensible float") << riff(extensibleFmt(1, 11025, 16, 3) + data(4));
    QTest::newRow("extensible cut to 18 bytes")
        << riff(chunk("fmt ", fmtBody(1, 11025, 8, 0xFFFE) + le16(0)) + data(4));
}

void TestSound::rejectsDamagedImages() {
    QFETCH(QByteArray, image);
    QVERIFY(!parse(image));
}

void TestSound::truncationRejectsAShortHeaderAndClipsTheData() {
    const QByteArray image = richImage();
    const std::optional<Wave> whole = parse(image);
    QVERIFY(whole);
    QCOMPARE(whole->frames(), std::size_t(16));
    // Every prefix length from 0 to 143 of the 144-byte image is tried.
    for (qsizetype n = 0; n < image.size(); ++n) {
        const std::optional<Wave> cut = parse(image.left(n));
        // Cuts before byte 60 lose part of a header and must fail.
        if (std::size_t(n) < whole->dataOffset) {
            QVERIFY2(!cut, qPrintable(QString("cut at %1").arg(n)));
        } else {
            QVERIFY2(cut, qPrintable(QString("cut at %1").arg(n)));
            // The frames left are the whole 4-byte frames after dataOffset. For example n = 70
            // leaves 10 bytes, which is 2 frames, and from n = 124 onward all 16 are present.
            const std::size_t there = (std::size_t(n) - whole->dataOffset) / 4;
            QCOMPARE(cut->frames(), std::min<std::size_t>(16, there));
        }
    }
}

void TestSound::corruptedHeadersNeverPointPastTheImage() {
    // Overwrites one to three bytes of the headers with values that favour
    // sizes and tags at their limits; whatever the parser accepts must lie
    // within the image and convert without trouble.
    const QByteArray image = richImage();
    // The values cover zero, one, two, the signed-byte limits and the two top values, plus 'd' and
    // 'f', which can form parts of chunk ids.
    const char values[] = {'\0', '\1', '\2', '\x7F', '\x80', '\xFE', '\xFF', 'd', 'f'};
    quint32 state = 12345;
    auto next = [&state](quint32 n) {
        // A linear congruential generator with a fixed seed, so each run meets the same 3000
        // corruptions.
        state = state * 1664525u + 1013904223u;
        // The low bits of a power-of-two LCG have short periods, so they are shifted away before
        // reducing to 0..n-1.
        return (state >> 8) % n;
    };
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bad = image;
        for (quint32 k = 0, hits = 1 + next(3); k < hits; ++k)
            bad[qsizetype(next(60))] = values[next(sizeof values)];
        if (next(4) == 0)
            bad.truncate(qsizetype(next(quint32(bad.size()))));
        const std::optional<Wave> w = parse(bad);
        if (!w)
            continue;
        ++accepted;
        QVERIFY(w->dataOffset + w->dataSize <= std::size_t(bad.size()));
        // An accepted image must hold whole frames, so the converter never reads a partial frame.
        QCOMPARE(w->dataSize % std::size_t(w->format.bytesPerFrame()), std::size_t(0));
        const auto out = convertWave(*w, bytesOf(bad), 2, 48000);
        // With 2 output channels the sample count must be even.
        QVERIFY(out.size() % 2 == 0);
    }
    QVERIFY(accepted > 0); // the corruptions left some images playable
}

void TestSound::convertsToSixteenBitAtAnyRate_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QList<int>>("expected");

    // (v-128)*256 maps 0x00, 0x80, 0xFF and 0x40 to -32768, 0, 32512 and -16384; each value is
    // then written to both output channels.
    const QByteArray u8 = QByteArray("\x00\x80\xFF\x40", 4);
    QTest::newRow("8-bit mono widened to both sides")
        << riff(fmt(1, 11025, 8) + chunk("data", u8)) << 2 << 11025
        << QList<int>{-32768, -32768, 0, 0, 32512, 32512, -16384, -16384};
    QTest::newRow("16-bit stereo averaged to mono")
        << riff(fmt(2, 44100, 16) +
                chunk("data", le16(1000) + le16(3000) + le16(0xFFFF) + le16(0xFFFD)))
        << 1 << 44100 << QList<int>{2000, -2};
    QTest::newRow("doubled rate interpolates midway")
        << riff(fmt(1, 22050, 16) + chunk("data", le16(0) + le16(1000) + le16(3000))) << 1 << 44100
        << QList<int>{0, 500, 1000, 2000, 3000, 3000};
    QTest::newRow("halved rate keeps every other frame")
        << riff(fmt(1, 22050, 16) + chunk("data", le16(10) + le16(20) + le16(30) + le16(40))) << 1
        << 11025 << QList<int>{10, 30};
}

void TestSound::convertsToSixteenBitAtAnyRate() {
    QFETCH(QByteArray, image);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(QList<int>, expected);
    const std::optional<Wave> w = parse(image);
    QVERIFY(w);
    const std::vector<std::int16_t> out = convertWave(*w, bytesOf(image), channels, rate);
    QCOMPARE(QList<int>(out.begin(), out.end()), expected);
}

void TestSound::embeddedRecordingsHaveTheirFormatLengthAndLevel_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("seconds");
    struct Row {
        int number, bits, channels, rate;
        double seconds;
        // Used only to label the row.
        const char* name;
    };
    const Row rows[] = {
        {101, 8, 1, 11025, 5.3, "big-win tune"},     {102, 8, 1, 11025, 3.0, "award jingle"},
        {103, 8, 1, 11025, 1.4, "win jingle"},       {104, 16, 1, 44100, 9.1, "free-spin music"},
        {105, 8, 1, 11025, 22.8, "top-win music"},   {106, 8, 1, 11025, 0.7, "collect chime"},
        {107, 8, 1, 11025, 0.35, "refusal buzz"},    {108, 8, 1, 11025, 1.2, "colour-loss sound"},
        {109, 8, 1, 11025, 0.5, "small-win blip"},   {110, 16, 2, 44100, 0.34, "red chime"},
        {111, 16, 2, 44100, 0.57, "black chime"},    {112, 8, 1, 11025, 12.9, "large-win music"},
        {113, 8, 1, 11025, 0.18, "reel-stop click"}, {119, 16, 1, 22050, 0.06, "button click"},
        {120, 8, 1, 11025, 0.24, "first-wild stop"}, {121, 8, 1, 11025, 0.4, "second-wild stop"},
        {122, 8, 1, 11025, 1.0, "third-wild stop"},
    };
    for (const Row& r : rows)
        QTest::addRow("%d %s", r.number, r.name)
            << r.number << r.bits << r.channels << r.rate << r.seconds;
}

void TestSound::embeddedRecordingsHaveTheirFormatLengthAndLevel() {
    QFETCH(int, number);
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(double, seconds);
    const QByteArray image = resource(number);
    const std::optional<Wave> w = parse(image);
    QVERIFY(w);
    QCOMPARE(w->format, (WaveFormat{channels, rate, bits}));
    // The length must match within 5 ms.
    QVERIFY2(std::abs(w->seconds() - seconds) < 0.005, qPrintable(QString::number(w->seconds())));

    // Peaks near -3 dBFS and nothing clipped; every channel starts and
    // (unless it loops) ends at rest, so the sound does not click.
    double peak = 0;
    for (int c = 0; c < channels; ++c) {
        const std::vector<double> s = channel(*w, image, c);
        for (double v : s)
            peak = std::max(peak, std::abs(v));
        QVERIFY(std::abs(s.front()) < 0.02);
        // Recording 104 loops, so its end need not rest at zero; the next test checks its seam
        // instead.
        if (number != 104)
            QVERIFY(std::abs(s.back()) < 0.02);
    }
    // The window from -3.5 to -2.5 dBFS allows a peak between about 0.668 and 0.750 of full scale.
    const double dB = 20 * std::log10(peak);
    QVERIFY2(dB > -3.5 && dB < -2.5, qPrintable(QString("peak %1 dBFS").arg(dB)));
}

void TestSound::freeSpinMusicJoinsItsStartWithoutAClick() {
    // The step from the last sample back to the first is no larger than the
    // ordinary steps inside the music.
    const QByteArray image = resource(104);
    const std::optional<Wave> w = parse(image);
    QVERIFY(w);
    const std::vector<double> s = channel(*w, image, 0);
    std::vector<double> steps;
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 95th-percentile step between adjacent samples is taken as an ordinary step, so a few
    // sharp transients do not raise the limit.
    const double usual = steps[steps.size() * 95 / 100];
    const double seam = std::abs(s.front() - s.back());
    QVERIFY2(seam <= usual, qPrintable(QString("seam %1, usual step %2").arg(seam).arg(usual)));
    // ... and the slope carries on across it.
    const double slopeBefore = s[s.size() - 1] - s[s.size() - 2];
    // The step from the last sample to the first, which is where playback wraps.
    const double slopeAfter = s[0] - s[s.size() - 1];
    QVERIFY(std::abs(slopeAfter - slopeBefore) <= usual);
}

void TestSound::bankLoadsEveryRecordingAndPlaysItByName() {
    ImageSound out;
    SoundBank bank(out);
    // 17 numbers; 114 to 118 are not in the list.
    QCOMPARE(std::vector<int>(SoundBank::numbers().begin(), SoundBank::numbers().end()),
             (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 119,
                               120, 121, 122}));
    bank.load();
    for (int n : SoundBank::numbers()) {
        QVERIFY2(parse(bank.wav(n)), qPrintable(QString::number(n)));
        // The bank must hold the resource bytes unchanged.
        QCOMPARE(bank.wav(n), resource(n));
    }
    // An unknown number gives an empty image.
    QVERIFY(bank.wav(114).isEmpty());

    bank.play(119);
    bank.play(122);
    bank.playLooping(104);
    bank.silence();
    bank.play(110);
    // The names are "wav" plus the number, a looping play adds " loop", and silence is recorded
    // under its own name.
    QCOMPARE(out.played, (QStringList{"wav119", "wav122", "wav104 loop", "silence", "wav110"}));
    QCOMPARE(out.images,
             (QList<QByteArray>{resource(119), resource(122), resource(104), resource(110)}));
}

void TestSound::bankPlaysAnEmptyArrayUnderItsName() {
    // A sound that failed to load is still asked for (and so still cuts the
    // sound that plays); the player hears silence.
    ImageSound out;
    SoundBank bank(out);
    // Replaces the loaded image with an empty one, as if loading had failed.
    bank.setWav(106, QByteArray());
    bank.play(106);
    QCOMPARE(out.played, QStringList{"wav106"});
    QVERIFY(out.images.front().isEmpty());
}

void TestSound::qtSoundWithoutADeviceIsSilentAndQuiet() {
    // Without an audio device every request is silence: nothing is printed,
    // nothing waits, and the player's thread ends cleanly.
    QTest::failOnWarning(QRegularExpression(".*"));
    RecordingSound unheard;
    SoundBank bank(unheard); // only for its images
    bank.load();
    {
        QtSound sound;
        for (int n : SoundBank::numbers())
            sound.play(QStringLiteral("wav%1").arg(n), bank.wav(n));
        sound.playLooping("wav104", bank.wav(104));
        // A RIFF header with nonsense after it and an empty image must both be handled quietly.
        sound.play("garbage", "RIFF....WAVEnonsense");
        sound.play("empty", QByteArray());
        sound.silence();
        QTest::qWait(50); // let the player's thread take the requests
        sound.play("wav113", bank.wav(113));
        QThread::msleep(30); // a blocking pause of the GUI thread
        sound.playLooping("wav104", bank.wav(104));
    }
    // A player that never got a request must also construct and destroy cleanly.
    QtSound unused; // made and destroyed without a request
}

void TestSound::audioModuleIsFoundAndMakesAPlayer() {
    // Without its module QtSound would be silent for good: the build must
    // put the module where QtSound looks for it.
    QLibrary module(audioModulePath());
    // resolve returns null when the module or its symbol is missing, and errorString then gives
    // the reason.
    const auto make = reinterpret_cast<MakeAudioPlayer>(module.resolve(kMakeAudioPlayer));
    QVERIFY2(make, qPrintable(module.errorString()));
    // The player gets this counter when it is made. It is declared before the player, so it is
    // destroyed after it.
    std::atomic<quint64> latest{1};
    const std::unique_ptr<AudioPlayer> player(make(latest));
    QVERIFY(player);
    RecordingSound unheard;
    SoundBank bank(unheard);
    bank.load();
    // Both requests carry 1, the counter's current value.
    player->request(1, bank.wav(110), false); // silence here: no audio device
    player->request(1, bank.wav(104), true);
}

QTEST_MAIN(TestSound)
#include "test_sound.moc"
