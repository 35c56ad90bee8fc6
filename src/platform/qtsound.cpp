#include "platform/qtsound.h"

#include "platform/audioplayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>
#include <mutex>

namespace brev {

namespace {

// The audio back end reports a missing sound server or a failing device on
// the console; for the machine that is plain silence. Everything else goes on
// to the handler that was there before.
QtMessageHandler previousHandler = nullptr;

void quietAudioBackEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const bool audio =
        text.startsWith(QLatin1String("PulseAudioService")) ||
        (context.category && std::strncmp(context.category, "qt.multimedia", 13) == 0);
    if (audio && type != QtFatalMsg)
        return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        qt_message_output(type, context, text);
}

} // namespace

QString audioModulePath() {
    const QString built = QStringLiteral(BREV_AUDIO_MODULE);
    if (QCoreApplication::instance()) {
        const QString beside =
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(built).fileName();
        if (QFileInfo::exists(beside))
            return beside;
    }
    return built;
}

// Lives on the sound thread: loads the audio module there on the first
// request and hands every request to its player. Without the module, or
// with one that makes no player, everything is silence.
class SoundPlayer : public QObject {
  public:
    explicit SoundPlayer(const std::atomic<quint64>& latest) : latest_(latest) {}

    void warmUp() {
        if (AudioPlayer* out = player())
            out->warmUp();
    }

    void request(quint64 number, const QByteArray& image, bool loop) {
        if (AudioPlayer* out = player())
            out->request(number, image, loop);
    }

  private:
    AudioPlayer* player() {
        if (!tried_) {
            tried_ = true;
            // never unloaded: the audio libraries keep threads of their own
            QLibrary module(audioModulePath());
            if (auto make = reinterpret_cast<MakeAudioPlayer>(module.resolve(kMakeAudioPlayer))) {
                player_ = make(latest_);
                if (player_)
                    player_->setParent(this);
            }
        }
        return player_;
    }

    const std::atomic<quint64>& latest_;
    bool tried_ = false;
    AudioPlayer* player_ = nullptr; // a child: deleted on this thread with its host
};

QtSound::QtSound() : player_(new SoundPlayer(latest_)) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { previousHandler = qInstallMessageHandler(quietAudioBackEnd); });
    thread_.setObjectName(QStringLiteral("brev sound"));
    player_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, player_, &QObject::deleteLater);
    thread_.start();
}

QtSound::~QtSound() {
    thread_.quit();
    thread_.wait();
}

void QtSound::play(const QString&, const QByteArray& wave) {
    post(wave, false);
}

void QtSound::playLooping(const QString&, const QByteArray& wave) {
    post(wave, true);
}

void QtSound::silence() {
    post(QByteArray(), false);
}

void QtSound::warmUp() {
    QMetaObject::invokeMethod(
        player_, [player = player_] { player->warmUp(); }, Qt::QueuedConnection);
}

void QtSound::post(const QByteArray& wave, bool loop) {
    const quint64 number = ++latest_;
    QMetaObject::invokeMethod(
        player_, [player = player_, number, wave, loop] { player->request(number, wave, loop); },
        Qt::QueuedConnection);
}

} // namespace brev
