// Sound really comes out: SDL's disk driver writes what would have gone to the speakers into a
// file, and the game's waves and music must leave more than silence there.
#include "sound/musicservice.h"
#include "sound/sdlsound.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// The sound that came out while play ran; the capture file's name is in captureFile meanwhile.
QString captureFile;

QByteArray capture(const std::function<void(SoundOutput&, MusicService&)>& play, const SoundLibraries& libraries = {},
                   SoundChoice choice = SoundChoice::Everything)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("out.raw");
    captureFile = file;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.toLocal8Bit().constData(), 1);
    {
        SdlSoundOutput out(DUSK_RUNTIME_DIR, DUSK_RUNTIME_DIR "/music", "/usr/share/sounds/sf2/default-GM.sf2", libraries,
                           choice);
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
        s.PlayWaveAndWait(R"(\sound\nosuch.wav)"); // the sound thread has read the soundfont and started it
        QThread::msleep(2500);
        s.StopMusic();
    });
    EXPECT_GT(loudest(out), 500);
}

TEST(SoundOutput, OnePieceAfterAnotherIsHeard)
{
    // the synthesiser is kept from piece to piece: the second must sound as well as the first
    qint64 switchedAt = 0;
    const QByteArray out = capture([&](SoundOutput&, MusicService& s) {
        EXPECT_EQ(s.PlayMedia("outdoor.mid", true), kTrue);
        s.PlayWaveAndWait(R"(\sound\nosuch.wav)"); // the sound thread has read the soundfont and started it
        QThread::msleep(1000);
        s.StopMusic();
        EXPECT_EQ(s.PlayMedia("village.mid", true), kTrue);
        s.PlayWaveAndWait(R"(\sound\nosuch.wav)"); // the sound thread has started the second piece
        switchedAt = QFileInfo(captureFile).size() & ~qint64(3);
        QThread::msleep(2000);
        s.StopMusic();
    });
    EXPECT_GT(loudest(out.left(switchedAt)), 500);
    EXPECT_GT(loudest(out.mid(switchedAt)), 500);
}

// The lines of standard error that mention text.
std::vector<std::string> linesWith(const std::string& err, const std::string& text)
{
    std::vector<std::string> found;
    size_t from = 0;
    while (from < err.size()) {
        const size_t end = std::min(err.find('\n', from), err.size());
        const std::string line = err.substr(from, end - from);
        if (line.find(text) != std::string::npos) found.push_back(line);
        from = end + 1;
    }
    return found;
}

TEST(SoundOutput, WithoutSdlMixerTheGameGoesOnSilently)
{
    SoundLibraries missing;
    missing.mixer = "libdusk-no-such-mixer.so.0";
    testing::internal::CaptureStderr();
    const QByteArray out = capture(
        [](SoundOutput& o, MusicService& s) {
            EXPECT_EQ(s.SoundDevices(), 0);
            s.PlayWaveAndWait(R"(\sound\look.wav)");
            s.PlayWave(R"(\sound\look.wav)");
            EXPECT_FALSE(o.playSound(R"(\sound\look.wav)", SoundFlags::FileName));
            EXPECT_EQ(o.mciSendString("open village.mid type sequencer alias filename"), 0);
            EXPECT_EQ(o.mciSendString("play filename wait"), 0);
            s.StopMusic();
        },
        missing);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(out.isEmpty()) << "SDL never started";
    const auto said = linesWith(err, "libdusk-no-such-mixer.so.0");
    ASSERT_EQ(said.size(), 1u) << err;
    EXPECT_NE(said[0].find("without sound"), std::string::npos) << said[0];
}

TEST(SoundOutput, WithoutFluidSynthWavesStillSound)
{
    SoundLibraries missing;
    missing.synth = "libdusk-no-such-synth.so.3";
    testing::internal::CaptureStderr();
    const QByteArray out = capture(
        [](SoundOutput&, MusicService& s) {
            EXPECT_EQ(s.SoundDevices(), 1) << "a wave device and no MIDI";
            s.PlayMedia("village.mid", true);
            s.StopMusic();
            s.PlayMedia("outdoor.mid", true);
            s.PlayWaveAndWait(R"(\sound\look.wav)");
        },
        missing);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GT(loudest(out), 1000);
    const auto said = linesWith(err, "libdusk-no-such-synth.so.3");
    ASSERT_EQ(said.size(), 1u) << err;
    EXPECT_NE(said[0].find("music is silent"), std::string::npos) << said[0];
}

// --mute: nothing is heard, no sound library is loaded, and the game goes on as if all played:
// devices are there (so it never beeps instead), music opens and plays, waves play.
TEST(SoundOutput, MutedNothingIsHeardAndTheGameGoesOn)
{
    testing::internal::CaptureStderr();
    const QByteArray out = capture(
        [](SoundOutput& o, MusicService& s) {
            EXPECT_EQ(s.SoundDevices(), 3);
            s.PlayWaveAndWait(R"(\sound\look.wav)");
            EXPECT_TRUE(o.playSound(R"(\sound\look.wav)", SoundFlags::FileName));
            EXPECT_EQ(s.PlayMedia("village.mid", true), kTrue);
            EXPECT_EQ(o.mciSendString("play filename wait"), 0);
            s.StopMusic();
            o.beep();
        },
        {}, SoundChoice::Nothing);
    EXPECT_TRUE(out.isEmpty()) << "SDL never started";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// --no-music: the music opens and plays unheard while the waves sound as ever.
TEST(SoundOutput, WithoutMusicOnlyTheWavesAreHeard)
{
    qint64 waveAt = 0;
    const QByteArray out = capture(
        [&](SoundOutput&, MusicService& s) {
            EXPECT_EQ(s.SoundDevices(), 3);
            EXPECT_EQ(s.PlayMedia("village.mid", true), kTrue);
            s.PlayWaveAndWait(R"(\sound\nosuch.wav)"); // the sound thread has had the music
            QThread::msleep(1500);
            waveAt = QFileInfo(captureFile).size() & ~qint64(3);
            s.PlayWaveAndWait(R"(\sound\look.wav)");
            s.StopMusic();
        },
        {}, SoundChoice::EffectsOnly);
    EXPECT_GT(waveAt, 100000) << "the device ran all along";
    EXPECT_EQ(loudest(out.left(waveAt)), 0);
    EXPECT_GT(loudest(out.mid(waveAt)), 1000);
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
