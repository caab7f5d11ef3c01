#include "scriptrunner.h"
#include "screens.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../game/playeraction.h"
#include "../game/statevars.h"
#include "../platform/dialogs.h"
#include "../platform/gametimer.h"
#include "../platform/picturebox.h"
#include "../platform/settle.h"
#include "../platform/random.h"
#include "../platform/soundoutput.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QIODevice>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <deque>
#include <stdexcept>

namespace dusk {

namespace {

// A line that cannot be carried out.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString& reason) { throw Failure(reason.toStdString()); }

// The dialogs answered from the script's queue. A dialog with no answer waiting is a failure of
// the line that opened it.
class ScriptDialogs final : public Dialogs {
public:
    struct Answer {
        PlayerAction action;
        int line = 0; // the line of the script that gave it
    };

    MsgAnswer messageBox(QWidget*, const QString& text, const QString& title, MsgButtons buttons) override
    {
        const bool yesNo = buttons == MsgButtons::YesNo;
        log_ << QStringLiteral("msgbox title=%1 text=%2 buttons=%3")
                    .arg(quoted(title.isEmpty() ? gameTitle() : title), quoted(text), yesNo ? "yesno" : "ok");
        PlayerAction a;
        if (!take(PlayerAction::Kind::Answer, QStringLiteral("message box %1").arg(quoted(text)), a)) return yesNo ? MsgAnswer::No : MsgAnswer::Ok;
        if (yesNo && a.text == QLatin1String("yes")) return MsgAnswer::Yes;
        if (yesNo && a.text == QLatin1String("no")) return MsgAnswer::No;
        if (!yesNo && a.text == QLatin1String("ok")) return MsgAnswer::Ok;
        problem_ = QStringLiteral("answer %1 does not fit the %2 message box %3")
                       .arg(a.text, yesNo ? "Yes/No" : "OK", quoted(text));
        return yesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }

    QString inputBox(QWidget*, const QString& prompt, const QString& title, const QString& defaultText) override
    {
        log_ << QStringLiteral("inputbox title=%1 prompt=%2 default=%3")
                    .arg(quoted(title.isEmpty() ? gameTitle() : title), quoted(prompt), quoted(defaultText));
        PlayerAction a;
        if (!take(PlayerAction::Kind::Input, QStringLiteral("input box %1").arg(quoted(prompt)), a) || a.cancel) return {};
        return a.text;
    }

    QString fileDialog(QWidget*, const FileDialogSettings& s) override
    {
        // the program's folder differs from machine to machine: the log names it
        const QString folder = s.folder == programFolder_ ? QStringLiteral("<program folder>") : QDir::toNativeSeparators(s.folder);
        log_ << QStringLiteral("filedialog kind=%1 folder=%2 name=%3 filter=%4 extension=%5 overwrite-prompt=%6")
                    .arg(s.save ? "save" : "open", quoted(folder), quoted(s.fileName),
                         quoted(s.filter), quoted(s.defaultExtension), s.confirmOverwrite ? "1" : "0");
        PlayerAction a;
        if (!take(PlayerAction::Kind::File, QStringLiteral("%1 dialog").arg(s.save ? "save" : "open"), a) || a.cancel) return {};
        return QDir::current().absoluteFilePath(a.text);
    }

    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    void queue(const PlayerAction& answer, int line) { answers_.push_back({answer, line}); }
    const std::deque<Answer>& waiting() const { return answers_; }
    QString takeProblem() { return std::exchange(problem_, QString()); }
    QStringList takeLog() { return std::exchange(log_, QStringList()); }

private:
    bool take(PlayerAction::Kind kind, const QString& what, PlayerAction& out)
    {
        if (!problem_.isEmpty()) return false;
        if (answers_.empty() || answers_.front().action.kind != kind) {
            problem_ = QStringLiteral("no answer queued for the %1").arg(what);
            return false;
        }
        out = answers_.front().action;
        answers_.pop_front();
        return true;
    }

    std::deque<Answer> answers_;
    QString programFolder_;
    QStringList log_;
    QString problem_;
};

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

class Session {
public:
    Session(QTextStream& out, const QString& folder)
        : out_(out), game_(Services{dialogs_, random_, sound_, folder, true})
    {
        defineScreens(game_);
        vars_ = stateVars(game_);
        dialogs_.setProgramFolder(folder);
    }

    ~Session()
    {
        if (!game_.ended()) game_.screens.closeAll();
        settle();
    }

    bool ended() const { return game_.ended(); }
    ScriptDialogs& dialogs() { return dialogs_; }

    void run(const QString& command, const QString& rest, const QStringList& args)
    {
        if (command == QLatin1String("seed")) return seed(args);
        if (command == QLatin1String("draw")) return draw(args);
        start();
        QString wrong;
        if (const auto action = parseAction(command, rest, &wrong)) {
            if (action->isAnswer()) dialogs_.queue(*action, line_);
            else if (const QString refused = actions_.take(*action); !refused.isEmpty()) fail(refused);
        } else if (!wrong.isEmpty()) fail(wrong);
        else if (command == QLatin1String("wait")) wait(args);
        else if (command == QLatin1String("set")) set(rest);
        else if (command == QLatin1String("get")) get(args);
        else if (command == QLatin1String("echo")) print({rest});
        else if (command == QLatin1String("pending")) pending();
        else if (command == QLatin1String("show")) show(args);
        else if (command == QLatin1String("screens")) screens();
        else if (command == QLatin1String("snap")) snap(args);
        else if (command == QLatin1String("render")) render(args);
        else if (command == QLatin1String("sheet")) sheet(args);
        else if (command == QLatin1String("sounds")) print(sound_.takeLines());
        else if (command == QLatin1String("dialogs")) print(dialogs_.takeLog());
        else fail(QStringLiteral("unknown command %1").arg(command));
        settle();
        if (const QString problem = dialogs_.takeProblem(); !problem.isEmpty()) fail(problem);
    }

    void setLine(int line) { line_ = line; }

private:
    void start()
    {
        if (started_) return;
        started_ = true;
        game_.screens.show(forms::cselect);
        settle();
    }

    void settle() { settleEvents(); }

    void print(const QStringList& lines)
    {
        for (const QString& l : lines) out_ << l << '\n';
        out_.flush();
    }

    void seed(const QStringList& args)
    {
        bool ok = false;
        const qulonglong n = args.value(0).toULongLong(&ok);
        if (args.size() != 1 || !ok) fail(QStringLiteral("seed needs one whole number"));
        random_.pinSeed(n);
    }

    void draw(const QStringList& args)
    {
        if (args.isEmpty()) fail(QStringLiteral("draw needs at least one real in [0, 1)"));
        QList<double> values;
        for (const QString& a : args) {
            bool ok = false;
            const double r = a.toDouble(&ok);
            if (!ok || !(r >= 0 && r < 1)) fail(QStringLiteral("%1 is not a real in [0, 1)").arg(a)); // nan too

            values << r;
        }
        random_.queueDraws(values);
    }

    Screen* openScreen(const QString& form)
    {
        Screen* screen = game_.screens.find(form);
        if (!screen) fail(QStringLiteral("the screen %1 is not open").arg(form));
        return screen;
    }

    QWidget* control(const QString& target, Screen** screenOut = nullptr)
    {
        const qsizetype dot = target.indexOf(QLatin1Char('.'));
        if (dot <= 0) fail(QStringLiteral("%1 is not FORM.CONTROL").arg(target));
        Screen* screen = openScreen(target.left(dot));
        const QString name = target.mid(dot + 1);
        QWidget* w = screen->findChild<QWidget*>(name);
        if (!w) fail(QStringLiteral("the screen %1 has no control %2").arg(screen->formName(), name));
        if (screenOut) *screenOut = screen;
        return w;
    }

    // wait MS: how long the player waited before the next action, as a recording notes it. A replay
    // keeps the player's pace by it; the script mode plays as fast as it can.
    static void wait(const QStringList& args)
    {
        bool ok = false;
        if (args.size() != 1 || args[0].toLongLong(&ok) < 0 || !ok) fail(QStringLiteral("wait needs the milliseconds, a whole number"));
    }

    StateVar& var(const QString& name)
    {
        for (StateVar& v : vars_)
            if (v.name == name) return v;
        fail(QStringLiteral("no state variable %1").arg(name));
    }

    // set NAME VALUE, the value written as get prints it: a number, nothing (an empty cell), or a
    // quoted text with \r, \n, \" and \\ escaped.
    void set(const QString& rest)
    {
        static const QRegularExpression form(QStringLiteral("^\\s*(\\S+)\\s*(.*?)\\s*$"));
        const auto parts = form.match(rest);
        if (!parts.hasMatch()) fail(QStringLiteral("set needs a name and a value"));
        const QString name = parts.captured(1), value = parts.captured(2);
        StateVar& v = var(name);
        if (value.startsWith(QLatin1Char('"'))) {
            // the variable takes its text between quotes, as it is once the escapes are undone
            QString wrong;
            const auto text = unescapedText(value, &wrong);
            if (!text) fail(wrong);
            if (!v.set(QLatin1Char('"') + *text + QLatin1Char('"'))) fail(QStringLiteral("%1 does not fit %2").arg(value, name));
            return;
        }
        if (value.isEmpty()) {
            // only a cell takes nothing (get prints an empty cell so); a text wants its quotes
            const bool text = v.get().startsWith(QLatin1Char('"'));
            if (text || !v.set(value)) fail(QStringLiteral("set %1: the value is missing").arg(name));
            return;
        }
        if (!v.set(value)) fail(QStringLiteral("%1 does not fit %2").arg(value, name));
    }

    void get(const QStringList& args)
    {
        if (args.isEmpty()) fail(QStringLiteral("get needs a name"));
        std::vector<StateVar*> found;
        for (const QString& name : args) found.push_back(&var(name)); // every name known before a line is printed
        for (qsizetype k = 0; k < args.size(); ++k) out_ << args[k] << '=' << found[size_t(k)]->get() << '\n';
        out_.flush();
    }

    void pending()
    {
        out_ << "pending draws=" << random_.queuedDraws() << " answers=" << dialogs_.waiting().size() << '\n';
        out_.flush();
    }

    void show(const QStringList& args)
    {
        if (args.size() != 1) fail(QStringLiteral("show needs FORM or FORM.CONTROL"));
        if (!args[0].contains(QLatin1Char('.'))) {
            Screen* s = openScreen(args[0]);
            out_ << s->formName() << " title=" << quoted(s->windowTitle()) << '\n';
            out_.flush();
            return;
        }
        Screen* screen = nullptr;
        const QString target = args[0];
        const qsizetype dot = target.indexOf(QLatin1Char('.'));
        screen = openScreen(target.left(dot));
        if (auto* timer = screen->findChild<GameTimer*>(target.mid(dot + 1))) {
            out_ << target << " enabled=" << flag(timer->isEnabled()) << " interval=" << timer->interval() << '\n';
            out_.flush();
            return;
        }
        QWidget* w = control(target, &screen);
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w)) caption = l->text();
        out_ << target << " caption=" << quoted(caption) << " visible=" << flag(w->isVisibleTo(screen))
             << " enabled=" << flag(w->isEnabled());
        if (auto* option = qobject_cast<QRadioButton*>(w)) out_ << " value=" << flag(option->isChecked());
        if (auto* picture = qobject_cast<PictureBox*>(w)) out_ << " picture=" << picture->pictureName();
        out_ << '\n';
        out_.flush();
    }

    void screens()
    {
        for (Screen* s : game_.screens.openScreens())
            out_ << s->formName() << ' ' << quoted(s->windowTitle()) << " modal=" << flag(game_.screens.isModal(s)) << '\n';
        out_.flush();
    }

    void snap(const QStringList& args)
    {
        if (args.size() != 2) fail(QStringLiteral("snap needs FORM FILE"));
        Screen* s = openScreen(args[0]);
        if (!s->grab().save(args[1], "PNG")) fail(QStringLiteral("cannot write %1").arg(args[1]));
    }

    void render(const QStringList& args)
    {
        static const QRegularExpression sizeForm(QStringLiteral("^(\\d+)x(\\d+)$"));
        const auto size = sizeForm.match(args.value(1));
        if (args.size() != 3 || !size.hasMatch()) fail(QStringLiteral("render needs NAME WxH FILE"));
        const auto resource = PictureCatalogue::any(args[0]);
        if (!resource) fail(QStringLiteral("no picture is named %1").arg(args[0]));
        const QSize box(size.captured(1).toInt(), size.captured(2).toInt());
        if (box.isEmpty() || box.width() > 8192 || box.height() > 8192) fail(QStringLiteral("%1 is not a size to draw").arg(args[1]));
        if (!game_.pictures.renderer(*resource)) fail(QStringLiteral("the picture %1 cannot be drawn").arg(args[0]));
        if (!game_.pictures.draw(*resource, box).save(args[2], "PNG")) fail(QStringLiteral("cannot write %1").arg(args[2]));
    }

    void sheet(const QStringList& args)
    {
        if (args.size() != 1) fail(QStringLiteral("sheet needs FILE"));
        if (!game_.pictures.contactSheet().save(args[0], "PNG")) fail(QStringLiteral("cannot write %1").arg(args[0]));
    }

    QTextStream& out_;
    ScriptDialogs dialogs_;
    GameRandom random_;
    RecordingSoundOutput sound_;
    Game game_;
    PlayerActions actions_{game_};
    std::vector<StateVar> vars_;
    bool started_ = false;
    int line_ = 0;
};

} // namespace

ScriptRunner::ScriptRunner(QTextStream& out, QTextStream& err, QString programFolder)
    : out_(out), err_(err), programFolder_(std::move(programFolder))
{
    PictureBox::setDrawingAhead(false); // nothing is on show: a picture is drawn when a snap paints it
}

int ScriptRunner::run(QIODevice& script)
{
    Session session(out_, programFolder_);
    int number = 0;
    while (!script.atEnd()) {
        QString line = QString::fromUtf8(script.readLine());
        if (line.endsWith(QLatin1Char('\n'))) line.chop(1);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        ++number;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        const qsizetype start = line.indexOf(trimmed.front());
        const qsizetype space = line.indexOf(QLatin1Char(' '), start);
        const QString command = line.mid(start, space < 0 ? -1 : space - start).trimmed();
        // the rest of the line exactly as written, for the texts a dialog receives: only the one
        // blank after the command goes, so leading and trailing blanks, quotes and # stay
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        const QStringList args = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        session.setLine(number);
        try {
            session.run(command, rest, args);
        } catch (const Failure& f) {
            out_.flush();
            err_ << "line " << number << ": " << QString::fromStdString(f.what()) << '\n';
            err_.flush();
            return 1;
        }
        if (session.ended()) return 0;
    }
    if (!session.dialogs().waiting().empty()) {
        const auto& left = session.dialogs().waiting().front();
        err_ << "line " << left.line << ": this answer was never asked for\n";
        err_.flush();
        return 1;
    }
    return 0;
}

} // namespace dusk
