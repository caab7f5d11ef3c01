// Sound really comes out: SDL's disk driver writes what would have gone to the speakers into a
// file, and the game's waves and music must leave more than silence there.
#include "media/musicservice.h"
#include "platform/sdlsound.h"
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// The loudest sample in a capture of 16-bit samples.
int loudest(const QByteArray& capture)
{
    int peak = 0;
    const auto* samples = reinterpret_cast<const qint16*>(capture.constData());
    for (qsizetype k = 0; k < capture.size() / 2; ++k) peak = std::max(peak, std::abs(int(samples[k])));
    return peak;
}

QByteArray capture(const std::function<void(SoundOutput&, MusicService&)>& play)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.toLocal8Bit().constData(), 1);
    {
        SdlSoundOutput out(DUSK_RUNTIME_DIR, DUSK_RUNTIME_DIR "/music", "/usr/share/sounds/sf2/default-GM.sf2");
        MusicService service(out);
        play(out, service);
    }
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SoundOutput, AWaveIsHeard)
{
    const QByteArray out = capture([](SoundOutput& o, MusicService& s) {
        EXPECT_EQ(s.SoundDevices() & 1, 1);
        EXPECT_EQ(o.waveDevices(), 1);
        s.PlayWaveAndWait(R"(\sound\look.wav)");
    });
    EXPECT_GT(out.size(), 10000);
    EXPECT_GT(loudest(out), 1000);
}

TEST(SoundOutput, MissingWaveIsSilentAndTheGameGoesOn)
{
    const QByteArray out = capture([](SoundOutput&, MusicService& s) { s.PlayWaveAndWait(R"(\sound\nosuch.wav)"); });
    EXPECT_EQ(loudest(out), 0);
}

TEST(SoundOutput, MusicIsHeard)
{
    const QByteArray out = capture([](SoundOutput&, MusicService& s) {
        ASSERT_EQ(s.SoundDevices(), 3) << "wave and MIDI devices";
        EXPECT_EQ(s.PlayMedia("village.mid", true), kTrue);
        QThread::msleep(2500);
        s.StopMusic();
    });
    EXPECT_GT(loudest(out), 500);
}

TEST(SoundOutput, MissingMusicFailsToOpen)
{
    capture([](SoundOutput& o, MusicService& s) {
        EXPECT_EQ(s.PlayMedia("nosuch.mid", true), kFalse);
        EXPECT_NE(o.mciSendString("play filename"), 0);
    });
}

} // namespace
} // namespace dusk
