/*
 * Plays the game's sounds and music through the sound output held in out_. Wave files go by file
 * name, other four-character extensions go through string commands that open them as a sequencer
 * under the alias "filename", and anything else goes as a sound alias. PlayMedia picks the path
 * from the name's ending, beeps instead when no device is present, and returns kTrue or kFalse.
 * StopMusic closes that alias, and gameWaves and gameMusic are fixed lists of the files the game
 * asks for.
 */
#include "musicservice.h"
#include "../platform/soundoutput.h"

namespace dusk {

void MusicService::PlayWave(const QString& name) { out_.playWave(name, false); }
void MusicService::PlayWaveAndWait(const QString& name) { out_.playWave(name, true); }
// Sends the same alias that PlayMedia's sequencer branch opens, so it reaches music started there.
void MusicService::StopMusic() { out_.mciSendString(QStringLiteral("close filename")); }

int MusicService::SoundDevices()
{
    // The result is a bit set: 1 when any wave device exists and 2 when any MIDI device does, so 3
    // means both and 0 means neither. PlayMedia only tests for 0.
    int devices = 0;
    if (out_.waveDevices() > 0) devices |= 1;
    if (out_.midiDevices() > 0) devices |= 2;
    return devices;
}

i16 MusicService::PlayMedia(const QString& file, std::optional<bool> async, std::optional<bool> loop)
{
    const QString upper = file.toUpper();
    // An unset async means asynchronous and an unset loop means no loop. Looping is only added for
    // asynchronous play, so it is dropped when the caller asks to wait.
    const bool isAsync = async.value_or(true);
    const bool isLoop = loop.value_or(false);
    unsigned flags = isAsync ? SoundFlags::Async : 0;
    if (isAsync && isLoop) flags += SoundFlags::Loop;

    // a name is taken as having an extension only where the first such mark sits four characters
    // from its end: "PIECE.MID" does, "OLD.PIECE.MID" does not
    const auto startsFourFromEnd = [&](qsizetype at) { return at >= 0 && at == upper.size() - 4; };
    // The .WAV test comes first. "RAIN.WAV" (size 8) has the mark at 4 = 8 - 4, so it is played by
    // file name.
    if (startsFourFromEnd(upper.indexOf(QLatin1String(".WAV")))) {
        if (SoundDevices() == 0) {
            out_.beep();
            return kTrue;
        }
        flags += SoundFlags::FileName | SoundFlags::NoDefault | SoundFlags::NoWait | SoundFlags::NoStop;
    } else if (startsFourFromEnd(upper.indexOf(QLatin1Char('.')))) {
        if (SoundDevices() == 0) {
            out_.beep();
            return kTrue;
        }
        // Only the open's result decides the return value; the results of the play commands are
        // not looked at.
        const bool opened = out_.mciSendString(QStringLiteral("open ") + file + QStringLiteral(" type sequencer alias filename")) == 0;
        if (flags & SoundFlags::Async) {
            out_.mciSendString(flags & SoundFlags::Loop ? QStringLiteral("play filename repeat") : QStringLiteral("play filename"));
        } else {
            // Waiting play closes the alias as soon as the piece ends, leaving nothing open under
            // "filename".
            out_.mciSendString(QStringLiteral("play filename wait"));
            out_.mciSendString(QStringLiteral("close filename"));
        }
        return opened ? kTrue : kFalse;
    } else {
        flags += SoundFlags::Alias | SoundFlags::NoWait | SoundFlags::NoStop;
    }
    return out_.playSound(file, flags) ? kTrue : kFalse;
}

const QStringList& gameWaves()
{
    // Built once, on the first call. Each short name becomes a path, for example "heal" becomes
    // "\sound\heal.wav".
    static const QStringList waves = [] {
        QStringList names;
        for (const char* n : {"flute1", "flute2", "flute3", "look", "levelup", "bird", "windbird", "birdforest",
                              "waterbird", "wingflap", "rockfall", "heal", "pay", "getmon", "attack", "rattack",
                              "spell1", "spell2", "nomana", "miss", "pain", "killmon", "death", "bezerk", "deadeye",
                              "posion", "noability", "evade", "nopotion", "bluepotion", "greenpotion", "blackpotion"})
            names << QStringLiteral("\\sound\\%1.wav").arg(QLatin1String(n));
        return names;
    }();
    return waves;
}

const QStringList& gameMusic()
{
    static const QStringList music = {"village.mid", "defend.mid", "outdoor.mid", "inmyst.mid", "onward.mid", "died.mid"};
    return music;
}

} // namespace dusk
