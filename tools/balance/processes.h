#pragma once
// The processes of a balance run: the first one and the workers it starts with fork() before Qt
// starts, each playing every n-th character into a file of its own, and the progress line they tell
// together on standard error.
//
// The workers end with the first process, however it ends: killed outright, they follow it by the
// signal the system sends them when their parent dies; ended by TERM, INT or HUP, it ends them and
// then itself by that signal (status 128 + N). Their files have no name from the moment they are
// made, so none is left behind either way.
#include <cstdio>
#include <sys/types.h>
#include <vector>

namespace dusk::balance {

// The characters played so far, counted by every process of the run in memory they share, and told
// on standard error: on a terminal one line rewritten in place after each character, else a line
// of its own every hundredth of the run (every character when it has fewer than 200, every 1000th
// when it has more than 100000) and at its end. Standard output is untouched.
class Progress {
public:
    // Made in the first process before the workers part, so that they count in the same memory.
    explicit Progress(long long total);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // One more character played, by whichever process played it.
    void played();
    // The run is over, in the first process: the line rewritten on a terminal is ended.
    void finish();

    // the characters between two lines when standard error is no terminal
    long long every() const { return every_; }

private:
    struct Shared;
    void say(long long played, bool rewrite) const;

    const long long total_;
    const long long every_;
    const bool terminal_;
    const double start_; // seconds on the monotonic clock
    Shared* shared_ = nullptr;
};

class Workers {
public:
    // Starts count - 1 workers, each with a temporary file of its own (in TMPDIR, else /tmp), and
    // returns in every process: number() tells which one it is, 0 in the first. From here on TERM,
    // INT and HUP to the first process end the workers with it (unless it started with the signal
    // ignored, as under nohup: then it stays ignored).
    explicit Workers(int count);
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int number() const { return me_; }
    int count() const { return int(files_.size()); }
    // worker w's file (w from 1), read and written from its start
    std::FILE* file(int w) const { return files_[size_t(w)]; }

    // In the first process: waits until worker w has ended, and tells whether it ended well (status 0).
    bool wait(int w);

private:
    std::vector<std::FILE*> files_;
    int me_ = 0;
};

} // namespace dusk::balance
