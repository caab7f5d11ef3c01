#include "sound/musicservice.h"
#include "sound/soundoutput.h"
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace dusk {
namespace {

using Lines = QStringList;

struct Sounds {
    RecordingSoundOutput out;
    MusicService service{out};
};

TEST(PlayMedia, MidiOpensUnderTheAliasAndPlays)
{
    Sounds s;
    EXPECT_EQ(s.service.PlayMedia("village.mid"), kTrue);
    EXPECT_EQ(s.out.takeLines(), (Lines{"mci open village.mid type sequencer alias filename", "mci play filename"}));
}

TEST(PlayMedia, SecondOpenFailsAndThePieceGoesOn)
{
    Sounds s;
    s.service.PlayMedia("outdoor.mid", true);
    s.out.takeLines();
    EXPECT_EQ(s.service.PlayMedia("defend.mid", true), kFalse);
    EXPECT_EQ(s.out.takeLines(), (Lines{"mci open defend.mid type sequencer alias filename", "mci play filename"}));
    s.service.StopMusic();
    EXPECT_EQ(s.service.PlayMedia("defend.mid", true), kTrue);
}

TEST(PlayMedia, LoopAndWaitForms)
{
    Sounds s;
    EXPECT_EQ(s.service.PlayMedia("onward.mid", true, true), kTrue);
    EXPECT_EQ(s.out.takeLines().last(), "mci play filename repeat");
    s.service.StopMusic();
    s.out.takeLines();
    // not async: plays to its end, then closes, so the next open succeeds
    EXPECT_EQ(s.service.PlayMedia("died.mid", false), kTrue);
    EXPECT_EQ(s.out.takeLines(), (Lines{"mci open died.mid type sequencer alias filename", "mci play filename wait",
                                        "mci close filename"}));
    EXPECT_EQ(s.service.PlayMedia("village.mid", false, true), kTrue); // loop without async: no repeat
    EXPECT_EQ(s.out.takeLines()[1], "mci play filename wait");
}

struct Decision {
    const char* name;
    Lines expected;
};

class PlayMediaDecision : public ::testing::TestWithParam<Decision> {};

TEST_P(PlayMediaDecision, ByTheName)
{
    Sounds s;
    EXPECT_EQ(s.service.PlayMedia(GetParam().name), kTrue);
    EXPECT_EQ(s.out.takeLines(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlayMediaDecision,
    ::testing::Values(
        // wave files by their upper-case copy, played as files without stopping a playing wave
        Decision{"look.wav", {"sound look.wav flags=0x22013"}},
        Decision{"LOOK.WAV", {"sound LOOK.WAV flags=0x22013"}},
        // ends in ".wav", but its first ".WAV" is not the one at the end: not a wave, and with two
        // dots not MIDI either, so an alias
        Decision{"a.wav.wav", {"sound a.wav.wav flags=0x12011"}},
        // two dots: the first dot is not the one before the extension, so an alias
        Decision{"old.village.mid", {"sound old.village.mid flags=0x12011"}},
        Decision{"SystemAsterisk", {"sound SystemAsterisk flags=0x12011"}},
        Decision{"piece.midi", {"sound piece.midi flags=0x12011"}},
        Decision{"PIECE.RMI", {"mci open PIECE.RMI type sequencer alias filename", "mci play filename"}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(PlayMedia, NoDeviceBeepsOncePerCall)
{
    Sounds s;
    s.out.setDevices(0, 0);
    EXPECT_EQ(s.service.SoundDevices(), 0);
    EXPECT_EQ(s.service.PlayMedia("village.mid"), kTrue);
    EXPECT_EQ(s.service.PlayMedia("look.wav"), kTrue);
    EXPECT_EQ(s.out.takeLines(), (Lines{"beep", "beep"}));
    // an alias is not a device question: it goes to the wave operation
    s.service.PlayMedia("SystemAsterisk");
    EXPECT_EQ(s.out.takeLines(), (Lines{"sound SystemAsterisk flags=0x12011"}));
    s.out.setDevices(0, 1);
    EXPECT_EQ(s.service.SoundDevices(), 2);
    s.out.setDevices(1, 0);
    EXPECT_EQ(s.service.SoundDevices(), 1);
}

TEST(PlayMedia, WavesAndStop)
{
    Sounds s;
    s.service.PlayWave(R"(\sound\look.wav)");
    s.service.PlayWaveAndWait(R"(\sound\getmon.wav)");
    s.service.StopMusic();
    EXPECT_EQ(s.out.takeLines(), (Lines{R"(wave \sound\look.wav)", R"(wave-wait \sound\getmon.wav)", "mci close filename"}));
}

// The media commands against a device that records what it was asked to do.
class FakeDevice final : public MusicDevice {
public:
    bool open(const QString& file) override { calls << "open " + file; return file != "missing.mid"; }
    void play(bool repeat) override { calls << (repeat ? "play repeat" : "play"); }
    void waitUntilEnd() override { calls << "wait"; }
    void close() override { calls << "close"; }
    QStringList calls;
};

TEST(MediaCommands, OnePieceUnderTheAlias)
{
    FakeDevice device;
    MediaCommands mci(device);
    EXPECT_EQ(mci.send("close filename"), MediaCommands::kNotOpen); // harmless
    EXPECT_EQ(mci.send("play filename"), MediaCommands::kNotOpen);
    EXPECT_EQ(mci.send("open missing.mid type sequencer alias filename"), MediaCommands::kFileNotFound);
    EXPECT_FALSE(mci.isOpen());
    EXPECT_EQ(mci.send("open a.mid type sequencer alias filename"), 0);
    EXPECT_EQ(mci.send("open b.mid type sequencer alias filename"), MediaCommands::kDuplicateAlias);
    EXPECT_EQ(mci.send("play filename"), 0);
    EXPECT_EQ(mci.send("play filename"), 0); // already playing: it plays on, not from the start
    EXPECT_EQ(mci.send("play filename repeat"), 0);
    EXPECT_EQ(mci.send("close filename"), 0);
    EXPECT_EQ(mci.send("stop everything"), MediaCommands::kUnrecognised);
    EXPECT_EQ(device.calls, (QStringList{"open missing.mid", "open a.mid", "play", "close"}));
}

// The names come from the asset lists the build also makes the files from; here, that the game's
// code gets them whole and as it asks for them, and that every sound a scenario hears is listed.
TEST(SoundLists, EveryWaveAndPieceTheGamePlays)
{
    const QRegularExpression wave(R"(^\\sound\\[a-z0-9]+\.wav$)"), piece(R"(^[a-z]+\.mid$)");
    for (const QString& name : gameWaves()) EXPECT_TRUE(wave.match(name).hasMatch()) << name.toStdString();
    for (const QString& name : gameMusic()) EXPECT_TRUE(piece.match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(QSet<QString>(gameWaves().begin(), gameWaves().end()).size(), gameWaves().size());
    EXPECT_EQ(QSet<QString>(gameMusic().begin(), gameMusic().end()).size(), gameMusic().size());
    for (const char* name : {R"(\sound\flute1.wav)", R"(\sound\flute3.wav)", R"(\sound\posion.wav)", R"(\sound\pay.wav)"})
        EXPECT_TRUE(gameWaves().contains(QLatin1String(name))) << name;
    EXPECT_TRUE(gameMusic().contains(QStringLiteral("village.mid")));
    EXPECT_TRUE(gameMusic().contains(QStringLiteral("died.mid")));

    const QRegularExpression heard(R"(^(?:wave|wave-wait) (\\sound\\\S+)|^mci open (\S+) type)");
    int lines = 0;
    for (const QFileInfo& out : QDir(QStringLiteral(DUSK_SCENARIOS_DIR)).entryInfoList({QStringLiteral("*.out")})) {
        QFile file(out.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << out.filePath().toStdString();
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = heard.match(line);
            if (!m.hasMatch()) continue;
            ++lines;
            if (m.capturedLength(1)) EXPECT_TRUE(gameWaves().contains(m.captured(1))) << out.fileName().toStdString() << ": " << line.toStdString();
            else EXPECT_TRUE(gameMusic().contains(m.captured(2))) << out.fileName().toStdString() << ": " << line.toStdString();
        }
    }
    EXPECT_GT(lines, 100) << "the scenarios hear sounds";
}

// Every wave and piece the game's code names is on the lists, whether or not a scenario plays it.
TEST(SoundLists, EveryWaveAndPieceTheCodeNames)
{
    const QRegularExpression named(R"re(\\\\sound\\\\([a-z0-9]+)\.wav|"([a-z0-9]+\.mid)")re");
    int names = 0;
    QDirIterator files(QStringLiteral(DUSK_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        for (auto m = named.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();) {
            const QRegularExpressionMatch one = m.next();
            ++names;
            if (one.capturedLength(1))
                EXPECT_TRUE(gameWaves().contains(QStringLiteral("\\sound\\%1.wav").arg(one.captured(1))))
                    << file.fileName().toStdString() << ": " << one.captured(0).toStdString();
            else
                EXPECT_TRUE(gameMusic().contains(one.captured(2))) << file.fileName().toStdString() << ": " << one.captured(0).toStdString();
        }
    }
    EXPECT_GT(names, 40) << "the code names its sounds";
}

} // namespace
} // namespace dusk
