// The audio module (libbrevaudio): plays WAVE images from memory through the
// default audio output with QtMultimedia, on the sound thread of QtSound.

#include "platform/audioplayer.h"
#include "platform/wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QSysInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace brev {

namespace {

// Serves a block of PCM bytes to the audio sink; a looping block starts over
// at its end.
class PcmSource : public QIODevice {
  public:
    explicit PcmSource(QObject* parent) : QIODevice(parent) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    void load(const QByteArray& pcm, bool loop) {
        pcm_ = pcm;
        at_ = 0;
        loop_ = loop && !pcm.isEmpty();
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return (loop_ ? pcm_.size() : pcm_.size() - at_) + QIODevice::bytesAvailable();
    }

  protected:
    qint64 readData(char* out, qint64 max) override {
        qint64 done = 0;
        while (done < max) {
            if (at_ == pcm_.size()) {
                if (!loop_)
                    break;
                at_ = 0;
            }
            const qint64 n = std::min(max - done, qint64(pcm_.size() - at_));
            std::memcpy(out + done, pcm_.constData() + at_, std::size_t(n));
            done += n;
            at_ += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray pcm_;
    qsizetype at_ = 0;
    bool loop_ = false;
};

// An image made ready for the device: the samples as the sink takes them.
struct Playable {
    QByteArray image; // holds the image's bytes (and so its address) while cached
    QAudioFormat format;
    QByteArray pcm; // the image's own samples, or a converted copy
};

// How many prepared images are kept; the machine has seventeen.
constexpr std::size_t kCacheSize = 32;

// Owns the audio sink and plays the requests of a QtSound, on its thread.
class QtAudioPlayer : public AudioPlayer {
  public:
    explicit QtAudioPlayer(const std::atomic<quint64>& latest)
        : latest_(latest), source_(new PcmSource(this)) {}
    ~QtAudioPlayer() override {
        closing_ = true; // tearing the sink down may run requests still waiting
        stop();
        sink_.reset();
    }

    void warmUp() override { findDevice(); }

    void request(quint64 number, const QByteArray& image, bool loop) override {
        if (closing_ || number != latest_.load())
            return;
        stop();
        if (stale_)
            forgetDevice();
        if (image.isEmpty() || !findDevice())
            return;
        const Playable* playable = prepare(image);
        if (!playable)
            return;
        if (!sink_ || sinkFormat_ != playable->format)
            openSink(playable->format);
        source_->load(playable->pcm, loop);
        sink_->start(source_);
        if (sink_->error() != QAudio::NoError)
            stale_ = true;
    }

  private:
    void stop() {
        if (sink_ && sink_->state() != QAudio::StoppedState) {
            sink_->reset();
            sink_->stop();
        }
    }

    // The default output, looked up once, and again before the next sound
    // once the outputs have changed or the device has failed.
    bool findDevice() {
        if (!devices_) {
            devices_ = new QMediaDevices(this);
            connect(devices_, &QMediaDevices::audioOutputsChanged, this, [this] { stale_ = true; });
        }
        if (!looked_) {
            device_ = QMediaDevices::defaultAudioOutput();
            looked_ = true;
        }
        return !device_.isNull();
    }

    void forgetDevice() {
        dropSink();
        cache_.clear();
        looked_ = false;
        stale_ = false;
    }

    // A sink is deleted from the event loop: its teardown waits for the
    // device and runs waiting events meanwhile, which must not find this
    // player half way through a request.
    void dropSink() {
        if (!sink_)
            return;
        stop();
        sink_->disconnect(this);
        sink_.release()->deleteLater();
    }

    void openSink(const QAudioFormat& format) {
        dropSink();
        sink_ = std::make_unique<QAudioSink>(device_, format);
        sinkFormat_ = format;
        connect(sink_.get(), &QAudioSink::stateChanged, this,
                [this, sink = sink_.get()](QAudio::State state) {
                    if (state == QAudio::StoppedState &&
                        (sink->error() == QAudio::OpenError || sink->error() == QAudio::FatalError))
                        stale_ = true;
                });
    }

    // The image ready to play, prepared once and then taken from the cache;
    // nothing when it is no PCM WAVE image or the device takes no format.
    const Playable* prepare(const QByteArray& image) {
        for (const Playable& p : cache_)
            if (p.image.constData() == image.constData() && p.image.size() == image.size())
                return &p;
        std::optional<Playable> made = makePlayable(image);
        if (!made)
            return nullptr;
        if (cache_.size() >= kCacheSize)
            cache_.clear();
        cache_.push_back(std::move(*made));
        return &cache_.back();
    }

    std::optional<Playable> makePlayable(const QByteArray& image) const {
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(image.constData()),
                              std::size_t(image.size()));
        const std::optional<Wave> wave = parseWave(bytes);
        if (!wave || wave->frames() == 0)
            return std::nullopt;
        QAudioFormat native;
        native.setSampleRate(wave->format.sampleRate);
        native.setChannelCount(wave->format.channels);
        native.setSampleFormat(wave->format.bitsPerSample == 8 ? QAudioFormat::UInt8
                                                               : QAudioFormat::Int16);
        const bool nativeOrder =
            wave->format.bitsPerSample == 8 || QSysInfo::ByteOrder == QSysInfo::LittleEndian;
        if (nativeOrder && device_.isFormatSupported(native))
            return Playable{image, native,
                            QByteArray::fromRawData(image.constData() + wave->dataOffset,
                                                    qsizetype(wave->dataSize))};
        const QAudioFormat target = fallbackFormat();
        if (!target.isValid())
            return std::nullopt;
        const std::vector<std::int16_t> samples =
            convertWave(*wave, bytes, target.channelCount(), target.sampleRate());
        return Playable{image, target,
                        QByteArray(reinterpret_cast<const char*>(samples.data()),
                                   qsizetype(samples.size() * sizeof(std::int16_t)))};
    }

    // A 16-bit format the device takes, at its preferred rate if it can.
    QAudioFormat fallbackFormat() const {
        const QAudioFormat preferred = device_.preferredFormat();
        std::vector<std::pair<int, int>> tries; // channels, rate
        if (preferred.sampleRate() >= kMinWaveRate && preferred.sampleRate() <= kMaxWaveRate)
            tries.push_back({preferred.channelCount() == 1 ? 1 : 2, preferred.sampleRate()});
        tries.insert(tries.end(), {{2, 48000}, {2, 44100}, {1, 48000}, {1, 44100}});
        for (const auto& [channels, rate] : tries) {
            QAudioFormat f;
            f.setSampleFormat(QAudioFormat::Int16);
            f.setChannelCount(channels);
            f.setSampleRate(rate);
            if (device_.isFormatSupported(f))
                return f;
        }
        return {};
    }

    const std::atomic<quint64>& latest_;
    QMediaDevices* devices_ = nullptr;
    QAudioDevice device_;
    bool looked_ = false;
    bool stale_ = false; // look the device up again before the next sound
    bool closing_ = false;
    std::unique_ptr<QAudioSink> sink_;
    QAudioFormat sinkFormat_;
    PcmSource* source_; // a child, so it moves to the sound thread with its player
    std::vector<Playable> cache_;
};

} // namespace
} // namespace brev

extern "C" Q_DECL_EXPORT brev::AudioPlayer*
brevMakeAudioPlayer(const std::atomic<quint64>& latest) {
    return new brev::QtAudioPlayer(latest);
}
