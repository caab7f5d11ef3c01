#include "sdlsound.h"
#include "../widgets/firstframe.h"
#include "../system/logging.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <SDL.h>
#include <SDL_mixer.h>
#include <condition_variable>
#include <cstring>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dusk {

void reportSoundProblemOnce(const QString& message)
{
    static std::mutex lock;
    static QSet<QString> said;
    std::lock_guard guard(lock);
    if (said.contains(message)) return;
    said.insert(message);
    qCWarning(logSound, "%s", qUtf8Printable(message));
}

QString SdlSoundOutput::resolveGameFile(const QString& programFolder, const QString& name)
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
    return QDir(programFolder).filePath(relative);
}

namespace {

// The functions the sound thread uses, from each library, named as the library names them. The
// libraries are compiled against only for their types: they are opened when the sound starts.
#define DUSK_SDL_FUNCTIONS(X)                                                                        \
    X(SDL_SetHint) X(SDL_SetMainReady) X(SDL_Init) X(SDL_InitSubSystem) X(SDL_QuitSubSystem)         \
    X(SDL_Quit) X(SDL_GetError) X(SDL_GetCurrentAudioDriver) X(SDL_setenv) X(SDL_Delay)
#define DUSK_MIXER_FUNCTIONS(X)                                                                      \
    X(Mix_OpenAudio) X(Mix_QuerySpec) X(Mix_CloseAudio) X(Mix_Quit) X(Mix_AllocateChannels)          \
    X(Mix_LoadWAV) X(Mix_FreeChunk) X(Mix_PlayChannel) X(Mix_Playing) X(Mix_HaltChannel)             \
    X(Mix_HookMusic)
#define DUSK_SYNTH_FUNCTIONS(X)                                                                      \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum) X(fluid_settings_setint) \
    X(fluid_settings_setstr) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)          \
    X(fluid_synth_write_s16) X(fluid_synth_system_reset) X(fluid_is_midifile) X(new_fluid_player)    \
    X(delete_fluid_player) X(fluid_player_add) X(fluid_player_set_loop) X(fluid_player_play)         \
    X(fluid_player_stop) X(fluid_player_get_status)

#define DUSK_DECLARE(name) decltype(&::name) name = nullptr;
#define DUSK_FIND(name) find(name, #name);

// A shared library opened at run time. It stays loaded to the end of the program: its threads and
// handlers may outlive the engine that opened it.
class Library {
public:
    // Empty when the library and every function asked for were found, else what is missing.
    const QString& problem() const { return problem_; }

protected:
    bool open(const char* file)
    {
        handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (handle_) return true;
        const QString name = QString::fromLocal8Bit(file);
        QString why = QString::fromLocal8Bit(dlerror());
        if (why.startsWith(name + QLatin1String(": "))) why.remove(0, name.size() + 2); // it names the file too
        problem_ = QStringLiteral("cannot load %1: %2").arg(name, why);
        return false;
    }

    template <typename Function>
    void find(Function*& function, const char* name)
    {
        function = handle_ ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
        if (!function && handle_ && problem_.isEmpty())
            problem_ = QStringLiteral("the sound library has no function %1").arg(QString::fromLatin1(name));
    }

private:
    void* handle_ = nullptr;
    QString problem_;
};

struct SdlLibrary : Library {
    DUSK_SDL_FUNCTIONS(DUSK_DECLARE)
    bool load(const char* file)
    {
        if (open(file)) { DUSK_SDL_FUNCTIONS(DUSK_FIND) }
        return problem().isEmpty();
    }
};

struct MixerLibrary : Library {
    DUSK_MIXER_FUNCTIONS(DUSK_DECLARE)
    bool load(const char* file)
    {
        if (open(file)) { DUSK_MIXER_FUNCTIONS(DUSK_FIND) }
        return problem().isEmpty();
    }
};

struct SynthLibrary : Library {
    DUSK_SYNTH_FUNCTIONS(DUSK_DECLARE)
    bool load(const char* file)
    {
        if (open(file)) { DUSK_SYNTH_FUNCTIONS(DUSK_FIND) }
        return problem().isEmpty();
    }
};

#undef DUSK_FIND
#undef DUSK_DECLARE

} // namespace

// Owns SDL and every SDL_mixer and FluidSynth call, on its own thread; the screens post work to it.
class SdlSoundOutput::Engine {
public:
    Engine(QString soundFont, const SoundLibraries& libraries) : soundFont_(std::move(soundFont)), libraries_(libraries)
    {
        // FluidSynth's OpenMP threads spin while they wait for work: one thread makes the game's
        // music. Set here, before the sound thread loads the libraries that read it.
        if (qEnvironmentVariableIsEmpty("OMP_NUM_THREADS")) qputenv("OMP_NUM_THREADS", "1");
        thread_ = std::thread([this] { run(); });
    }

    ~Engine()
    {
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

    // Lets the sound thread load the libraries and start SDL; the jobs posted so far wait for it.
    void release()
    {
        {
            std::lock_guard guard(lock_);
            released_ = true;
        }
        wake_.notify_all();
    }

    // Runs a job on the sound thread and waits for it.
    void run(std::function<void()> job)
    {
        release(); // whoever waits for the sound must not wait for the first frame too
        std::promise<void> done;
        auto finished = done.get_future();
        post([&] {
            job();
            done.set_value();
        });
        finished.wait();
    }

    bool hasDevice() { waitReady(); return device_; }
    bool hasMidi() { waitReady(); return device_ && midi_; }

    // sound-thread side ------------------------------------------------------------------------
    void playWave(const std::string& path, bool wait)
    {
        if (!device_) return;
        Mix_Chunk* chunk = chunk_(path);
        if (!chunk) return;
        qCDebug(logSound, "wave %s%s", path.c_str(), wait ? ", the game waits for it" : "");
        mix_.Mix_PlayChannel(0, chunk, 0); // the one wave channel: a new wave replaces the playing one
        if (wait)
            while (mix_.Mix_Playing(0)) sdl_.SDL_Delay(5);
    }

    bool wavePlaying() { return device_ && mix_.Mix_Playing(0); }

    bool openMusic(const std::string& path)
    {
        closeMusic();
        if (!device_) return false;
        if (!midi_) {
            reportSoundProblemOnce(QStringLiteral("music is silent: %1").arg(midiProblem_));
            return false;
        }
        if (!startSynth()) return false;
        const QString file = QString::fromStdString(path);
        if (!fl_.fluid_is_midifile(path.c_str())) {
            reportSoundProblemOnce(QStringLiteral("cannot play the music %1: it is not a MIDI file").arg(file));
            return false;
        }
        fluid_player_t* player = fl_.new_fluid_player(synth_);
        if (!player || fl_.fluid_player_add(player, path.c_str()) != FLUID_OK) {
            reportSoundProblemOnce(QStringLiteral("cannot play the music %1").arg(file));
            if (player) fl_.delete_fluid_player(player);
            return false;
        }
        player_ = player;
        qCDebug(logSound, "music %s open", qUtf8Printable(file));
        return true;
    }

    void playMusic(bool repeat)
    {
        if (!player_) return;
        fl_.fluid_player_set_loop(player_, repeat ? -1 : 1);
        if (fl_.fluid_player_play(player_) != FLUID_OK) {
            reportSoundProblemOnce(QStringLiteral("cannot play music"));
            return;
        }
        mix_.Mix_HookMusic(&Engine::renderMusic, this);
    }

    void waitForMusic()
    {
        while (player_ && fl_.fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING) sdl_.SDL_Delay(10);
    }

    void closeMusic()
    {
        if (!player_) return;
        mix_.Mix_HookMusic(nullptr, nullptr); // waits for the sound device to be done with the synthesiser
        fl_.fluid_player_stop(player_);
        fl_.delete_fluid_player(player_);
        player_ = nullptr;
        fl_.fluid_synth_system_reset(synth_); // the next piece starts from silence, every channel as new
    }

private:
    void run()
    {
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return released_ || stopping_; });
            if (!released_) return; // the program ended before its sound started: nothing to load
        }
        start();
        {
            std::lock_guard guard(lock_);
            ready_ = true;
        }
        readyWake_.notify_all();
        for (;;) {
            std::unique_lock guard(lock_);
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
        release();
        std::unique_lock guard(lock_);
        readyWake_.wait(guard, [this] { return ready_; });
    }

    bool openAudio()
    {
        if (sdl_.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (mix_.Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
        sdl_.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    // ALSA, which SDL loads to reach the sound device, writes its own lines on standard error when
    // there is none (eight of them on a machine without a sound card), before the game's one line
    // that says so: they go to the sound's debug lines instead (dusk.sound).
    static void quietenAlsa()
    {
        using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return; // SDL will not find it either
        const auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler) setHandler(&alsaSays);
    }

    static void alsaSays(const char* file, int line, const char*, int, const char* format, ...)
    {
        if (!logSound().isDebugEnabled()) return;
        char text[512];
        va_list values;
        va_start(values, format);
        std::vsnprintf(text, sizeof text, format, values);
        va_end(values);
        qCDebug(logSound, "ALSA: %s (%s:%d)", text, file, line);
    }

    void start()
    {
        quietenAlsa();
        if (!sdl_.load(libraries_.sdl) || !mix_.load(libraries_.mixer)) {
            const QString why = sdl_.problem().isEmpty() ? mix_.problem() : sdl_.problem();
            reportSoundProblemOnce(QStringLiteral("no sound (%1); the game goes on without sound").arg(why));
            return;
        }
        sdlLoaded_ = true;
        sdl_.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        sdl_.SDL_SetMainReady();
        if (sdl_.SDL_Init(0) != 0) {
            reportSoundProblemOnce(QStringLiteral("no sound: %1").arg(QString::fromUtf8(sdl_.SDL_GetError())));
            return;
        }
        device_ = openAudio();
        if (device_) {
            const char* driver = sdl_.SDL_GetCurrentAudioDriver();
            qCDebug(logSound, "sound device open through SDL's %s driver", driver ? driver : "unknown");
            if (driver && std::string(driver) == "dummy") device_ = false;
        } else {
            reportSoundProblemOnce(QStringLiteral("no sound device (%1); the game goes on without sound").arg(QString::fromUtf8(sdl_.SDL_GetError())));
            sdl_.SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
            mixerOpen_ = openAudio();
        }
        mixerOpen_ = mixerOpen_ || device_;
        if (!mixerOpen_) return;
        mix_.Mix_AllocateChannels(1);
        Uint16 format = 0;
        if (!mix_.Mix_QuerySpec(&rate_, &format, &channels_) || format != AUDIO_S16SYS) {
            midiProblem_ = QStringLiteral("the sound device does not take 16-bit samples");
        } else if (!QFileInfo(soundFont_).isFile()) {
            midiProblem_ = QStringLiteral("the General MIDI soundfont %1 is missing").arg(soundFont_);
        } else if (!fl_.load(libraries_.synth)) {
            midiProblem_ = QStringLiteral("MIDI playback is not available (%1)").arg(fl_.problem());
        } else {
            midi_ = true;
        }
        qCDebug(logSound, "%d Hz, %d channels; music %s", rate_, int(channels_),
                midi_ ? "through FluidSynth" : qUtf8Printable(QStringLiteral("silent: ") + midiProblem_));
    }

    // The synthesiser and its soundfont, made at the first piece of music and kept for the session.
    bool startSynth()
    {
        if (synth_) return true;
        if (synthFailed_) return false;
        settings_ = fl_.new_fluid_settings();
        if (settings_) {
            fl_.fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
            fl_.fluid_settings_setnum(settings_, "synth.gain", 1.2);
            fl_.fluid_settings_setint(settings_, "synth.lock-memory", 0);
            // the player moves on with the samples rendered, not with a timer thread of its own
            fl_.fluid_settings_setstr(settings_, "player.timing-source", "sample");
            synth_ = fl_.new_fluid_synth(settings_);
        }
        if (synth_ && fl_.fluid_synth_sfload(synth_, soundFont_.toLocal8Bit().constData(), 1) != FLUID_FAILED) return true;
        reportSoundProblemOnce(QStringLiteral("music is silent: the soundfont %1 cannot be read").arg(soundFont_));
        if (synth_) fl_.delete_fluid_synth(synth_);
        if (settings_) fl_.delete_fluid_settings(settings_);
        synth_ = nullptr;
        settings_ = nullptr;
        synthFailed_ = true;
        return false;
    }

    // SDL_mixer's music stream, on the sound device's thread: the synthesiser's samples.
    static void SDLCALL renderMusic(void* engine, Uint8* stream, int bytes)
    {
        auto* self = static_cast<Engine*>(engine);
        const int channels = self->channels_;
        const int frames = bytes / int(sizeof(qint16)) / channels;
        auto* out = reinterpret_cast<qint16*>(stream);
        if (channels >= 2) {
            std::memset(stream, 0, size_t(bytes));
            self->fl_.fluid_synth_write_s16(self->synth_, frames, out, 0, channels, out, 1, channels);
            return;
        }
        std::vector<qint16>& stereo = self->stereo_; // one channel: both sides, halved
        stereo.resize(size_t(frames) * 2);
        self->fl_.fluid_synth_write_s16(self->synth_, frames, stereo.data(), 0, 2, stereo.data(), 1, 2);
        for (int k = 0; k < frames; ++k) out[k] = qint16((int(stereo[2 * k]) + stereo[2 * k + 1]) / 2);
    }

    void shutdown()
    {
        if (mixerOpen_) {
            mix_.Mix_HaltChannel(-1);
            closeMusic();
            for (auto& [path, chunk] : chunks_)
                if (chunk) mix_.Mix_FreeChunk(chunk);
            chunks_.clear();
            mix_.Mix_CloseAudio();
            mix_.Mix_Quit();
        }
        if (synth_) fl_.delete_fluid_synth(synth_);
        if (settings_) fl_.delete_fluid_settings(settings_);
        if (sdlLoaded_) sdl_.SDL_Quit();
    }

    Mix_Chunk* chunk_(const std::string& path)
    {
        auto found = chunks_.find(path);
        if (found != chunks_.end()) return found->second;
        Mix_Chunk* chunk = mix_.Mix_LoadWAV(path.c_str());
        if (!chunk) reportSoundProblemOnce(QStringLiteral("cannot play %1: %2").arg(QString::fromStdString(path), QString::fromUtf8(sdl_.SDL_GetError())));
        chunks_[path] = chunk;
        return chunk;
    }

    QString soundFont_;
    SoundLibraries libraries_;
    std::mutex lock_;
    std::condition_variable wake_, readyWake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool released_ = false;
    bool ready_ = false;
    // owned by the sound thread once it runs; device_ and midi_ are read after waitReady()
    SdlLibrary sdl_;
    MixerLibrary mix_;
    SynthLibrary fl_;
    bool sdlLoaded_ = false;
    bool device_ = false;
    bool mixerOpen_ = false;
    bool midi_ = false;
    QString midiProblem_;
    int rate_ = 44100;
    int channels_ = 2;
    std::map<std::string, Mix_Chunk*> chunks_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    bool synthFailed_ = false;
    fluid_player_t* player_ = nullptr;
    std::vector<qint16> stereo_; // used by the sound device's thread only
    std::thread thread_;
};

class SdlSoundOutput::Music final : public MusicDevice {
public:
    Music(Engine& engine, QString folder) : engine_(engine), folder_(std::move(folder)) {}

    bool open(const QString& file) override
    {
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

SdlSoundOutput::SdlSoundOutput(const QString& programFolder, const QString& musicFolder, const QString& soundFont,
                               const SoundLibraries& libraries, SoundChoice choice)
    : engine_(std::make_unique<Engine>(soundFont, libraries)),
      programFolder_(programFolder),
      choice_(choice)
{
    if (choice == SoundChoice::Everything) music_ = std::make_unique<Music>(*engine_, musicFolder);
    else music_ = std::make_unique<SilentMusicDevice>();
    mci_ = std::make_unique<MediaCommands>(*music_);
    if (choice == SoundChoice::Nothing) return; // the engine is never released: SDL is never loaded
    // Loading SDL and its 45 libraries would slow the first screen: in a program with windows the
    // sound starts once the first one is painted (or after two seconds, should none ever be).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        engine_->release();
        return;
    }
    starter_ = std::make_unique<QObject>();
    const auto start = [e = engine_.get()] { e->release(); };
    afterFirstFrame(starter_.get(), start);
    QTimer::singleShot(2000, starter_.get(), start);
}

SdlSoundOutput::~SdlSoundOutput()
{
    starter_.reset();
    mci_.reset();
    music_.reset();
    engine_.reset();
}

void SdlSoundOutput::playWave(const QString& name, bool wait)
{
    if (choice_ == SoundChoice::Nothing) return;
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
    if (choice_ == SoundChoice::Nothing) return QFileInfo(path).isFile(); // played, unheard
    if (!QFileInfo(path).isFile() || !engine_->hasDevice()) return false;
    bool played = false;
    Engine* e = engine_.get();
    e->run([&] {
        if ((flags & SoundFlags::NoStop) && e->wavePlaying()) return; // a wave is playing: leave it
        played = true;
        e->playWave(path.toStdString(), !(flags & SoundFlags::Async));
    });
    return played;
}

int SdlSoundOutput::mciSendString(const QString& command) { return mci_->send(command); }
// Muted, the game still finds its devices: it would beep for the sounds of a machine without any.
int SdlSoundOutput::waveDevices() { return choice_ == SoundChoice::Nothing || engine_->hasDevice() ? 1 : 0; }
int SdlSoundOutput::midiDevices()
{
    if (choice_ != SoundChoice::Everything) return waveDevices(); // the silent music always plays
    return engine_->hasMidi() ? 1 : 0;
}

void SdlSoundOutput::beep()
{
    if (choice_ != SoundChoice::Nothing) QApplication::beep();
}

} // namespace dusk
