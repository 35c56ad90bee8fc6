#include "platform/wave.h"

#include <algorithm>
#include <cstring>

namespace brev {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The tail of the PCM subformat GUID after its first two bytes (which hold
// the format tag 1): 00000001-0000-0010-8000-00AA00389B71.
constexpr std::uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(le16(p)) | std::uint32_t(le16(p + 2)) << 16;
}

bool isId(const std::uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// Reads an fmt chunk's body; nothing unless it describes PCM we can play.
std::optional<WaveFormat> readFormat(const std::uint8_t* body, std::size_t size) {
    if (size < 16)
        return std::nullopt;
    std::uint16_t tag = le16(body);
    if (tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the subformat GUID.
        if (size < 40 || le16(body + 16) < 22)
            return std::nullopt;
        if (std::memcmp(body + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
            return std::nullopt;
        tag = le16(body + 24);
    }
    if (tag != kFormatPcm)
        return std::nullopt;
    WaveFormat f;
    f.channels = le16(body + 2);
    const std::uint32_t rate = le32(body + 4);
    const std::uint16_t blockAlign = le16(body + 12);
    f.bitsPerSample = le16(body + 14);
    if (f.channels < 1 || f.channels > 2 || (f.bitsPerSample != 8 && f.bitsPerSample != 16))
        return std::nullopt;
    if (rate < std::uint32_t(kMinWaveRate) || rate > std::uint32_t(kMaxWaveRate))
        return std::nullopt;
    f.sampleRate = int(rate);
    if (blockAlign != f.bytesPerFrame())
        return std::nullopt;
    return f;
}

// One sample of a frame as a 16-bit value.
std::int16_t sample16(const WaveFormat& f, const std::uint8_t* frame, int channel) {
    if (f.bitsPerSample == 8)
        return std::int16_t((int(frame[channel]) - 128) * 256);
    return std::int16_t(le16(frame + 2 * channel));
}

// One output channel of a frame: the source channel itself, the mono channel
// on either side, or the average of both sides.
int channelValue(const WaveFormat& f, const std::uint8_t* frame, int outChannels, int c) {
    if (f.channels == outChannels)
        return sample16(f, frame, c);
    if (f.channels == 1)
        return sample16(f, frame, 0);
    return (sample16(f, frame, 0) + sample16(f, frame, 1)) / 2;
}

} // namespace

std::optional<Wave> parseWave(std::span<const std::uint8_t> image) {
    const std::uint8_t* p = image.data();
    if (image.size() < 12 || !isId(p, "RIFF") || !isId(p + 8, "WAVE"))
        return std::nullopt;
    // The chunks end with the RIFF chunk, or with the image when it is cut short.
    const std::size_t end = std::min<std::size_t>(image.size(), std::size_t(le32(p + 4)) + 8);
    if (end < 12)
        return std::nullopt;

    std::optional<WaveFormat> format;
    std::optional<Wave> data;
    std::size_t at = 12;
    while (end - at >= 8 && !(format && data)) {
        const std::uint8_t* header = p + at;
        const std::size_t size = le32(header + 4);
        const std::size_t body = at + 8;
        const std::size_t room = end - body;
        if (isId(header, "data")) {
            if (!data) {
                data = Wave{};
                data->dataOffset = body;
                data->dataSize = std::min(size, room);
            }
            if (size >= room)
                break; // clipped, or exactly to the end: nothing can follow
        } else {
            if (size > room)
                return std::nullopt;
            if (isId(header, "fmt ") && !format) {
                format = readFormat(header + 8, size);
                if (!format)
                    return std::nullopt;
            }
        }
        // The body, then the pad byte of an odd-sized chunk (which may be
        // missing at the very end).
        at = body + size + (size & 1);
        if (at > end)
            break;
    }
    if (!format || !data)
        return std::nullopt;
    data->format = *format;
    const auto frame = std::size_t(format->bytesPerFrame());
    data->dataSize -= data->dataSize % frame;
    return data;
}

std::vector<std::int16_t> convertWave(const Wave& wave, std::span<const std::uint8_t> image,
                                      int channels, int rate) {
    const WaveFormat& f = wave.format;
    const std::size_t frames = wave.frames();
    if (frames == 0 || channels < 1 || channels > 2 || rate < 1 ||
        wave.dataOffset + wave.dataSize > image.size())
        return {};
    const std::uint8_t* data = image.data() + wave.dataOffset;
    const auto step = std::size_t(f.bytesPerFrame());
    const auto outChannels = std::size_t(channels);
    const auto inRate = std::uint64_t(f.sampleRate);
    const auto outRate = std::uint64_t(rate);
    const std::size_t outFrames = std::max<std::size_t>(1, frames * outRate / inRate);
    std::vector<std::int16_t> out(outFrames * outChannels);
    for (std::size_t j = 0; j < outFrames; ++j) {
        // Source position j * inRate / outRate as a whole frame and a fraction.
        const std::uint64_t pos = j * inRate;
        const std::size_t i = std::min<std::size_t>(pos / outRate, frames - 1);
        const std::size_t next = std::min(i + 1, frames - 1);
        const auto frac = std::int64_t(pos % outRate);
        for (int c = 0; c < channels; ++c) {
            const std::int64_t a = channelValue(f, data + i * step, channels, c);
            const std::int64_t b = channelValue(f, data + next * step, channels, c);
            out[j * outChannels + std::size_t(c)] =
                std::int16_t(a + (b - a) * frac / std::int64_t(outRate));
        }
    }
    return out;
}

} // namespace brev
