#pragma once
// The game's sound layer: wave effects (PlayWave), background music (PlayMedia, StopMusic) and the
// check for sound hardware (SoundDevices).
#include "../core/state.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace dusk {

class SoundOutput;

class MusicService {
public:
    explicit MusicService(SoundOutput& output) : out_(output) {}

    // Plays "\sound\<name>" from the program's folder and returns at once.
    void PlayWave(const QString& name);
    // The same, returning only when the wave has finished: the monster's roar and the attack
    // spell hold the game while they sound.
    void PlayWaveAndWait(const QString& name);
    // Stops and releases whatever music is open.
    void StopMusic();
    // Starts a piece of music (or, in principle, a wave file or a system sound). Returns -1 when
    // it was started, else 0. A missing async counts as true, a missing loop as false.
    i16 PlayMedia(const QString& file, std::optional<bool> async = std::nullopt, std::optional<bool> loop = std::nullopt);
    // Bit 0: a wave device exists; bit 1: a MIDI device exists.
    int SoundDevices();

private:
    SoundOutput& out_;
};

// Every wave effect and every piece of music the game plays.
const QStringList& gameWaves(); // "\sound\flute1.wav", ...
const QStringList& gameMusic(); // "village.mid", ...

} // namespace dusk
