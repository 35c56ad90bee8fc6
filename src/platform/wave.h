#pragma once
// Reading RIFF WAVE images held in memory: where the PCM samples lie and in
// what layout, and turning them into 16-bit samples for a sound device.
// Everything here is a pure function of its bytes, safe on any input.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brev {

// The PCM layout of a WAVE image's samples: 8-bit unsigned or 16-bit signed
// little-endian, one or two interleaved channels.
struct WaveFormat {
    int channels = 0;
    int sampleRate = 0; // frames per second
    int bitsPerSample = 0;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

// A parsed image: its format and the span of whole frames in the image.
struct Wave {
    WaveFormat format;
    std::size_t dataOffset = 0; // first sample byte, from the start of the image
    std::size_t dataSize = 0;   // a whole number of frames

    std::size_t frames() const { return dataSize / std::size_t(format.bytesPerFrame()); }
    double seconds() const { return double(frames()) / format.sampleRate; }
};

// The lowest and highest sample rates accepted.
inline constexpr int kMinWaveRate = 1000;
inline constexpr int kMaxWaveRate = 384000;

// Walks the chunks of a RIFF WAVE image and finds its format and samples.
//
// Accepts format tag 1 (PCM) and WAVE_FORMAT_EXTENSIBLE with the PCM
// subformat; 8 or 16 bits; one or two channels; rates from kMinWaveRate to
// kMaxWaveRate; a block alignment equal to the frame size. Chunks other than
// "fmt " and "data" are skipped wherever they stand, odd-sized chunks are
// followed by a pad byte, and the first "fmt " and "data" chunks count. The
// walk ends at the end of the RIFF chunk or of the image, whichever is
// first; a few stray bytes after the last chunk are ignored.
//
// A data chunk that claims more bytes than the image holds is clipped to
// the frames that are there (as a recording cut short by a full disk or a
// stream whose length was never filled in); any other chunk running past
// the end, a missing fmt or data chunk, a wrong magic or an unsupported
// format gives nothing.
std::optional<Wave> parseWave(std::span<const std::uint8_t> image);

// The samples of a parsed image as interleaved 16-bit samples with
// `channels` channels (1 or 2) at `rate` frames per second: 8-bit samples
// are widened, mono is copied to both sides or stereo averaged to one, and
// other rates are resampled by linear interpolation. `image` must be the
// bytes `wave` was parsed from.
std::vector<std::int16_t> convertWave(const Wave& wave, std::span<const std::uint8_t> image,
                                      int channels, int rate);

} // namespace brev
