#include "replay.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QIODevice>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRubberBand>
#include <deque>

namespace dusk {

namespace {

// The replay's pace at speed 1, in milliseconds.
constexpr int kPace = 700;          // before each action of a recording that notes no waits
constexpr int kPress = 250;         // a button shown pressed before its click
constexpr int kRead = 700;          // a dialog on show before it is answered...
constexpr int kReadPerLetter = 25;  // ...and so much longer for each letter of a message
constexpr int kReadLongest = 4000;
constexpr int kTypePerLetter = 60;  // a text typed into a dialog, letter by letter...
constexpr int kTypeLongest = 1500;  // ...in this time at most
constexpr int kLastLook = 1500;     // the end on show before the program ends

// Things done one after another, each after its delay, on the event loop. Made a child of a
// dialog, it goes with the dialog.
class Steps final : public QObject {
public:
    explicit Steps(QObject* parent) : QObject(parent)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &Steps::next);
    }
    Steps& then(int ms, std::function<void()> step)
    {
        steps_.emplace_back(ms, std::move(step));
        if (!timer_.isActive() && steps_.size() == 1) timer_.start(ms);
        return *this;
    }
    void stop()
    {
        steps_.clear();
        timer_.stop();
    }

private:
    void next()
    {
        if (steps_.empty()) return;
        const auto step = std::move(steps_.front().second);
        steps_.pop_front();
        if (!steps_.empty()) timer_.start(steps_.front().first);
        step();
    }

    QTimer timer_;
    std::deque<std::pair<int, std::function<void()>>> steps_;
};

QAbstractButton* buttonOf(QDialog& dialog, QDialogButtonBox::ButtonRole role)
{
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == role) return b;
    return nullptr;
}

} // namespace

// The dialogs of a replay: each takes its answer from the script's queue as in the script mode,
// then opens on screen as Qt's own and is answered so after a moment; the game gets the script's
// answer. Once the game is handed over, the player answers them.
class Replay::ShownDialogs final : public ScriptDialogs {
public:
    explicit ShownDialogs(Replay& replay) : replay_(replay)
    {
        real_.onOpening([this](QDialog& dialog) { answer(dialog); });
    }

    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override
    {
        return present([&] { return ScriptDialogs::messageBox(parent, text, title, buttons); },
                       [&] { return real_.messageBox(parent, text, title, buttons); });
    }

    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override
    {
        return present([&] { return ScriptDialogs::inputBox(parent, prompt, title, defaultText); },
                       [&] { return real_.inputBox(parent, prompt, title, defaultText); });
    }

    QString fileDialog(QWidget* parent, const FileDialogSettings& settings) override
    {
        FileDialogSettings inFolder = settings;
        inFolder.folder = replay_.fileFolder(); // the replay's own files, never the player's
        return present([&] { return ScriptDialogs::fileDialog(parent, settings); },
                       [&] { return real_.fileDialog(parent, replay_.handedOver() ? settings : inFolder); });
    }

    void stop()
    {
        if (answering_) answering_->stop();
    }

private:
    // The script's answer, taken as in the script mode, with Qt's own dialog opened on screen and
    // answered so; the game gets the script's answer, or the player's once the game is handed over.
    // A dialog with no answer waiting opens nothing: its line fails. Once a dialog has closed, the
    // window that was active before it has the keyboard again, as the window system gives it back
    // to a player (in the script mode it never leaves).
    template <typename Scripted, typename Real>
    auto present(Scripted scripted, Real real) -> decltype(real())
    {
        if (replay_.handedOver()) return real();
        const auto answer = scripted();
        if (failed()) return answer;
        const QPointer<QWidget> active = QApplication::activeWindow();
        const auto seen = real();
        if (active && active->isVisible()) active->activateWindow();
        return replay_.handedOver() ? seen : answer;
    }

    // Answers the dialog about to open as the script says, once it has been on show a moment (a
    // message a moment longer for each letter).
    void answer(QDialog& dialog)
    {
        if (replay_.handedOver()) return;
        auto* steps = new Steps(&dialog);
        answering_ = steps;
        const PlayerAction a = lastAnswer();
        // the text typed into the box: the name, or the file's path in the replay's folder
        const QString text = qobject_cast<QFileDialog*>(&dialog) ? QDir(replay_.fileFolder()).relativeFilePath(lastFile().placed) : a.text;
        qsizetype reading = kRead;
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) reading = qMin(kRead + kReadPerLetter * box->text().size(), qsizetype(kReadLongest));
        steps->then(replay_.scaled(reading), [this, steps, &dialog, a, text] { answerShown(*steps, dialog, a, text); });
    }

    // The dialog is on show, its buttons and boxes made: the text typed, then the button pressed.
    void answerShown(Steps& steps, QDialog& dialog, const PlayerAction& a, const QString& text)
    {
        QAbstractButton* button = nullptr;
        std::function<void()> close = [&dialog] { dialog.reject(); };
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            // cancel-dialogs: No where the box asks Yes or No, else its OK, as a closed box answers
            const bool no = a.text == QLatin1String("no") || (a.cancel && box->button(QMessageBox::No));
            button = box->button(a.text == QLatin1String("yes") ? QMessageBox::Yes
                                 : no                           ? QMessageBox::No
                                                                : QMessageBox::Ok);
            if (button) close = [button] { button->click(); };
        } else if (a.cancel) {
            button = buttonOf(dialog, QDialogButtonBox::RejectRole);
        } else {
            QLineEdit* edit = qobject_cast<QFileDialog*>(&dialog) ? dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                                                  : dialog.findChild<QLineEdit*>();
            if (edit) {
                const int letter = text.isEmpty() ? 0 : replay_.scaled(qMin(qsizetype(kTypePerLetter), kTypeLongest / text.size()));
                edit->clear();
                for (qsizetype k = 1; k <= text.size(); ++k) steps.then(letter, [edit, typed = text.left(k)] { edit->setText(typed); });
            }
            button = buttonOf(dialog, QDialogButtonBox::AcceptRole);
            // accepted as it stands: a file dialog does not ask again whether the file should be there
            close = [&dialog] { dialog.done(QDialog::Accepted); };
        }
        if (button) steps.then(0, [this, button] { replay_.press(button); });
        steps.then(button ? replay_.scaled(kPress) : 0, [this, close] {
            replay_.unpress();
            close();
        });
    }

    Replay& replay_;
    QtDialogs real_;
    QPointer<Steps> answering_;
};

bool Replay::check(ScriptText& script, QTextStream& err)
{
    script.rewind();
    while (const auto line = script.next()) {
        if (const QString wrong = ScriptSession::misread(*line); !wrong.isEmpty()) {
            reportFailure(err, line->number, wrong);
            return false;
        }
    }
    script.rewind();
    return true;
}

Replay::Replay(QTextStream& out, QTextStream& err, const QString& programFolder, ScriptText script,
               const QString& recordingFolder, double speed, SoundOutput* heard)
    : out_(out), err_(err), script_(std::move(script)), speed_(qBound(kSlowest, speed, kFastest)),
      files_(recordingFolder), dialogs_(std::make_unique<ShownDialogs>(*this))
{
    script_.rewind();
    while (const auto line = script_.next()) {
        if (line->command == QLatin1String("wait")) {
            timed_ = true;
            break;
        }
    }
    script_.rewind();
    dialogs_->placeFilesBy([this](const QString& written, bool save) { return files_.place(written, save); });
    session_ = std::make_unique<ScriptSession>(out_, programFolder, *dialogs_, heard);
    session_->placeWrittenBy([this](const QString& written) { return files_.placeWritten(written); });
    session_->game().onEnd([this] { finish(0); });
    step_.setSingleShot(true);
    connect(&step_, &QTimer::timeout, this, &Replay::advance);
}

Replay::~Replay()
{
    qApp->removeEventFilter(this);
    unpress();
    session_.reset(); // the game goes before its dialogs
}

void Replay::start(std::function<void(int)> ended)
{
    ended_ = std::move(ended);
    qApp->installEventFilter(this);
    clock_.start();
    at(0);
}

int Replay::scaled(qint64 ms) const { return int(qMin(double(ms) / speed_, double(1 << 30)) + 0.5); }

void Replay::at(qint64 when) { step_.start(int(qBound(qint64(0), when - now(), qint64(1) << 30))); }

// Plays lines until one needs time, and comes back when that time has passed.
void Replay::advance()
{
    while (!done_ && !handedOver_) {
        if (!current_) {
            current_ = script_.next();
            stage_ = Stage::Begin;
            if (!current_) break;
        }
        try {
            if (!play(*current_)) return;
        } catch (const ScriptFailure& failure) {
            return fail(current_->number, QString::fromStdString(failure.what()));
        }
        if (done_ || handedOver_) return;
        if (session_->ended()) return finish(0);
        current_.reset();
    }
    if (done_ || handedOver_) return;
    if (const auto unasked = session_->unaskedAnswer()) return fail(unasked->first, unasked->second);
    QTimer::singleShot(scaled(kLastLook), this, [this] {
        if (!handedOver_) finish(0);
    });
}

// Plays a line, or its next stage: false when it goes on later.
bool Replay::play(const ScriptLine& line)
{
    if (line.command == QLatin1String("wait")) {
        session_->run(line);
        waited_ = qMin(waited_ + ScriptSession::waitOf(line), ScriptSession::kLongestWait);
        return true;
    }
    QString wrong;
    const auto action = parseAction(line.command, line.rest, &wrong);
    if (!action || action->isAnswer()) {
        session_->run(line);
        return true;
    }
    return action->kind == PlayerAction::Kind::Tick ? tick(*action) : act(*action);
}

// An action: after the recording's wait or the steady pace, its button shown pressed a moment, then taken.
bool Replay::act(const PlayerAction& action)
{
    switch (stage_) {
    case Stage::Begin:
        startGame();
        if (const QString refused = session_->actions().refusal(action); !refused.isEmpty())
            throw ScriptFailure(refused.toStdString());
        due_ = lastEnd_ + scaled(timed_ ? waited_ : kPace);
        stage_ = Stage::Press;
        at(due_ - scaled(kPress));
        return false;
    case Stage::Press:
        showPress(action);
        stage_ = Stage::Take;
        at(qMax(due_, now() + scaled(kPress)));
        return false;
    case Stage::Take:
        unpress();
        session_->take(action);
        lastEnd_ = now();
        waited_ = 0;
        return true;
    }
    return true;
}

// tick N: one tick of the travel timer each interval, as the clock would give them, ending early
// once no timer runs.
bool Replay::tick(const PlayerAction& action)
{
    if (stage_ == Stage::Begin) {
        startGame();
        ticksLeft_ = action.count;
        if (ticksLeft_ <= 0 || !session_->actions().ticking()) {
            session_->take(PlayerAction::tick(0));
            return true;
        }
        stage_ = Stage::Take;
        at(qMax(lastEnd_ + scaled(timed_ ? waited_ : 0), now() + scaled(session_->actions().tickInterval())));
        return false;
    }
    session_->take(PlayerAction::tick(1));
    lastEnd_ = now();
    waited_ = 0;
    if (--ticksLeft_ > 0 && !session_->ended() && session_->actions().ticking()) {
        at(now() + scaled(session_->actions().tickInterval()));
        return false;
    }
    return true;
}

void Replay::startGame()
{
    if (session_->started()) return;
    session_->start();
    lastEnd_ = now(); // the start screen is on show a moment before the first action
}

// The control an action is about to press, shown pressed: a button held down, anything else
// framed.
void Replay::showPress(const PlayerAction& action)
{
    Screen* screen = game().screens.find(action.form);
    if (!screen) return;
    QWidget* target = nullptr;
    QRect frame;
    if (action.kind == PlayerAction::Kind::Click) {
        target = screen->findChild<QWidget*>(action.control);
    } else if (action.kind == PlayerAction::Kind::ClickAt) {
        target = screen->childAt(action.at);
        frame = QRect(action.at - QPoint(8, 8), QSize(17, 17));
    } else if (action.kind == PlayerAction::Kind::Key) {
        // an access key presses its button, Space and Enter the button with the focus
        const QKeySequence keys = QKeySequence::fromString(action.text, QKeySequence::PortableText);
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == keys) target = b;
        const int key = keys[0].key();
        if (!target && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && keys[0].keyboardModifiers() == Qt::NoModifier)
            target = qobject_cast<QAbstractButton*>(screen->focusWidget());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(target)) return press(button);
    if (target) frame = QRect(target->mapTo(screen, QPoint(0, 0)), target->size());
    if (frame.isNull()) return;
    auto* mark = new QRubberBand(QRubberBand::Rectangle, screen);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setGeometry(frame);
    mark->show();
    mark->raise();
    mark_ = mark;
}

void Replay::press(QAbstractButton* button)
{
    unpress();
    pressed_ = button;
    button->setDown(true);
}

void Replay::unpress()
{
    if (pressed_) pressed_->setDown(false);
    pressed_ = nullptr;
    delete mark_.data();
}

// The player's own mouse and keys do nothing while the replay plays: Escape hands the game over,
// and a window's close button ends the program. The player's input comes from the window system
// to a window first, where it stops; what a window passes on to its controls (the clicks and keys
// the replay itself gives the window, as the script mode does) goes through.
bool Replay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !done_ && !handedOver_)
        if (auto* screen = qobject_cast<Screen*>(watched)) showNotice(*screen);
    if (done_ || handedOver_ || !event->spontaneous()) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!watched->isWindowType()) return false;
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) handOver();
        return true;
    case QEvent::Close:
        // a window closed by the program passes its close on to its widget as the program's own;
        // only the window system's close reaches the widget as it came
        if (auto* widget = qobject_cast<QWidget*>(watched); !widget || !widget->isWindow()) return false;
        event->ignore();
        QTimer::singleShot(0, this, [this] {
            if (done_ || handedOver_) return;
            err_ << "duskwander: the replay was closed " << where() << '\n';
            err_.flush();
            finish(0);
        });
        return true;
    case QEvent::ShortcutOverride:
        event->accept(); // the key is the window's own: no access key takes it, and the key is stopped here
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return watched->isWindowType();
    default:
        return false;
    }
}

// What is on the screens is a replay, which the player only watches: said in a strip along the foot
// of each screen, over the screen and apart from its own texts, taking no click and no focus.
void Replay::showNotice(Screen& screen)
{
    if (screen.findChild<QLabel*>(kNoticeName, Qt::FindDirectChildrenOnly)) return;
    auto* notice = new QLabel(QStringLiteral("Replay: the mouse and the keys do nothing here. Escape takes over."), &screen);
    notice->setObjectName(kNoticeName);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    notice->setFont(font);
    notice->setAutoFillBackground(true);
    QPalette colours = notice->palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 0, 190));
    colours.setColor(QPalette::WindowText, Qt::white);
    notice->setPalette(colours);
    const int height = notice->heightForWidth(screen.width()) + 4;
    notice->setGeometry(0, screen.height() - height, screen.width(), height);
    notice->show();
    notice->raise();
}

void Replay::hideNotices()
{
    for (Screen* screen : game().screens.openScreens())
        delete screen->findChild<QLabel*>(kNoticeName, Qt::FindDirectChildrenOnly);
}

// Escape: the replay stops where it is and the player plays on from there, with the game's clock
// running by itself, Qt's dialogs answered by the player and the files the player's own.
void Replay::handOver()
{
    if (done_ || handedOver_) return;
    handedOver_ = true;
    step_.stop();
    unpress();
    dialogs_->stop();
    qApp->removeEventFilter(this);
    hideNotices();
    startGame();
    game().screens.clock().setByHand(false);
    err_ << "duskwander: the replay stops " << where() << "; the game is yours\n";
    err_.flush();
}

QString Replay::where() const
{
    return current_ ? QStringLiteral("at line %1").arg(current_->number) : QStringLiteral("at its end");
}

void Replay::fail(int line, const QString& reason)
{
    out_.flush();
    reportFailure(err_, line, reason);
    finish(1);
}

void Replay::finish(int status)
{
    if (done_) return;
    done_ = true;
    step_.stop();
    unpress();
    dialogs_->stop();
    qApp->removeEventFilter(this);
    out_.flush();
    if (ended_) ended_(status);
}

} // namespace dusk
