// Fuzzes the WAVE reader on arbitrary bytes: whatever parseWave accepts must
// describe whole frames inside the image, and convertWave must give exactly
// the samples its arguments ask for, never reading outside the data.
//
// The last byte of the input picks the output layout of the conversion, so
// the fuzzer can vary it without touching the headers.

#include "platform/wave.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace brev;

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// One sample of the image as 16 bits, read here independently of the parser.
int decoded(const Wave& w, const std::uint8_t* data, std::size_t frame, int channel) {
    const WaveFormat& f = w.format;
    const std::uint8_t* at =
        data + frame * std::size_t(f.bytesPerFrame()) + std::size_t(channel * f.bitsPerSample / 8);
    if (f.bitsPerSample == 8)
        return (int(at[0]) - 128) * 256;
    return std::int16_t(std::uint16_t(at[0] | at[1] << 8));
}

// The frame count convertWave must produce, or 0 when it must refuse.
std::size_t expectedFrames(const Wave& w, int channels, int rate) {
    if (w.frames() == 0 || channels < 1 || channels > 2 || rate < 1)
        return 0;
    return std::max<std::size_t>(1,
                                 w.frames() * std::size_t(rate) / std::size_t(w.format.sampleRate));
}

void checkConversion(const Wave& w, std::span<const std::uint8_t> image, int channels, int rate) {
    const std::vector<std::int16_t> out = convertWave(w, image, channels, rate);
    const std::size_t frames = expectedFrames(w, channels, rate);
    check(out.size() == frames * std::size_t(frames ? channels : 0), "conversion output size");
    if (frames == 0)
        return;

    // Widening, averaging and linear interpolation never leave the range of
    // the source samples.
    const std::uint8_t* data = image.data() + w.dataOffset;
    int low = 32767, high = -32768;
    for (std::size_t i = 0; i < w.frames(); ++i)
        for (int c = 0; c < w.format.channels; ++c) {
            low = std::min(low, decoded(w, data, i, c));
            high = std::max(high, decoded(w, data, i, c));
        }
    for (const std::int16_t s : out)
        check(s >= low && s <= high, "converted sample outside the source's range");

    // At the source's own rate every frame is copied: to both sides from
    // mono, or as it stands when the channel counts agree.
    if (rate != w.format.sampleRate || channels < w.format.channels)
        return;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            check(out[i * std::size_t(channels) + std::size_t(c)] ==
                      decoded(w, data, i, w.format.channels == channels ? c : 0),
                  "conversion at the source rate changed a sample");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> image(bytes, size);
    const std::optional<Wave> wave = parseWave(image);
    if (!wave)
        return 0;

    const WaveFormat& f = wave->format;
    check(f.channels == 1 || f.channels == 2, "channels");
    check(f.bitsPerSample == 8 || f.bitsPerSample == 16, "bits per sample");
    check(f.sampleRate >= kMinWaveRate && f.sampleRate <= kMaxWaveRate, "sample rate");
    const auto blockAlign = std::size_t(f.bytesPerFrame());
    check(wave->dataOffset >= 20, "data before the first chunk's body");
    check(wave->dataOffset <= size && wave->dataSize <= size - wave->dataOffset,
          "data range outside the image");
    check(wave->frames() * blockAlign <= wave->dataSize, "frames past the data");
    check(wave->dataSize % blockAlign == 0, "data holds a part frame");

    // The layout the sound device would ask for, including refused ones.
    constexpr int kRates[] = {0, 1, 8000, 11025, 22050, 44100, 48000, 0};
    const std::uint8_t pick = size ? bytes[size - 1] : 0;
    const int channels = pick & 3; // 0 and 3 are refused
    int rate = kRates[(pick >> 2) & 7];
    if ((pick >> 2 & 7) == 7)
        rate = f.sampleRate;
    checkConversion(*wave, image, channels, rate);
    checkConversion(*wave, image, f.channels, f.sampleRate);
    return 0;
}
