#include "recorder.h"
#include "../game/playeraction.h"
#include "../platform/clicklabel.h"
#include "../platform/gametimer.h"
#include "../platform/picturebox.h"
#include "../platform/screen.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDevice>
#include <atomic>
#include <csignal>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace dusk {

namespace {

// The last lines of the one recording under way, for a program that dies: the file and the bytes
// to add to it. A signal handler may read them at any moment, so they are only ever swapped whole.
std::atomic<int> dyingFile{-1};
std::atomic<const std::string*> dyingTail{nullptr};
std::atomic_flag tailWritten = ATOMIC_FLAG_INIT;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction previousActions[std::size(kFatalSignals)];

void writeDyingTail()
{
    if (tailWritten.test_and_set()) return;
    const int fd = dyingFile.load();
    const std::string* tail = dyingTail.load();
    if (fd < 0 || !tail) return;
    const char* p = tail->data();
    std::size_t left = tail->size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= std::size_t(n);
    }
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    writeDyingTail();
    // the signal goes on to whoever had it before (a sanitizer, or the default that ends the
    // program): a fault meets it again when the failing instruction runs once more; a signal that
    // was sent (abort, kill) is sent again
    for (std::size_t k = 0; k < std::size(kFatalSignals); ++k)
        if (kFatalSignals[k] == signal) sigaction(signal, &previousActions[k], nullptr);
    if (info->si_code <= 0) raise(signal);
}

void watchForDeath(int fd)
{
    dyingFile.store(fd);
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (std::size_t k = 0; k < std::size(kFatalSignals); ++k) sigaction(kFatalSignals[k], &action, &previousActions[k]);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(writeDyingTail); // a sanitizer's report ends the program without a signal
#endif
}

const QString kTick = PlayerAction::tick().line();

} // namespace

SessionRecorder::SessionRecorder(Dialogs& inner, QTextStream& out, std::uint64_t seed) : inner_(inner), out_(out)
{
    write(QStringLiteral("# a session of Duskwander, recorded; duskwander --script plays it again"));
    write(QStringLiteral("seed %1").arg(seed));
    out_.flush();
    if (auto* file = qobject_cast<QFileDevice*>(out_.device()); file && file->handle() >= 0) {
        fd_ = file->handle();
        keepTail();
        watchForDeath(fd_);
    }
    QCoreApplication::instance()->installEventFilter(this);
}

SessionRecorder::~SessionRecorder()
{
    finish();
    if (fd_ >= 0) {
        dyingFile.store(-1);
        dyingTail.store(nullptr);
    }
}

void SessionRecorder::finish()
{
    settlePrevious();
    writeTicks();
    for (const QString& a : std::exchange(answers_, {})) write(a);
    out_.flush();
    keepTail();
}

void SessionRecorder::write(const QString& line) { out_ << line << '\n'; }

void SessionRecorder::writeTicks()
{
    if (ticks_ == 0) return;
    write(PlayerAction::tick(ticks_).line());
    ticks_ = 0;
}

QString SessionRecorder::unwritten() const
{
    QString tail;
    if (ticks_ > 0) tail += PlayerAction::tick(ticks_).line() + QLatin1Char('\n');
    for (const QString& a : answers_) tail += a + QLatin1Char('\n');
    if (!current_.isEmpty()) tail += current_ + QLatin1Char('\n');
    return tail;
}

void SessionRecorder::keepTail()
{
    if (fd_ < 0) return;
    std::string& next = tails_[1 - tail_];
    next = unwritten().toStdString();
    dyingTail.store(&next);
    tail_ = 1 - tail_;
}

void SessionRecorder::settlePrevious()
{
    if (current_.isEmpty()) return; // answers without an action wait for the next one
    const QString last = std::exchange(current_, {});
    if (!sure_ && answers_.isEmpty()) return; // a button let go of without a click
    if (last == kTick && answers_.isEmpty()) {
        ++ticks_;
        return;
    }
    writeTicks();
    for (const QString& a : std::exchange(answers_, {})) write(a);
    write(last);
    out_.flush();
}

void SessionRecorder::started(const QString& line, bool sure)
{
    settlePrevious();
    current_ = line;
    sure_ = sure;
    keepTail();
}

void SessionRecorder::completed(const QString& line)
{
    if (line == current_) sure_ = true;
}

void SessionRecorder::answered(const QString& line)
{
    answers_ << line;
    keepTail();
}

bool SessionRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* screen = qobject_cast<Screen*>(watched)) watch(screen);
    } else if (event->type() == QEvent::Close && event->spontaneous()) {
        if (auto* screen = qobject_cast<Screen*>(watched)) started(PlayerAction::close(screen->formName()).line());
    }
    return false;
}

// Hears every control of a screen: an action is noted as it starts, before its handler runs, so
// that a program dying inside the handler still has it in the recording.
void SessionRecorder::watch(Screen* screen)
{
    if (watched_.contains(screen)) return;
    watched_.insert(screen);
    connect(screen, &QObject::destroyed, this, [this, screen] { watched_.remove(screen); });
    const QString form = screen->formName();
    const auto clickOf = [form](QWidget* w) { return PlayerAction::click(form, w->objectName()).line(); };
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        // a button is let go of just before its click, and sometimes without one (its window lost
        // the focus while it was held down): the click that follows makes it sure
        connect(b, &QAbstractButton::released, this, [this, line = clickOf(b)] { started(line, false); });
        connect(b, &QAbstractButton::clicked, this, [this, line = clickOf(b)] { completed(line); });
    }
    for (PictureBox* p : screen->findChildren<PictureBox*>())
        if (p->hasClickHandler()) connect(p, &PictureBox::clicking, this, [this, line = clickOf(p)] { started(line); });
    for (ClickLabel* l : screen->findChildren<ClickLabel*>())
        if (l->hasClickHandler()) connect(l, &ClickLabel::clicking, this, [this, line = clickOf(l)] { started(line); });
    for (GameTimer* t : screen->findChildren<GameTimer*>()) connect(t, &GameTimer::ticking, this, [this] { started(kTick); });
}

MsgAnswer SessionRecorder::messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons)
{
    const MsgAnswer a = inner_.messageBox(parent, text, title, buttons);
    answered(PlayerAction::answer(a == MsgAnswer::Yes ? "yes" : a == MsgAnswer::No ? "no" : "ok").line());
    return a;
}

QString SessionRecorder::inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString text = inner_.inputBox(parent, prompt, title, defaultText);
    // an empty answer and a cancel are the same to the game
    answered((text.isEmpty() ? PlayerAction::inputCancel() : PlayerAction::input(text)).line());
    return text;
}

QString SessionRecorder::fileDialog(QWidget* parent, const FileDialogSettings& settings)
{
    const QString path = inner_.fileDialog(parent, settings);
    answered((path.isEmpty() ? PlayerAction::fileCancel() : PlayerAction::file(QDir::current().relativeFilePath(path))).line());
    return path;
}

} // namespace dusk
