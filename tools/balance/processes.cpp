#include "processes.h"
#include "system/closesignals.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dusk::balance {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kMostWorkers = 64; // as many as --jobs allows
constexpr long long kMostApart = 1000; // characters between two progress lines, at most (some 15 minutes)

// What the handler of the end signals needs, in atomics that are lock-free (so safe to read in it):
// the workers still to end (0 once one has been waited for, so that a number the system has given
// to another process since is never signalled), and whether a progress line on the terminal waits
// for its end.
std::atomic<pid_t> workerIds[kMostWorkers];
std::atomic<bool> lineOpen{false};
pthread_t firstThread;
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "dusk-balance: %s\n", why);
    std::exit(1);
}

void onEndSignal(int signal)
{
    // On the thread that started the workers, whichever thread the system gave the signal to, so
    // that the run's own code never goes on beside the handler (to tell a worker gone as failed).
    if (!pthread_equal(pthread_self(), firstThread)) {
        pthread_kill(firstThread, signal);
        return;
    }
    for (auto& id : workerIds)
        if (const pid_t pid = id.load(); pid > 0) kill(pid, SIGKILL); // they keep nothing worth a goodbye
    for (auto& id : workerIds)
        if (const pid_t pid = id.load(); pid > 0)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    if (lineOpen.load()) {
        [[maybe_unused]] const auto n = write(STDERR_FILENO, "\n", 1);
    }
    endBySignal(signal);
}

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// "42 s", "3 min 05 s", "2 h 07 min", "47 days 19 h"
std::string duration(double seconds)
{
    const long long s = std::llround(std::max(0.0, seconds));
    char text[48];
    if (s < 60) std::snprintf(text, sizeof text, "%lld s", s);
    else if (s < 3600) std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
    else if (s < 2 * 86400) std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
    else std::snprintf(text, sizeof text, "%lld days %lld h", s / 86400, s / 3600 % 24);
    return text;
}

// A file with no name in the temporary folder, open for reading and writing.
std::FILE* temporaryFile()
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/dusk-balance-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) return nullptr;
    unlink(path.c_str());
    std::FILE* file = fdopen(fd, "w+");
    if (!file) close(fd);
    return file;
}

} // namespace

struct Progress::Shared {
    std::atomic<long long> played{0};
    std::atomic<long long> shown{0}; // the count on the terminal now
};
static_assert(std::atomic<long long>::is_always_lock_free); // and so shared between processes as it is

Progress::Progress(long long total)
    : total_(total), every_(std::clamp(total / 100, 1LL, kMostApart)), terminal_(isatty(STDERR_FILENO) == 1), start_(now())
{
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) fail("no memory to share between the processes");
    shared_ = new (memory) Shared;
    if (terminal_) {
        lineOpen = true;
        say(0, true); // at once, before the first character takes its seconds
    }
}

void Progress::played()
{
    const long long n = shared_->played.fetch_add(1) + 1;
    if (terminal_) {
        // the processes race to the terminal: a count is shown only while no later one has been
        long long shown = shared_->shown.load();
        while (shown < n && !shared_->shown.compare_exchange_weak(shown, n)) {}
        if (shown < n) say(n, true);
    } else if (n % every_ == 0 || n == total_) {
        say(n, false);
    }
}

void Progress::finish()
{
    if (!terminal_) return;
    say(shared_->played.load(), true);
    lineOpen = false;
    [[maybe_unused]] const auto n = write(STDERR_FILENO, "\n", 1);
}

void Progress::say(long long played, bool rewrite) const
{
    const double elapsed = now() - start_;
    std::string time;
    if (played >= total_) time = " in " + duration(elapsed);
    else if (played > 0) time = ", " + duration(elapsed) + " so far, about " + duration(elapsed * double(total_ - played) / double(played)) + " left";
    char text[200];
    const int length = std::snprintf(text, sizeof text, "%sdusk-balance: %lld of %lld characters played (%lld%%)%s%s", rewrite ? "\r" : "",
                                     played, total_, played * 100 / std::max(1LL, total_), time.c_str(), rewrite ? "\033[K" : "\n");
    // one write, so that the lines of two processes never mix
    [[maybe_unused]] const auto n = write(STDERR_FILENO, text, size_t(std::clamp(length, 0, int(sizeof text) - 1)));
}

Workers::Workers(int count) : files_(size_t(std::clamp(count, 1, kMostWorkers)), nullptr)
{
    // The end signals wait until the workers are started and known, so that none is missed; the
    // handler is the first process's alone, and every worker takes back the signals as they were.
    firstThread = pthread_self();
    sigset_t ends, before;
    sigemptyset(&ends);
    for (int signal : kEndSignals) sigaddset(&ends, signal);
    pthread_sigmask(SIG_BLOCK, &ends, &before);
    struct sigaction handler {}, was[std::size(kEndSignals)];
    handler.sa_handler = onEndSignal;
    handler.sa_mask = ends;
    handler.sa_flags = SA_RESTART;
    for (size_t k = 0; k < std::size(kEndSignals); ++k) {
        sigaction(kEndSignals[k], nullptr, &was[k]);
        if (was[k].sa_handler != SIG_IGN) sigaction(kEndSignals[k], &handler, nullptr); // ignored (nohup): so it stays
    }
    const pid_t first = getpid();
    for (int w = 1; w < this->count(); ++w) {
        files_[size_t(w)] = temporaryFile();
        if (!files_[size_t(w)]) fail("no temporary file for a second process");
        const pid_t pid = fork();
        if (pid < 0) fail("cannot start a second process");
        if (pid == 0) {
            me_ = w;
            for (size_t k = 0; k < std::size(kEndSignals); ++k) sigaction(kEndSignals[k], &was[k], nullptr);
            // dies with the first process; if that has died already, before this was asked, the
            // worker has another parent now and ends at once
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != first) _exit(1);
            break;
        }
        workerIds[w] = pid;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool Workers::wait(int w)
{
    const pid_t pid = workerIds[w].load();
    siginfo_t info{};
    // waited for without being reaped, so that its number stays its own until it is forgotten here
    while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0)
        if (errno != EINTR) return false;
    workerIds[w] = 0;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace dusk::balance
