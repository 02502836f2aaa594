// The player module: the only code that calls into Qt Multimedia, loaded by MediaPlayback::make.
#include "platform/MediaPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoWidget>

namespace vanto {
namespace {

class QtMediaPlayback final : public MediaPlayback {
public:
    explicit QtMediaPlayback(QWidget* parent) : m_video(new QVideoWidget(parent)) {}
    ~QtMediaPlayback() override { stop(); }

    QWidget* videoWidget() override { return m_video; }

    void start(QIODevice* device, const QUrl& name, std::function<void()> changed) override {
        stop();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(&m_audio);
        m_player->setVideoOutput(m_video);
        QObject::connect(m_player.get(), &QMediaPlayer::playbackStateChanged, m_video, changed);
        QObject::connect(m_player.get(), &QMediaPlayer::durationChanged, m_video, changed);
        QObject::connect(m_player.get(), &QMediaPlayer::positionChanged, m_video, changed);
        if (device) m_player->setSourceDevice(device, name);
        m_player->play();
    }

    void stop() override {
        if (!m_player) return;
        m_player->stop();
        m_player->setVideoOutput(nullptr);
        m_player.reset();
    }

    QObject* player() override { return m_player.get(); }
    bool isPlaying() const override { return m_player && m_player->playbackState() == QMediaPlayer::PlayingState; }

    void play() override {
        if (m_player) m_player->play();
    }

    void pause() override {
        if (m_player) m_player->pause();
    }

    qint64 duration() const override { return m_player ? m_player->duration() : 0; }
    qint64 position() const override { return m_player ? m_player->position() : 0; }

    void setPosition(qint64 position) override {
        if (m_player) m_player->setPosition(position);
    }

    void showFullScreen() override { m_video->setFullScreen(true); }

private:
    QVideoWidget* m_video;
    QAudioOutput m_audio;
    std::unique_ptr<QMediaPlayer> m_player;
};

}  // namespace
}  // namespace vanto

extern "C" __attribute__((visibility("default"))) vanto::MediaPlayback* vantoMakeMediaPlayback1(QWidget* parent) {
    return new vanto::QtMediaPlayback(parent);
}
