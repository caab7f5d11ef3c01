#pragma once
// What the game needs of the sound hardware: wave effects on one channel, the media command
// interface that plays MIDI music under the alias "filename", the device counts and a beep.
#include <QString>
#include <QStringList>
#include <memory>

namespace dusk {

// Flags of the flagged wave operation, as the old interface numbered them.
namespace SoundFlags {
constexpr unsigned Async = 0x1;
constexpr unsigned NoDefault = 0x2;
constexpr unsigned Loop = 0x8;
constexpr unsigned NoStop = 0x10;
constexpr unsigned NoWait = 0x2000;
constexpr unsigned Alias = 0x10000;
constexpr unsigned FileName = 0x20000;
} // namespace SoundFlags

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays the wave at the program's folder followed by name ("\sound\look.wav"). A new wave
    // stops the one playing. With wait the call returns when the wave has finished. A missing
    // file is silent.
    virtual void playWave(const QString& name, bool wait) = 0;
    // Plays a wave file or a system sound alias with the flags above; true when it played.
    virtual bool playSound(const QString& name, unsigned flags) = 0;
    // A media command ("open village.mid type sequencer alias filename", "play filename", ...):
    // 0 on success, an error number otherwise.
    virtual int mciSendString(const QString& command) = 0;
    virtual int waveDevices() = 0;
    virtual int midiDevices() = 0;
    virtual void beep() = 0;
};

// The music device behind the media commands.
class MusicDevice {
public:
    virtual ~MusicDevice() = default;
    virtual bool open(const QString& file) = 0; // false when the file cannot be opened
    virtual void play(bool repeat) = 0;         // from the beginning
    virtual void waitUntilEnd() = 0;            // returns when the music has finished
    virtual void close() = 0;                   // stops and releases
};

// A music device that hears nothing: every piece opens, plays and ends at once.
class SilentMusicDevice final : public MusicDevice {
public:
    bool open(const QString&) override { return true; }
    void play(bool) override {}
    void waitUntilEnd() override {}
    void close() override {}
};

// The media command interface for the one music alias "filename". At most one piece is open;
// a second open fails and leaves it playing. A piece plays once from its start: a later play
// lets it go on (or, once it has ended, stays at its end) until it is closed.
class MediaCommands {
public:
    explicit MediaCommands(MusicDevice& device) : device_(device) {}
    int send(const QString& command);
    bool isOpen() const { return open_; }

    static constexpr int kUnrecognised = 274;
    static constexpr int kFileNotFound = 275;
    static constexpr int kDuplicateAlias = 289;
    static constexpr int kNotOpen = 263;

private:
    MusicDevice& device_;
    bool open_ = false;
    bool started_ = false;
};

// Records what the game sends to sound output, for the script mode and tests: one line per call
// ("wave \sound\look.wav", "wave-wait \sound\getmon.wav", "mci play filename", "beep"). A replay
// also hears it: every call goes on to the output it is given, while the game gets the answers
// of the record, as in the script mode.
class RecordingSoundOutput final : public SoundOutput {
public:
    RecordingSoundOutput();
    ~RecordingSoundOutput() override;

    void playWave(const QString& name, bool wait) override;
    bool playSound(const QString& name, unsigned flags) override;
    int mciSendString(const QString& command) override;
    int waveDevices() override { return waveDevices_; }
    int midiDevices() override { return midiDevices_; }
    void beep() override;

    void setDevices(int wave, int midi) { waveDevices_ = wave; midiDevices_ = midi; }
    QStringList takeLines();
    void passOnTo(SoundOutput* heard) { heard_ = heard; }

private:
    SoundOutput* heard_ = nullptr;
    SilentMusicDevice device_;
    MediaCommands mci_;
    QStringList lines_;
    int waveDevices_ = 1;
    int midiDevices_ = 1;
};

} // namespace dusk
