/*
 * Turns the game's sound requests into calls on a SoundOutput. Waves go straight to playWave, and
 * music goes through media commands on the one alias "filename". PlayMedia sorts a request into a
 * wave file, a MIDI piece or a flagged sound by the name's extension, and checks SoundDevices
 * first so that a machine without devices beeps instead. gameWaves and gameMusic each build their
 * name list once, on their first call, from build-time macros.
 */
#include "musicservice.h"
#include "soundoutput.h"

namespace dusk {

void MusicService::PlayWave(const QString& name) { out_.playWave(name, false); }
void MusicService::PlayWaveAndWait(const QString& name) { out_.playWave(name, true); }
void MusicService::StopMusic() { out_.mciSendString(QStringLiteral("close filename")); }

int MusicService::SoundDevices()
{
    int devices = 0;
    // A wave device and no MIDI device gives 1; both give 3.
    if (out_.waveDevices() > 0) devices |= 1;
    if (out_.midiDevices() > 0) devices |= 2;
    return devices;
}

i16 MusicService::PlayMedia(const QString& file, std::optional<bool> async, std::optional<bool> loop)
{
    const QString upper = file.toUpper();
    const bool isAsync = async.value_or(true);
    const bool isLoop = loop.value_or(false);
    unsigned flags = isAsync ? SoundFlags::Async : 0;
    // Looping applies only to asynchronous play: with async false, a loop request is dropped.
    if (isAsync && isLoop) flags += SoundFlags::Loop;

    // a name is taken as having an extension only where the first such mark sits four characters
    // from its end: "PIECE.MID" does, "OLD.PIECE.MID" does not
    const auto startsFourFromEnd = [&](qsizetype at) { return at >= 0 && at == upper.size() - 4; };
    if (startsFourFromEnd(upper.indexOf(QLatin1String(".WAV")))) {
        if (SoundDevices() == 0) {
            out_.beep();
            return kTrue;
        }
        // For an async wave the sum is 0x1 + 0x20000 + 0x2 + 0x2000 + 0x10 = 0x22013.
        flags += SoundFlags::FileName | SoundFlags::NoDefault | SoundFlags::NoWait | SoundFlags::NoStop;
    } else if (startsFourFromEnd(upper.indexOf(QLatin1Char('.')))) {
        if (SoundDevices() == 0) {
            out_.beep();
            return kTrue;
        }
        const bool opened = out_.mciSendString(QStringLiteral("open ") + file + QStringLiteral(" type sequencer alias filename")) == 0;
        if (flags & SoundFlags::Async) {
            out_.mciSendString(flags & SoundFlags::Loop ? QStringLiteral("play filename repeat") : QStringLiteral("play filename"));
        } else {
            out_.mciSendString(QStringLiteral("play filename wait"));
            out_.mciSendString(QStringLiteral("close filename"));
        }
        // Only the open decides the result: a play that fails is still reported as started.
        return opened ? kTrue : kFalse;
    } else {
        flags += SoundFlags::Alias | SoundFlags::NoWait | SoundFlags::NoStop;
    }
    return out_.playSound(file, flags) ? kTrue : kFalse;
}

// The build names them, from assets/sound/sounds.txt and assets/music/pieces.txt.
const QStringList& gameWaves()
{
    // The lambda runs once, so the list is built on the first call and shared after that.
    static const QStringList waves = [] {
        QStringList names;
        for (const QString& name : QStringLiteral(DUSK_SOUNDS).split(QLatin1Char(' ')))
            names << QStringLiteral("\\sound\\%1.wav").arg(name);
        return names;
    }();
    return waves;
}

const QStringList& gameMusic()
{
    static const QStringList music = [] {
        QStringList names;
        for (const QString& name : QStringLiteral(DUSK_MUSIC).split(QLatin1Char(' '))) names << name + QStringLiteral(".mid");
        return names;
    }();
    return music;
}

} // namespace dusk
