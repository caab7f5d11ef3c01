#pragma once
// Where a recording goes (duskwander --record FILE): a file, or a pipe or FIFO that another program
// reads, or a device. A recording is worth most when the game ended badly, so what the recorder
// knows is never held back for long:
// - a file always holds the recording as it would stand if the game ended that moment: the lines
//   that stay as they are, then what is still open (the action in progress, the ticks of a walk
//   still going), rewritten as that changes;
// - a pipe, which cannot take anything back, gets each line once it stays as it is;
// - should the program die (a fault, a sanitizer's report, a library that ends it, a second request
//   to close), the open part is written from the last words.
// Opening never waits (a FIFO that nothing reads yet is opened once a reader comes, the lines kept
// meanwhile), writing never waits (what a slow reader has not taken yet is kept), and a recording
// that cannot be written (a full disk, a reader gone) is said once, after which nothing more is
// written and the game plays on. A file is the recording of one game at a time: while one records
// into it, it is locked, and a second game asked to record there is refused.
#include <QByteArray>
#include <QString>
#include <functional>
#include <string>
#include <sys/types.h>

namespace dusk {

class RecordingOutput {
public:
    virtual ~RecordingOutput() = default;
    // settled: lines that stay as they are, after those given before; open: the lines that would
    // follow them if the program ended now, in place of those given before.
    virtual void update(const QByteArray& settled, const QByteArray& open) = 0;
    // Whether the open lines are kept where they outlive the program (a file); if not, the recorder
    // settles what it can within a second.
    virtual bool keepsOpenLines() const = 0;
    // Called every second: catches up with a reader that came or had no room.
    virtual void poll() {}
    // Everything given so far is delivered (a slow reader is waited for while it takes something).
    virtual void finish() {}
};

class RecordingFile final : public RecordingOutput {
public:
    RecordingFile() = default;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    ~RecordingFile() override;

    // Opens path for the recording; returns why it cannot be, or an empty text. A file is locked
    // while the recording is written: one that another game records into is refused untouched
    // ("another game is recording into it").
    QString open(const QString& path);

    // Told once, with the whole sentence, when the recording cannot be written.
    std::function<void(const QString& trouble)> failed;

    void update(const QByteArray& settled, const QByteArray& open) override;
    bool keepsOpenLines() const override { return seekable_; }
    void poll() override;
    void finish() override;

    // How long finish() waits for a reader that takes nothing.
    static constexpr int kPatienceMs = 10000;

    // What the last words write: the bytes, and for a file where they go.
    struct Dying {
        int fd = -1;
        bool seekable = false;
        off_t at = 0;
        std::string bytes;
    };

private:
    void writeAt(const QByteArray& bytes);
    void send();
    void fail(int error);
    void publish(const QByteArray& bytes);
    bool tryOpen();

    QString path_;
    int fd_ = -1;
    bool seekable_ = false;  // a regular file: the open lines are rewritten in place
    bool waiting_ = false;   // a FIFO that no program reads yet
    bool lockedOut_ = false; // a file that another game records into
    bool stopped_ = false;   // failed: nothing more is written
    bool finished_ = false;
    off_t settledEnd_ = 0;   // a file: where the settled lines end
    off_t end_ = 0;          // a file: where it ends
    QByteArray unsent_;      // a pipe: settled lines it has not taken yet
    QByteArray open_;
    Dying dying_[2]; // one being made while the other stands ready
    int next_ = 0;
};

} // namespace dusk
