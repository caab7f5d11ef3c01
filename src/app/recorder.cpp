#include "recorder.h"
#include "../system/recordingfile.h"
#include "../game/playeraction.h"
#include "../widgets/clicklabel.h"
#include "../widgets/gametimer.h"
#include "../widgets/picturebox.h"
#include "../widgets/screen.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>

namespace dusk {

namespace {

const QString kTick = PlayerAction::tick().line();

const QString kCancelDialogs = PlayerAction::cancelDialogs().line();

} // namespace

// A dialog is open while the player answers it. Until the answer comes, the open lines answer it,
// and whatever the game opens after it, with cancel-dialogs: a recording cut short now plays again
// to the screen on show, its dialogs cancelled.
template <typename Ask>
auto SessionRecorder::ask(Ask ask) -> decltype(ask())
{
    struct Open {
        explicit Open(int& open) : open_(open) { ++open_; }
        ~Open() { --open_; }
        int& open_;
    } open(dialogsOpen_);
    sync();
    return ask();
}

SessionRecorder::SessionRecorder(Dialogs& inner, RecordingOutput& out, std::uint64_t seed, Clock clock)
    : inner_(inner), out_(out), clock_(std::move(clock))
{
    if (!clock_) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        clock_ = [steady] { return steady->elapsed(); };
    }
    lastInput_ = clock_();
    write(QStringLiteral("# a session of Duskwander, recorded; duskwander --script plays it again"));
    write(QStringLiteral("seed %1").arg(seed));
    sync();
    QCoreApplication::instance()->installEventFilter(this);
    connect(&second_, &QTimer::timeout, this, &SessionRecorder::everySecond);
    second_.start(1000);
}

SessionRecorder::~SessionRecorder() { finish(); }

void SessionRecorder::finish()
{
    if (finished_) return;
    finished_ = true;
    second_.stop();
    settlePrevious();
    writeTicks();
    writeAnswers();
    sync();
    out_.finish();
}

void SessionRecorder::write(const QString& line) { settled_ += line.toUtf8() + '\n'; }

void SessionRecorder::writeTicks()
{
    if (ticks_ == 0) return;
    write(PlayerAction::tick(ticks_).line());
    ticks_ = 0;
}

void SessionRecorder::writeAnswers()
{
    for (const QString& a : std::exchange(answers_, {})) write(a);
}

QString SessionRecorder::currentLines() const
{
    if (current_.isEmpty()) return {};
    const QString action = current_ + QLatin1Char('\n');
    return pause_ >= kPauseWorthKeeping ? QStringLiteral("wait %1\n").arg(pause_) + action : action;
}

QString SessionRecorder::unwritten() const
{
    // the tick under way goes with the ticks before it, as it will once the next action comes,
    // unless it asks something
    const bool asking = dialogsOpen_ > 0 && !current_.isEmpty();
    const bool oneMoreTick = current_ == kTick && answers_.isEmpty() && !asking;
    const int ticks = ticks_ + (oneMoreTick ? 1 : 0);
    QString tail;
    if (ticks > 0) tail += PlayerAction::tick(ticks).line() + QLatin1Char('\n');
    for (const QString& a : answers_) tail += a + QLatin1Char('\n');
    if (asking) tail += kCancelDialogs + QLatin1Char('\n');
    return oneMoreTick ? tail : tail + currentLines();
}

void SessionRecorder::sync()
{
    out_.update(std::exchange(settled_, {}), unwritten().toUtf8());
}

void SessionRecorder::settlePrevious()
{
    if (current_.isEmpty()) return; // answers without an action wait for the next one
    const QString lines = currentLines();
    const QString last = std::exchange(current_, {});
    if (!sure_ && answers_.isEmpty()) return; // a button let go of without a click
    if (last == kTick && answers_.isEmpty()) {
        ++ticks_;
        return;
    }
    writeTicks();
    writeAnswers();
    settled_ += lines.toUtf8();
}

void SessionRecorder::started(const QString& line, bool sure)
{
    settlePrevious();
    const qint64 now = clock_();
    current_ = line;
    sure_ = sure;
    // a tick comes by the clock, not by the player: the player's pause begins again after it
    pause_ = line == kTick ? 0 : now - lastInput_;
    lastInput_ = now;
    sync();
}

void SessionRecorder::completed(const QString& line)
{
    if (line == current_) sure_ = true;
}

void SessionRecorder::answered(const QString& line)
{
    answers_ << line;
    lastInput_ = clock_();
    sync();
}

// A pipe keeps only settled lines: what is final by now goes, so that it is there within a second.
// An action is final once the game has had a second to do all it set off with no dialog open (the
// game leaves nothing for later but its timer's ticks); the ticks and answers before it are final at
// once. A run of ticks is so written in pieces of a second each.
void SessionRecorder::everySecond()
{
    if (!out_.keepsOpenLines()) {
        if (!current_.isEmpty() && dialogsOpen_ == 0 && clock_() - lastInput_ >= 1000) settlePrevious();
        writeTicks();
        writeAnswers();
        sync();
    }
    out_.poll();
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
    const MsgAnswer a = ask([&] { return inner_.messageBox(parent, text, title, buttons); });
    answered(PlayerAction::answer(a == MsgAnswer::Yes ? "yes" : a == MsgAnswer::No ? "no" : "ok").line());
    return a;
}

QString SessionRecorder::inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString text = ask([&] { return inner_.inputBox(parent, prompt, title, defaultText); });
    // an empty answer and a cancel are the same to the game
    answered((text.isEmpty() ? PlayerAction::inputCancel() : PlayerAction::input(text)).line());
    return text;
}

QString SessionRecorder::fileDialog(QWidget* parent, const FileDialogSettings& settings)
{
    const QString path = ask([&] { return inner_.fileDialog(parent, settings); });
    answered((path.isEmpty() ? PlayerAction::fileCancel() : PlayerAction::file(QDir::current().relativeFilePath(path))).line());
    return path;
}

} // namespace dusk
