#pragma once
// Sound output over SDL2_mixer: wave effects on one channel, MIDI music through one FluidSynth
// synthesiser that feeds SDL_mixer's music stream and reads the General MIDI soundfont once for the
// whole session. SDL runs on a thread of its own, which also loads the libraries (SDL, SDL_mixer,
// FluidSynth) once the first window has been painted, so nothing waits for them before the first
// screen and a program without sound never loads them; sounds asked for before then play once
// they are loaded. Only the waves that are meant to hold the game (and "play filename wait") wait
// for that thread.
#include "soundoutput.h"
#include <memory>

class QObject;

namespace dusk {

// The shared libraries the sound is loaded from.
struct SoundLibraries {
    const char* sdl = "libSDL2-2.0.so.0";
    const char* mixer = "libSDL2_mixer-2.0.so.0";
    const char* synth = "libfluidsynth.so.3";
};

// What the player wants to hear: everything, the effects without the music (--no-music), or
// nothing at all (--mute). The game goes on as if it were heard: every piece opens and plays.
enum class SoundChoice { Everything, EffectsOnly, Nothing };

class SdlSoundOutput final : public SoundOutput {
public:
    // programFolder: where "\sound\..." names are found; musicFolder: where bare MIDI names are
    // found; soundFont: the General MIDI soundfont for FluidSynth. A library that cannot be loaded
    // is said once on standard error, and the game goes on without sound (or without music).
    // Nothing to hear loads no sound library at all.
    SdlSoundOutput(const QString& programFolder, const QString& musicFolder, const QString& soundFont,
                   const SoundLibraries& libraries = {}, SoundChoice choice = SoundChoice::Everything);
    ~SdlSoundOutput() override;

    void playWave(const QString& name, bool wait) override;
    bool playSound(const QString& name, unsigned flags) override;
    int mciSendString(const QString& command) override;
    int waveDevices() override;
    int midiDevices() override;
    void beep() override;

    // The file a game name such as "\sound\look.wav" stands for, in the program's folder.
    static QString resolveGameFile(const QString& programFolder, const QString& name);

private:
    class Engine;
    class Music;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MusicDevice> music_;
    std::unique_ptr<MediaCommands> mci_;
    QString programFolder_;
    SoundChoice choice_;
    std::unique_ptr<QObject> starter_; // starts the sound after the first frame; gone, nothing starts it
};

// Says once on standard error why a sound cannot play; the game goes on silently.
void reportSoundProblemOnce(const QString& message);

} // namespace dusk
