#pragma once
// Sound output over SDL2_mixer: wave effects on one channel, MIDI music through FluidSynth and a
// General MIDI soundfont. SDL runs on a thread of its own, so starting it never holds up a screen;
// only the waves that are meant to hold the game (and "play filename wait") wait for it.
#include "soundoutput.h"
#include <memory>

namespace dusk {

class SdlSoundOutput final : public SoundOutput {
public:
    // programFolder: where "\sound\..." names are found; musicFolder: where bare MIDI names are
    // found; soundFont: the General MIDI soundfont for FluidSynth.
    SdlSoundOutput(const QString& programFolder, const QString& musicFolder, const QString& soundFont);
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
    std::unique_ptr<Music> music_;
    std::unique_ptr<MediaCommands> mci_;
    QString programFolder_;
};

// Says once on standard error why a sound cannot play; the game goes on silently.
void reportSoundProblemOnce(const QString& message);

} // namespace dusk
