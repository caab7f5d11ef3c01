#include "scriptrunner.h"
#include "screens.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../game/statevars.h"
#include "../platform/dialogs.h"
#include "../platform/gametimer.h"
#include "../platform/picturebox.h"
#include "../platform/playerinput.h"
#include "../platform/clicklabel.h"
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
        enum Kind { Message, Input, File } kind;
        QString value; // yes/no/ok, the text, or the path
        bool cancel = false;
        int line = 0;
    };

    MsgAnswer messageBox(QWidget*, const QString& text, const QString& title, MsgButtons buttons) override
    {
        const bool yesNo = buttons == MsgButtons::YesNo;
        log_ << QStringLiteral("msgbox title=%1 text=%2 buttons=%3")
                    .arg(quoted(title.isEmpty() ? gameTitle() : title), quoted(text), yesNo ? "yesno" : "ok");
        Answer a;
        if (!take(Answer::Message, QStringLiteral("message box %1").arg(quoted(text)), a)) return yesNo ? MsgAnswer::No : MsgAnswer::Ok;
        if (yesNo && a.value == QLatin1String("yes")) return MsgAnswer::Yes;
        if (yesNo && a.value == QLatin1String("no")) return MsgAnswer::No;
        if (!yesNo && a.value == QLatin1String("ok")) return MsgAnswer::Ok;
        problem_ = QStringLiteral("answer %1 does not fit the %2 message box %3")
                       .arg(a.value, yesNo ? "Yes/No" : "OK", quoted(text));
        return yesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }

    QString inputBox(QWidget*, const QString& prompt, const QString& title, const QString& defaultText) override
    {
        log_ << QStringLiteral("inputbox title=%1 prompt=%2 default=%3")
                    .arg(quoted(title.isEmpty() ? gameTitle() : title), quoted(prompt), quoted(defaultText));
        Answer a;
        if (!take(Answer::Input, QStringLiteral("input box %1").arg(quoted(prompt)), a) || a.cancel) return {};
        return a.value;
    }

    QString fileDialog(QWidget*, const FileDialogSettings& s) override
    {
        // the program's folder differs from machine to machine: the log names it
        const QString folder = s.folder == programFolder_ ? QStringLiteral("<program folder>") : QDir::toNativeSeparators(s.folder);
        log_ << QStringLiteral("filedialog kind=%1 folder=%2 name=%3 filter=%4 extension=%5 overwrite-prompt=%6")
                    .arg(s.save ? "save" : "open", quoted(folder), quoted(s.fileName),
                         quoted(s.filter), quoted(s.defaultExtension), s.confirmOverwrite ? "1" : "0");
        Answer a;
        if (!take(Answer::File, QStringLiteral("%1 dialog").arg(s.save ? "save" : "open"), a) || a.cancel) return {};
        return QDir::current().absoluteFilePath(a.value);
    }

    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    void queue(Answer a) { answers_.push_back(std::move(a)); }
    const std::deque<Answer>& waiting() const { return answers_; }
    QString takeProblem() { return std::exchange(problem_, QString()); }
    QStringList takeLog() { return std::exchange(log_, QStringList()); }

private:
    bool take(Answer::Kind kind, const QString& what, Answer& out)
    {
        if (!problem_.isEmpty()) return false;
        if (answers_.empty() || answers_.front().kind != kind) {
            problem_ = QStringLiteral("no answer queued for the %1").arg(what);
            return false;
        }
        out = answers_.front();
        answers_.pop_front();
        return true;
    }

    std::deque<Answer> answers_;
    QString programFolder_;
    QStringList log_;
    QString problem_;
};

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Counts the events delivered to any object while it lives.
class EventCounter final : public QObject {
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent*) override
    {
        ++delivered;
        return false;
    }
    long delivered = 0;
};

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
        if (command == QLatin1String("click")) click(args);
        else if (command == QLatin1String("answer")) answer(args);
        else if (command == QLatin1String("input")) dialogs_.queue({ScriptDialogs::Answer::Input, rest, false, line_});
        else if (command == QLatin1String("input-cancel")) dialogs_.queue({ScriptDialogs::Answer::Input, {}, true, line_});
        else if (command == QLatin1String("file")) {
            if (rest.isEmpty()) fail(QStringLiteral("file needs a path"));
            dialogs_.queue({ScriptDialogs::Answer::File, rest, false, line_});
        } else if (command == QLatin1String("file-cancel")) dialogs_.queue({ScriptDialogs::Answer::File, {}, true, line_});
        else if (command == QLatin1String("tick")) tick(args);
        else if (command == QLatin1String("clickat")) clickAt(args);
        else if (command == QLatin1String("close")) closeScreen(args);
        else if (command == QLatin1String("set")) set(rest);
        else if (command == QLatin1String("get")) get(args);
        else if (command == QLatin1String("echo")) print({rest});
        else if (command == QLatin1String("pending")) pending();
        else if (command == QLatin1String("unhide")) unhide(args);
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

    void click(const QStringList& args)
    {
        if (args.size() != 1) fail(QStringLiteral("click needs FORM.CONTROL"));
        Screen* screen = nullptr;
        QWidget* w = control(args[0], &screen);
        if (game_.screens.blockedByModal(screen)) fail(QStringLiteral("%1 is behind a modal screen").arg(args[0]));
        if (!w->isVisibleTo(screen)) fail(QStringLiteral("%1 is not visible").arg(args[0]));
        if (!w->isEnabled()) fail(QStringLiteral("%1 is not enabled").arg(args[0]));
        const QPoint centre = w->mapTo(screen, w->rect().center());
        QWidget* top = screen->childAt(centre);
        if (!top) fail(QStringLiteral("%1 cannot be clicked: nothing at its centre takes the click").arg(args[0]));
        if (top != w && !w->isAncestorOf(top)) fail(QStringLiteral("%1 is covered by %2").arg(args[0], top->objectName()));
        if (auto* button = qobject_cast<QAbstractButton*>(w)) button->click();
        else if (auto* picture = qobject_cast<PictureBox*>(w)) picture->click();
        else if (auto* label = qobject_cast<ClickLabel*>(w)) label->click();
        // any other control (a label without a handler) takes the click and does nothing with it
    }

    // clickat FORM X Y: the player's click at a pixel of the screen, taken by whatever lies on top
    // there, or by nothing.
    void clickAt(const QStringList& args)
    {
        if (args.size() != 3) fail(QStringLiteral("clickat needs FORM X Y"));
        Screen* screen = openScreen(args[0]);
        bool okX = false, okY = false;
        const QPoint at(args[1].toInt(&okX), args[2].toInt(&okY));
        if (!okX || !okY) fail(QStringLiteral("clickat needs X and Y in whole pixels"));
        if (!screen->rect().contains(at))
            fail(QStringLiteral("%1,%2 lies outside %3 (%4 x %5 pixels)")
                     .arg(args[1], args[2], args[0]).arg(screen->width()).arg(screen->height()));
        if (game_.screens.blockedByModal(screen)) fail(QStringLiteral("%1 is behind a modal screen").arg(args[0]));
        dusk::clickAt(screen, at);
    }

    // Makes a hidden control visible, so that a developer control can then be clicked as a player
    // would click it.
    void unhide(const QStringList& args)
    {
        if (args.size() != 1) fail(QStringLiteral("unhide needs FORM.CONTROL"));
        Screen* screen = nullptr;
        QWidget* w = control(args[0], &screen);
        if (qobject_cast<Screen*>(w)) fail(QStringLiteral("%1 is not a control").arg(args[0]));
        w->show();
    }

    void answer(const QStringList& args)
    {
        static const QStringList kinds = {"yes", "no", "ok"};
        if (args.size() != 1 || !kinds.contains(args[0])) fail(QStringLiteral("answer needs yes, no or ok"));
        dialogs_.queue({ScriptDialogs::Answer::Message, args[0], false, line_});
    }

    void tick(const QStringList& args)
    {
        bool ok = true;
        const int n = args.isEmpty() ? 1 : args[0].toInt(&ok);
        if (!ok || n < 0 || args.size() > 1) fail(QStringLiteral("tick takes a count"));
        // the count ends early once no timer of the game is running (nothing more would happen)
        for (int k = 0; k < n && !game_.ended(); ++k) {
            QList<QPointer<GameTimer>> running;
            for (Screen* s : game_.screens.openScreens())
                for (GameTimer* timer : s->findChildren<GameTimer*>())
                    if (timer->isRunning()) running.append(timer);
            if (running.isEmpty()) break;
            for (const auto& timer : running)
                if (timer) timer->tick();
            settle();
        }
    }

    void closeScreen(const QStringList& args)
    {
        if (args.size() != 1) fail(QStringLiteral("close needs a screen"));
        Screen* screen = openScreen(args[0]);
        if (game_.screens.blockedByModal(screen)) fail(QStringLiteral("%1 is behind a modal screen").arg(args[0]));
        screen->close();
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
            if (!v.set(QLatin1Char('"') + unquoted(value) + QLatin1Char('"'))) fail(QStringLiteral("%1 does not fit %2").arg(value, name));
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

    // The text of a quoted value, its escapes undone; anything else is a failure of the line.
    static QString unquoted(const QString& value)
    {
        QString text;
        for (qsizetype k = 1; k < value.size(); ++k) {
            const QChar c = value[k];
            if (c == QLatin1Char('"')) {
                if (k + 1 != value.size()) fail(QStringLiteral("%1 goes on after its closing quote").arg(value));
                return text;
            }
            if (c != QLatin1Char('\\')) {
                text += c;
                continue;
            }
            if (++k == value.size()) break;
            const QChar e = value[k];
            if (e == QLatin1Char('r')) text += QLatin1Char('\r');
            else if (e == QLatin1Char('n')) text += QLatin1Char('\n');
            else if (e == QLatin1Char('"') || e == QLatin1Char('\\')) text += e;
            else fail(QStringLiteral("%1 holds an unknown escape \\%2 (\\r, \\n, \\\" and \\\\ are known)").arg(value, e));
        }
        fail(QStringLiteral("%1 has no closing quote").arg(value));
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
    std::vector<StateVar> vars_;
    bool started_ = false;
    int line_ = 0;
};

} // namespace

int settleEvents(int rounds)
{
    for (int k = 1; k <= rounds; ++k) {
        EventCounter counter;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (counter.delivered == 0) return k;
    }
    return rounds + 1;
}

ScriptRunner::ScriptRunner(QTextStream& out, QTextStream& err, QString programFolder)
    : out_(out), err_(err), programFolder_(std::move(programFolder))
{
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
