/*
 * Plays the game's sounds through SDL_mixer on one thread that owns every SDL call. SdlSoundOutput
 * and its Music object either post jobs to the Engine's queue or run them and wait, and the thread
 * takes the jobs in order. The thread first opens SDL and the mixer and decides whether there is a
 * real device and MIDI; calls that ask about devices wait until then. Waves share one mixer
 * channel and each path is loaded once. Each problem is told once on standard error.
 */
#include "sdlsound.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <SDL.h>
#include <SDL_mixer.h>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace dusk {

// This is called from the sound thread and from the screens, so one lock guards the set of texts
// already told.
void reportSoundProblemOnce(const QString& message)
{
    static std::mutex lock;
    static QSet<QString> said;
    std::lock_guard guard(lock);
    if (said.contains(message)) return;
    said.insert(message);
    std::fprintf(stderr, "duskwander: %s\n", qPrintable(message));
}

QString SdlSoundOutput::resolveGameFile(const QString& programFolder, const QString& name)
{
    // Turns a game name into a path under programFolder: backslashes become slashes and leading
    // slashes are dropped, so QDir does not take the name as absolute. For example,
    // \sound\look.wav becomes sound/look.wav, joined onto programFolder.
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
    return QDir(programFolder).filePath(relative);
}

// Owns SDL and every SDL_mixer call, on its own thread; the screens post work to it.
class SdlSoundOutput::Engine {
public:
    // thread_ is the last member, so it starts only after every other member is built, and run()
    // can use them at once.
    explicit Engine(QString soundFont) : soundFont_(std::move(soundFont)), thread_([this] { run(); }) {}

    ~Engine()
    {
        // Shutdown is queued behind any waiting jobs, and the loop stops only once the queue is
        // empty, so every posted job runs before shutdown and the join.
        post([this] { shutdown(); });
        {
            std::lock_guard guard(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void post(std::function<void()> job)
    {
        {
            std::lock_guard guard(lock_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

    // Runs a job on the sound thread and waits for it.
    void run(std::function<void()> job)
    {
        // The job captures done by reference, which holds because this call returns only after the
        // job sets it. It must not be called on the sound thread, which would wait for a job that
        // only it can run.
        std::promise<void> done;
        auto finished = done.get_future();
        post([&] {
            job();
            done.set_value();
        });
        finished.wait();
    }

    // Both wait until start() has finished on the sound thread, so a first call can hold up the
    // caller.
    bool hasDevice() { waitReady(); return device_; }
    bool hasMidi() { waitReady(); return device_ && midi_; }

    // sound-thread side ------------------------------------------------------------------------
    void playWave(const std::string& path, bool wait)
    {
        if (!device_) return;
        Mix_Chunk* chunk = chunk_(path);
        if (!chunk) return;
        Mix_PlayChannel(0, chunk, 0); // the one wave channel: a new wave replaces the playing one
        // Waiting polls every 5 ms on the sound thread, so later jobs queue up until the wave
        // ends.
        if (wait)
            while (Mix_Playing(0)) SDL_Delay(5);
    }

    bool openMusic(const std::string& path)
    {
        closeMusic();
        if (!device_) return false;
        if (!midi_) {
            reportSoundProblemOnce(QStringLiteral("music is silent: %1").arg(midiProblem_));
            return false;
        }
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_)
            reportSoundProblemOnce(QStringLiteral("cannot play the music %1: %2").arg(QString::fromStdString(path), QString::fromUtf8(Mix_GetError())));
        return music_ != nullptr;
    }

    void playMusic(bool repeat)
    {
        if (music_ && Mix_PlayMusic(music_, repeat ? -1 : 0) != 0)
            reportSoundProblemOnce(QStringLiteral("cannot play music: %1").arg(QString::fromUtf8(Mix_GetError())));
    }

    void waitForMusic()
    {
        while (music_ && Mix_PlayingMusic()) SDL_Delay(10);
    }

    void closeMusic()
    {
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }

private:
    void run()
    {
        start();
        {
            std::lock_guard guard(lock_);
            ready_ = true;
        }
        readyWake_.notify_all();
        for (;;) {
            std::unique_lock guard(lock_);
            // The wait wakes on a new job or on stopping. The loop returns only when stopping and
            // the queue is empty.
            wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            guard.unlock();
            job();
        }
    }

    void waitReady()
    {
        std::unique_lock guard(lock_);
        readyWake_.wait(guard, [this] { return ready_; });
    }

    static bool openAudio()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        // The mixer opens at 44100 Hz with 16-bit samples in the system's byte order, two channels
        // and a 1024-sample buffer. On failure the audio subsystem is shut again, so a second try
        // starts afresh.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    void start()
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetMainReady();
        if (SDL_Init(0) != 0) {
            reportSoundProblemOnce(QStringLiteral("no sound: %1").arg(QString::fromUtf8(SDL_GetError())));
            return;
        }
        device_ = openAudio();
        if (device_) {
            const char* driver = SDL_GetCurrentAudioDriver();
            // A dummy driver makes no sound, so it counts as no device.
            if (driver && std::string(driver) == "dummy") device_ = false;
        } else {
            reportSoundProblemOnce(QStringLiteral("no sound device (%1); the game goes on without sound").arg(QString::fromUtf8(SDL_GetError())));
            // With no real device, the dummy driver is forced so that the mixer still opens for
            // later mixer calls; device_ stays false.
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
            mixerOpen_ = openAudio();
        }
        mixerOpen_ = mixerOpen_ || device_;
        if (!mixerOpen_) return;
        // There is one channel only: playWave always uses channel 0, so a new wave cuts off the
        // last one.
        Mix_AllocateChannels(1);
        if (!QFileInfo(soundFont_).isFile()) {
            midiProblem_ = QStringLiteral("the General MIDI soundfont %1 is missing").arg(soundFont_);
        } else if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
            midiProblem_ = QStringLiteral("MIDI playback is not available (%1)").arg(QString::fromUtf8(Mix_GetError()));
        } else {
            Mix_SetSoundFonts(soundFont_.toLocal8Bit().constData());
            midi_ = true;
        }
    }

    void shutdown()
    {
        if (mixerOpen_) {
            Mix_HaltChannel(-1);
            closeMusic();
            for (auto& [path, chunk] : chunks_)
                if (chunk) Mix_FreeChunk(chunk);
            chunks_.clear();
            Mix_CloseAudio();
            Mix_Quit();
        }
        SDL_Quit();
    }

    Mix_Chunk* chunk_(const std::string& path)
    {
        // A failed load is kept too, as a null, so a bad file is reported once and never read
        // again.
        auto found = chunks_.find(path);
        if (found != chunks_.end()) return found->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) reportSoundProblemOnce(QStringLiteral("cannot play %1: %2").arg(QString::fromStdString(path), QString::fromUtf8(Mix_GetError())));
        chunks_[path] = chunk;
        return chunk;
    }

    QString soundFont_;
    std::mutex lock_;
    std::condition_variable wake_, readyWake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool ready_ = false;
    // owned by the sound thread once it runs; device_ and midi_ are read after waitReady()
    bool device_ = false;
    bool mixerOpen_ = false;
    bool midi_ = false;
    QString midiProblem_;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::thread thread_;
};

class SdlSoundOutput::Music final : public MusicDevice {
public:
    Music(Engine& engine, QString folder) : engine_(engine), folder_(std::move(folder)) {}

    bool open(const QString& file) override
    {
        // Only the file's existence is checked here; the load happens later on the sound thread,
        // so true does not mean the music loaded.
        const QString path = QDir(folder_).filePath(file);
        if (!QFileInfo(path).isFile()) {
            reportSoundProblemOnce(QStringLiteral("the music file %1 is missing").arg(path));
            return false;
        }
        // loading a MIDI file reads the whole soundfont: let the sound thread do it
        engine_.post([e = &engine_, p = path.toStdString()] { e->openMusic(p); });
        return true;
    }
    // the jobs hold the engine, never this object: they may run after it is gone
    void play(bool repeat) override { engine_.post([e = &engine_, repeat] { e->playMusic(repeat); }); }
    void waitUntilEnd() override { engine_.run([e = &engine_] { e->waitForMusic(); }); }
    void close() override { engine_.post([e = &engine_] { e->closeMusic(); }); }

private:
    Engine& engine_;
    QString folder_;
};

SdlSoundOutput::SdlSoundOutput(const QString& programFolder, const QString& musicFolder, const QString& soundFont)
    : engine_(std::make_unique<Engine>(soundFont)),
      music_(std::make_unique<Music>(*engine_, musicFolder)),
      mci_(std::make_unique<MediaCommands>(*music_)),
      programFolder_(programFolder)
{
}

SdlSoundOutput::~SdlSoundOutput()
{
    // Torn down innermost first: mci_ refers to music_, and music_ to the engine, whose destructor
    // runs shutdown and joins the sound thread.
    mci_.reset();
    music_.reset();
    engine_.reset();
}

void SdlSoundOutput::playWave(const QString& name, bool wait)
{
    const std::string path = resolveGameFile(programFolder_, name).toStdString();
    Engine* e = engine_.get();
    if (wait) e->run([e, path] { e->playWave(path, true); });
    else e->post([e, path] { e->playWave(path, false); });
}

bool SdlSoundOutput::playSound(const QString& name, unsigned flags)
{
    // There are no system sound aliases here: only wave files can play.
    if (!(flags & SoundFlags::FileName)) return false;
    const QString path = resolveGameFile(programFolder_, name);
    // hasDevice may wait for SDL to finish opening.
    if (!QFileInfo(path).isFile() || !engine_->hasDevice()) return false;
    bool played = false;
    Engine* e = engine_.get();
    // The NoStop check and the play run in one job, so no other job can start a wave in between.
    // played is read only after run() returns.
    e->run([&] {
        if ((flags & SoundFlags::NoStop) && Mix_Playing(0)) return; // a wave is playing: leave it
        played = true;
        e->playWave(path.toStdString(), !(flags & SoundFlags::Async));
    });
    return played;
}

int SdlSoundOutput::mciSendString(const QString& command) { return mci_->send(command); }
int SdlSoundOutput::waveDevices() { return engine_->hasDevice() ? 1 : 0; }
int SdlSoundOutput::midiDevices() { return engine_->hasMidi() ? 1 : 0; }
void SdlSoundOutput::beep() { QApplication::beep(); }

} // namespace dusk
