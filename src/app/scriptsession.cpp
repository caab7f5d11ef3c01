/*
 * Carries out script lines against a Game built with script dialogs, a random source that can be
 * pinned, and a sound log. Each line is one of three things. A player action is handed to the
 * action taker. An answer to a dialog is queued in ScriptDialogs until a dialog asks for it. Any
 * other line is a command, dispatched through one table of handlers. After a line, the events are
 * settled, and a dialog problem raised meanwhile fails the line. Every failure is a thrown
 * ScriptFailure, which the caller reports as "line N: reason".
 */
#include "scriptsession.h"
#include "screens.h"
#include "../game/forms.h"
#include "../widgets/gametimer.h"
#include "../widgets/picturebox.h"
#include "../widgets/settle.h"
#include "../core/savefile.h"
#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>

namespace dusk {

namespace {

// Every script error leaves through here. Being noreturn lets helpers such as var end on a fail
// call without a return.
[[noreturn]] void fail(const QString& reason) { throw ScriptFailure(reason.toStdString()); }

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

qulonglong seedOf(const QStringList& args)
{
    bool ok = false;
    // value(0) gives an empty string when there is no argument, and that fails toULongLong, so
    // both "seed" alone and "seed 1 2" are refused.
    const qulonglong n = args.value(0).toULongLong(&ok);
    if (args.size() != 1 || !ok) fail(QStringLiteral("seed needs one whole number"));
    return n;
}

// The whole list is checked before anything is returned, so "draw 0.5 1" queues nothing: it fails
// on 1.
QList<double> drawsOf(const QStringList& args)
{
    if (args.isEmpty()) fail(QStringLiteral("draw needs at least one real in [0, 1)"));
    QList<double> values;
    for (const QString& a : args) {
        bool ok = false;
        const double r = a.toDouble(&ok);
        // The negated range test is needed because NaN compares false both ways and would
        // otherwise pass.
        if (!ok || !(r >= 0 && r < 1)) fail(QStringLiteral("%1 is not a real in [0, 1)").arg(a)); // nan too
        values << r;
    }
    return values;
}

} // namespace

// Turns control characters other than tab into \xNN so that a reason or an echo stays on one
// output line; for example, a newline becomes \x0a.
QString printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else out += c;
    }
    return out;
}

void reportFailure(QTextStream& err, int line, const QString& reason)
{
    err << "line " << line << ": " << printable(reason) << '\n';
    err.flush();
}

// ---- the dialogs answered from the queue ----

MsgAnswer ScriptDialogs::messageBox(QWidget*, const QString& text, const QString& title, MsgButtons buttons)
{
    // The box is logged before it is answered, so the dialogs command lists it even when no answer
    // fits.
    const bool yesNo = buttons == MsgButtons::YesNo;
    log_ << QStringLiteral("msgbox title=%1 text=%2 buttons=%3")
                .arg(quoted(title.isEmpty() ? gameTitle() : title), quoted(text), yesNo ? "yesno" : "ok");
    const MsgAnswer closed = yesNo ? MsgAnswer::No : MsgAnswer::Ok; // what a closed box answers
    // A cancel, or no fitting answer at the front of the queue, returns what closing the box
    // returns. Otherwise the word must match the buttons: yes or no for a Yes/No box, ok for an OK
    // box.
    if (!take(PlayerAction::Kind::Answer, QStringLiteral("message box %1").arg(quoted(text))) || lastAnswer_.cancel) return closed;
    const QString& word = lastAnswer_.text;
    if (yesNo && word == QLatin1String("yes")) return MsgAnswer::Yes;
    if (yesNo && word == QLatin1String("no")) return MsgAnswer::No;
    if (!yesNo && word == QLatin1String("ok")) return MsgAnswer::Ok;
    // The mismatch is recorded, not thrown. The box returns as closed, and run or take fails the
    // line after settling, through takeProblem.
    problem_ = QStringLiteral("answer %1 does not fit the %2 message box %3").arg(word, yesNo ? "Yes/No" : "OK", quoted(text));
    return closed;
}

QString ScriptDialogs::inputBox(QWidget*, const QString& prompt, const QString& title, const QString& defaultText)
{
    log_ << QStringLiteral("inputbox title=%1 prompt=%2 default=%3")
                .arg(quoted(title.isEmpty() ? gameTitle() : title), quoted(prompt), quoted(defaultText));
    // A cancel or a missing answer gives an empty string to the game.
    if (!take(PlayerAction::Kind::Input, QStringLiteral("input box %1").arg(quoted(prompt))) || lastAnswer_.cancel) return {};
    return lastAnswer_.text;
}

QString ScriptDialogs::fileDialog(QWidget*, const FileDialogSettings& s)
{
    // the program's folder differs from machine to machine: the log names it
    const QString folder = s.folder == programFolder_ ? QStringLiteral("<program folder>") : QDir::toNativeSeparators(s.folder);
    log_ << QStringLiteral("filedialog kind=%1 folder=%2 name=%3 filter=%4 extension=%5 overwrite-prompt=%6")
                .arg(s.save ? "save" : "open", quoted(folder), quoted(s.fileName),
                     quoted(s.filter), quoted(s.defaultExtension), s.confirmOverwrite ? "1" : "0");
    // The last file is cleared first, so a cancelled or unanswered dialog cannot leave a file from
    // an earlier one behind.
    lastFile_ = {};
    if (!take(PlayerAction::Kind::File, QStringLiteral("%1 dialog").arg(s.save ? "save" : "open")) || lastAnswer_.cancel) return {};
    lastFile_.written = lastAnswer_.text;
    // written keeps the path as the script gave it. placed comes from place_ when that is set;
    // otherwise it is the path made absolute against the current directory.
    lastFile_.placed = place_ ? place_(lastAnswer_.text, s.save) : QDir::current().absoluteFilePath(lastAnswer_.text);
    return lastFile_.placed;
}

// Answers are used strictly in queue order: the front must be of the asked kind. Once a problem is
// set, every later dialog gets no answer until the problem is taken.
bool ScriptDialogs::take(PlayerAction::Kind kind, const QString& what)
{
    if (!problem_.isEmpty()) return false;
    // A cancel-dialogs at the front is never popped. It answers this dialog and every later one,
    // and it is marked asked so that unaskedAnswer does not report it.
    if (!answers_.empty() && answers_.front().action.kind == PlayerAction::Kind::CancelDialogs) {
        answers_.front().asked = true; // it answers the dialogs that follow too
        lastAnswer_ = answers_.front().action;
        return true;
    }
    if (answers_.empty() || answers_.front().action.kind != kind) {
        problem_ = QStringLiteral("no answer queued for the %1").arg(what);
        return false;
    }
    lastAnswer_ = answers_.front().action;
    answers_.pop_front();
    return true;
}

// ---- the session ----

ScriptSession::ScriptSession(QTextStream& out, const QString& folder, ScriptDialogs& dialogs, SoundOutput* heard)
    : out_(out), dialogs_(dialogs), game_(Services{dialogs_, random_, sound_, folder, true})
{
    sound_.passOnTo(heard);
    defineScreens(game_);
    // The state variables are gathered once, after the screens are defined. set and get look names
    // up in this list.
    vars_ = stateVars(game_);
    dialogs_.setProgramFolder(folder);
}

ScriptSession::~ScriptSession()
{
    // Screens are closed only if the game has not ended on its own. The settle that follows lets
    // the closing run its events before the members go.
    if (!game_.ended()) game_.screens.closeAll();
    settle();
}

// Every form of the commands that are no player's action, the command first, and its handler: the
// one list the session dispatches by, so that forms() names exactly what it runs.
const std::vector<std::pair<const char*, ScriptSession::Handler>>& ScriptSession::commandForms()
{
    static const std::vector<std::pair<const char*, Handler>> all = {
        {"seed N", &ScriptSession::seed},
        {"draw R [R ...]", &ScriptSession::draw},
        {"wait MS", &ScriptSession::wait},
        {"set NAME VALUE", &ScriptSession::set},
        {"get NAME ...", &ScriptSession::get},
        {"show FORM.CONTROL", &ScriptSession::show},
        {"show FORM", &ScriptSession::show},
        {"screens", &ScriptSession::screens},
        {"snap FORM FILE", &ScriptSession::snap},
        {"render NAME WxH FILE", &ScriptSession::render},
        {"sheet FILE", &ScriptSession::sheet},
        {"sounds", &ScriptSession::sounds},
        {"dialogs", &ScriptSession::dialogLog},
        {"echo TEXT", &ScriptSession::echo},
        {"pending", &ScriptSession::pending},
    };
    return all;
}

const QHash<QString, ScriptSession::Handler>& ScriptSession::commands()
{
    // Built once, on first use, from commandForms.
    static const QHash<QString, Handler> all = [] {
        QHash<QString, Handler> byName;
        // Keyed by the first word of each form. "show FORM" and "show FORM.CONTROL" therefore both
        // land on "show" with the same handler.
        for (const auto& [form, handler] : commandForms()) byName.insert(QString::fromLatin1(form).section(QLatin1Char(' '), 0, 0), handler);
        return byName;
    }();
    return all;
}

QStringList ScriptSession::forms()
{
    // The action forms come first, then the command forms in table order.
    QStringList all = actionForms();
    for (const auto& [form, handler] : commandForms()) all << QString::fromLatin1(form);
    return all;
}

// Checks a line without running it, and an empty result means it reads. Only seed, draw and wait
// have their arguments checked here; the other commands' arguments are checked only when they run.
QString ScriptSession::misread(const ScriptLine& line)
{
    QString wrong;
    if (parseAction(line.command, line.rest, &wrong)) return {};
    // A reason in wrong means the line names an action but writes it wrongly. No action and no
    // reason means the word is no action at all.
    if (!wrong.isEmpty()) return wrong;
    if (!commands().contains(line.command)) return QStringLiteral("unknown command %1").arg(line.command);
    try {
        if (line.command == QLatin1String("seed")) seedOf(line.args);
        else if (line.command == QLatin1String("draw")) drawsOf(line.args);
        else if (line.command == QLatin1String("wait")) waitOf(line);
    } catch (const ScriptFailure& f) {
        return QString::fromStdString(f.what());
    }
    return {};
}

void ScriptSession::run(const ScriptLine& line)
{
    // seed and draw come before the start, so that they can pin the start screen's own draws
    const bool beforeStart = line.command == QLatin1String("seed") || line.command == QLatin1String("draw");
    // start shows the first screen only once, so a seed or draw line at the top leaves the game
    // unstarted.
    if (!beforeStart) start();
    QString wrong;
    if (const auto action = parseAction(line.command, line.rest, &wrong)) {
        // An answer is only queued, with its line number, and is used when a later action opens
        // its dialog.
        if (action->isAnswer()) dialogs_.queue(*action, line.number);
        else if (const QString refused = actions_.take(*action); !refused.isEmpty()) fail(refused);
    } else if (!wrong.isEmpty()) {
        fail(wrong);
    } else if (const Handler handler = commands().value(line.command)) {
        (this->*handler)(line);
        // seed and draw only change the random source, so they skip settling and the problem
        // check.
        if (beforeStart) return;
    } else {
        fail(QStringLiteral("unknown command %1").arg(line.command));
    }
    // Settling lets the events and timers the action set off run. A dialog problem raised by the
    // action or during settling then fails this very line.
    settle();
    if (const QString problem = dialogs_.takeProblem(); !problem.isEmpty()) fail(problem);
}

// Plays one action without a script line, with the same start, settle and problem checks that run
// applies.
void ScriptSession::take(const PlayerAction& action)
{
    start();
    if (const QString refused = actions_.take(action); !refused.isEmpty()) fail(refused);
    settle();
    if (const QString problem = dialogs_.takeProblem(); !problem.isEmpty()) fail(problem);
}

std::optional<std::pair<int, QString>> ScriptSession::unaskedAnswer() const
{
    // a cancel-dialogs that answered a dialog is used, though it stays; those behind it never come
    for (const ScriptDialogs::Answer& a : dialogs_.waiting())
        if (!a.asked) return std::pair(a.line, QStringLiteral("this answer was never asked for"));
    return std::nullopt;
}

void ScriptSession::start()
{
    if (started_) return;
    started_ = true;
    // cselect is the first screen shown, and started_ keeps later calls from showing it again.
    game_.screens.show(forms::cselect);
    settle();
}

void ScriptSession::settle() { settleEvents(); }

void ScriptSession::print(const QStringList& lines)
{
    for (const QString& l : lines) out_ << l << '\n';
    out_.flush();
}

void ScriptSession::seed(const ScriptLine& line) { random_.pinSeed(seedOf(line.args)); }

void ScriptSession::draw(const ScriptLine& line) { random_.queueDraws(drawsOf(line.args)); }

// wait MS: how long the player waited before the next action, as a recording notes it. A replay
// keeps the player's pace by it; the script mode plays as fast as it can.
qint64 ScriptSession::waitOf(const ScriptLine& line)
{
    bool ok = false;
    const qint64 ms = line.args.value(0).toLongLong(&ok);
    // value(0) is empty when the argument is missing, so toLongLong fails. For example, "wait 1.5"
    // and "wait -3" are both refused.
    if (line.args.size() != 1 || ms < 0 || !ok) fail(QStringLiteral("wait needs the milliseconds, a whole number"));
    if (ms > kLongestWait) fail(QStringLiteral("wait takes at most a day, %1 milliseconds").arg(kLongestWait));
    return ms;
}

void ScriptSession::wait(const ScriptLine& line) { waitOf(line); }

Screen* ScriptSession::openScreen(const QString& form)
{
    Screen* screen = game_.screens.find(form);
    if (!screen) fail(QStringLiteral("the screen %1 is not open").arg(form));
    return screen;
}

StateVar& ScriptSession::var(const QString& name)
{
    // A linear search over vars_; a name that is not found fails the line.
    for (StateVar& v : vars_)
        if (v.name == name) return v;
    fail(QStringLiteral("no state variable %1").arg(name));
}

// set NAME VALUE, the value written as get prints it: a number, nothing (an empty cell), or a
// quoted text with \r, \n, \" and \\ escaped.
void ScriptSession::set(const ScriptLine& line)
{
    // The name is the first run of non-space characters, and the value is the trimmed rest. For
    // example, "  gold  12 " gives the name gold and the value 12, and inner spaces in the value
    // stay.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\S+)\\s*(.*?)\\s*$"));
    const auto parts = form.match(line.rest);
    if (!parts.hasMatch()) fail(QStringLiteral("set needs a name and a value"));
    const QString name = parts.captured(1), value = parts.captured(2);
    StateVar& v = var(name);
    if (value.startsWith(QLatin1Char('"'))) {
        // the variable takes its text between quotes, as it is once the escapes are undone
        QString wrong;
        const auto text = unescapedText(value, &wrong);
        if (!text) fail(wrong);
        // The variable is given the unescaped text wrapped in plain quotes. For example, "x\ny" is
        // set as a quote, x, a newline, y and a closing quote.
        if (!v.set(QLatin1Char('"') + *text + QLatin1Char('"'))) fail(QStringLiteral("%1 does not fit %2").arg(value, name));
        return;
    }
    if (value.isEmpty()) {
        // only a cell takes nothing (get prints an empty cell so); a text wants its quotes
        const bool text = v.get().startsWith(QLatin1Char('"'));
        // A text variable, or a cell that refuses an empty value, fails with the value reported as
        // missing.
        if (text || !v.set(value)) fail(QStringLiteral("set %1: the value is missing").arg(name));
        return;
    }
    if (!v.set(value)) fail(QStringLiteral("%1 does not fit %2").arg(value, name));
}

void ScriptSession::get(const ScriptLine& line)
{
    const QStringList& args = line.args;
    if (args.isEmpty()) fail(QStringLiteral("get needs a name"));
    std::vector<StateVar*> found;
    for (const QString& name : args) found.push_back(&var(name)); // every name known before a line is printed
    // Prints one NAME=VALUE line per name, in the order asked; a repeated name is printed again.
    for (qsizetype k = 0; k < args.size(); ++k) out_ << args[k] << '=' << found[size_t(k)]->get() << '\n';
    out_.flush();
}

// The rest of the line is echoed as written, with its control characters shown as escapes.
void ScriptSession::echo(const ScriptLine& line) { print({printable(line.rest)}); }

void ScriptSession::pending(const ScriptLine&)
{
    // Counts the draws still queued and the answers waiting, including a cancel-dialogs that has
    // already answered and stays in the queue.
    out_ << "pending draws=" << random_.queuedDraws() << " answers=" << dialogs_.waiting().size() << '\n';
    out_.flush();
}

void ScriptSession::show(const ScriptLine& line)
{
    const QStringList& args = line.args;
    if (args.size() != 1) fail(QStringLiteral("show needs FORM or FORM.CONTROL"));
    const QString target = args[0];
    const qsizetype dot = target.indexOf(QLatin1Char('.'));
    // Without a dot, the whole form is reported. With one, the text before the first dot names the
    // form and the rest names the control.
    if (dot < 0) {
        Screen* s = openScreen(target);
        out_ << s->formName() << " title=" << quoted(s->windowTitle()) << '\n';
        out_.flush();
        return;
    }
    Screen* screen = openScreen(target.left(dot));
    const QString name = target.mid(dot + 1);
    // A GameTimer is looked up first and printed with its enabled flag and interval; any other
    // name must be a widget child of the screen.
    if (auto* timer = screen->findChild<GameTimer*>(name)) {
        out_ << target << " enabled=" << flag(timer->isEnabled()) << " interval=" << timer->interval() << '\n';
        out_.flush();
        return;
    }
    QWidget* w = screen->findChild<QWidget*>(name);
    if (!w) fail(QStringLiteral("the screen %1 has no control %2").arg(screen->formName(), name));
    QString caption;
    // Only buttons and labels have a caption; every other control prints an empty one.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) caption = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w)) caption = l->text();
    // visible is judged relative to the screen, not the desktop, so it reads the same when no
    // window is on show.
    out_ << target << " caption=" << quoted(caption) << " visible=" << flag(w->isVisibleTo(screen))
         << " enabled=" << flag(w->isEnabled());
    // Radio buttons add their checked state, and picture boxes add the name of their picture.
    if (auto* option = qobject_cast<QRadioButton*>(w)) out_ << " value=" << flag(option->isChecked());
    if (auto* picture = qobject_cast<PictureBox*>(w)) out_ << " picture=" << picture->pictureName();
    out_ << '\n';
    out_.flush();
}

void ScriptSession::screens(const ScriptLine&)
{
    for (Screen* s : game_.screens.openScreens())
        out_ << s->formName() << ' ' << quoted(s->windowTitle()) << " modal=" << flag(game_.screens.isModal(s)) << '\n';
    out_.flush();
}

void ScriptSession::snap(const ScriptLine& line)
{
    const QStringList& args = line.args;
    if (args.size() != 2) fail(QStringLiteral("snap needs FORM FILE"));
    Screen* s = openScreen(args[0]);
    writePicture(s->grab().toImage(), args[1]);
}

void ScriptSession::render(const ScriptLine& line)
{
    const QStringList& args = line.args;
    static const QRegularExpression sizeForm(QStringLiteral("^(\\d+)x(\\d+)$"));
    const auto size = sizeForm.match(args.value(1));
    // The size must be digits x digits, as in 640x480. A missing size argument fails the match
    // too.
    if (args.size() != 3 || !size.hasMatch()) fail(QStringLiteral("render needs NAME WxH FILE"));
    const auto resource = PictureCatalogue::any(args[0]);
    if (!resource) fail(QStringLiteral("no picture is named %1").arg(args[0]));
    const QSize box(size.captured(1).toInt(), size.captured(2).toInt());
    // A zero side makes the box empty, and each side is capped at 8192, so 0x10 and 9000x10 both
    // fail. A number too large for int reads as 0 and fails as empty.
    if (box.isEmpty() || box.width() > 8192 || box.height() > 8192) fail(QStringLiteral("%1 is not a size to draw").arg(args[1]));
    // The renderer is checked apart from the name, so a picture that exists but cannot be drawn
    // gets its own reason.
    if (!game_.pictures.renderer(*resource)) fail(QStringLiteral("the picture %1 cannot be drawn").arg(args[0]));
    writePicture(game_.pictures.draw(*resource, box), args[2]);
}

void ScriptSession::sheet(const ScriptLine& line)
{
    if (line.args.size() != 1) fail(QStringLiteral("sheet needs FILE"));
    writePicture(game_.pictures.contactSheet(), line.args[0]);
}

// Writes a picture as PNG where the script says (or where placeWrittenBy puts it): only to a new
// file or over a regular one.
void ScriptSession::writePicture(const QImage& picture, const QString& path)
{
    // The PNG is made in memory first, so a picture that cannot be encoded fails before any file
    // is touched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) fail(QStringLiteral("cannot write %1: the picture cannot be made").arg(path));
    // placeWritten_, when set, chooses where the file goes. writeRegularFile gives a reason on
    // failure and an empty string on success.
    const QString problem = writeRegularFile(placeWritten_ ? placeWritten_(path) : path, png);
    if (!problem.isEmpty()) fail(QStringLiteral("cannot write %1: %2").arg(path, problem));
}

void ScriptSession::sounds(const ScriptLine&) { print(sound_.takeLines()); }

void ScriptSession::dialogLog(const ScriptLine&) { print(dialogs_.takeLog()); }

} // namespace dusk
