/*
 * Holds each sound's WAVE bytes in a slot indexed by its resource number and hands them, with a
 * wavN name, to the Sound output for playing. load fills the slots listed by numbers(); wav and
 * setWav ignore numbers outside the array.
 */
#include "cabinet/soundbank.h"

#include <QResource>

namespace brev {

namespace {

QString nameOf(int number) {
    return QStringLiteral("wav%1").arg(number);
}

} // namespace

const std::array<int, 17>& SoundBank::numbers() {
    static const std::array<int, 17> order{101, 102, 103, 104, 105, 106, 107, 108, 109,
                                           110, 111, 112, 113, 119, 120, 121, 122};
    return order;
}

void SoundBank::load() {
    for (int number : numbers()) {
        const QResource resource(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(number));
        QByteArray& wav = wav_[std::size_t(number)];
        // A missing resource clears its slot, so a second load leaves no earlier sound behind.
        if (!resource.isValid())
            wav.clear();
        else if (resource.compressionAlgorithm() == QResource::NoCompression)
            // the sounds are built in uncompressed: read in place, no copy
            wav = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                          qsizetype(resource.size()));
        else
            wav = resource.uncompressedData();
    }
}

void SoundBank::play(int number) {
    out_.play(nameOf(number), wav(number));
}

void SoundBank::playLooping(int number) {
    out_.playLooping(nameOf(number), wav(number));
}

void SoundBank::silence() {
    out_.silence();
}

const QByteArray& SoundBank::wav(int number) const {
    static const QByteArray none;
    // Numbers outside 0..122 give a static empty array, which play passes on just like a missing
    // sound.
    return number >= 0 && std::size_t(number) < wav_.size() ? wav_[std::size_t(number)] : none;
}

void SoundBank::setWav(int number, QByteArray image) {
    if (number >= 0 && std::size_t(number) < wav_.size())
        wav_[std::size_t(number)] = std::move(image);
}

} // namespace brev
