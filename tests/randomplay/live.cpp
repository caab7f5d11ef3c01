// The live random player: plays the game through its real widgets in the real event loop, as an
// impatient player would. The mouse clicks at random pixels of the topmost screen (on controls and
// between them) and presses random access keys, Tab, Enter and Space; Qt's own message boxes,
// input boxes and file dialogs are answered by mouse or keyboard after a random delay; the travel
// timer runs by the clock, faster than in a game, so ticks, clicks and dialogs interleave as they
// do for a player.
//
//   dusk-liveplay [--seed N] [--seconds S | --actions N] [--speed F] [--players N] [--require-variety] [--quiet]
//
// --require-variety fails a run that never met a dialog, a tick of the travel timer or the road:
// a player that saw nothing proves nothing.
// --players N plays N games side by side, each in a process of its own with the next seed and its
// share of the actions. A player mostly waits, as a person does, so four take little longer than
// one; what they met is counted together for --require-variety.
// It fails on a crash or a sanitizer's report, a tick of the game behind an open dialog, a screen
// closed under its dialog, a dialog left open (not gone within ten seconds of being answered, or
// still open at the end), and a hang (the event loop silent for a minute). Timing decides the
// order of events, so a run is not exactly repeatable; the report names the seed and the last
// actions all the same.
#include "../../src/app/look.h"
#include "../../src/app/screens.h"
#include "../../src/game/forms.h"
#include "../../src/game/game.h"
#include "../../src/game/playeraction.h"
#include "../../src/widgets/dialogs.h"
#include "../../src/widgets/gametimer.h"
#include "../../src/system/logging.h"
#include "../../src/widgets/playerinput.h"
#include "../../src/system/random.h"
#include "../../src/sound/soundoutput.h"
#include "../../src/system/commandline.h"
#include "report.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>
#include <unistd.h>

namespace dusk {
namespace {

using randomplay::remember;

[[noreturn]] void fail(const QString& what)
{
    randomplay::reportFailure(what.toLocal8Bit().constData());
    std::fflush(stdout);
    _exit(1);
}

// Qt's real dialogs, counted while they are open: how deep the dialogs stand, and for how long.
class WatchedDialogs final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override
    {
        Open open(*this, QStringLiteral("message box \"%1\"").arg(text.left(40).simplified()));
        return real_.messageBox(parent, text, title, buttons);
    }
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override
    {
        Open open(*this, QStringLiteral("input box \"%1\"").arg(prompt.left(40).simplified()));
        return real_.inputBox(parent, prompt, title, defaultText);
    }
    QString fileDialog(QWidget* parent, const FileDialogSettings& s) override
    {
        Open open(*this, s.save ? QStringLiteral("save dialog") : QStringLiteral("open dialog"));
        return real_.fileDialog(parent, s);
    }
    int open() const { return open_; }

private:
    struct Open {
        Open(WatchedDialogs& d, const QString& what) : d_(d)
        {
            ++d_.open_;
            remember(QStringLiteral("# %1 opens").arg(what));
        }
        ~Open()
        {
            --d_.open_;
            remember(QStringLiteral("# the dialog closes"));
        }
        WatchedDialogs& d_;
    };
    QtDialogs real_;
    int open_ = 0;
};

class LivePlayer final : public QObject {
public:
    LivePlayer(std::uint64_t seed, QString folder, double speed, long long actions, double seconds)
        : rng_(seed), folder_(std::move(folder)), speed_(speed), actions_(actions), seconds_(seconds)
    {
        random_.pinSeed(seed);
        // a save of every kind for the open dialogs: a real character and a file that is no save
        QFile junk(QDir(folder_).filePath(QStringLiteral("not a save.rpg")));
        if (junk.open(QIODevice::WriteOnly)) junk.write("1\r\n\"Warrior\"\r\n\r\nnot a number\r\n");
        connect(&hands_, &QTimer::timeout, this, &LivePlayer::act);
        connect(&answers_, &QTimer::timeout, this, &LivePlayer::answer);
        hands_.setSingleShot(true);
        answers_.setSingleShot(true);
        clock_.start();
    }

    ~LivePlayer() override { endGame(); }

    void start()
    {
        newGame();
        hands_.start(0);
        answers_.start(0);
    }

    long long games() const { return games_; }
    long long dialogsAnswered() const { return answered_; }
    long long ticks() const { return ticks_; }
    QStringList reached() const
    {
        QStringList all(reached_.begin(), reached_.end());
        all.sort();
        return all;
    }

private:
    int pick(qsizetype n) { return n <= 1 ? 0 : int(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng_)); }
    bool chance(int percent) { return pick(100) < percent; }

    void note(const QString& line)
    {
        remember(line);
        if (qEnvironmentVariableIsSet("DUSK_LIVEPLAY_TRACE")) std::printf("%s\n", qPrintable(line));
        ++randomplay::run().done;
        alarm(60); // the watchdog: the event loop is alive
    }

    bool finished() const
    {
        return (actions_ > 0 && randomplay::run().done >= actions_) || (seconds_ > 0 && clock_.elapsed() >= seconds_ * 1000);
    }

    // The dialog of the game open now, if any: Qt's own, not one of the game's screens.
    static QDialog* openDialog() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }
    // Whether a dialog waits: one on show, or one answered whose answer the game has not yet taken
    // (its window gone, the game's call not yet returned).
    bool dialogWaits() const { return dialogs_.open() > 0 || openDialog(); }

    void newGame()
    {
        endGame();
        remember(QStringLiteral("# a new game starts"));
        ++games_;
        game_ = std::make_unique<Game>(Services{dialogs_, random_, sound_, folder_, false});
        game_->screens.clock().setSpeed(speed_);
        connect(&game_->screens, &ScreenRegistry::closedUnderDialog, this,
                [](const QString& form) { fail(QStringLiteral("the screen %1 closed under its open dialog").arg(form)); });
        playerActions_ = std::make_unique<PlayerActions>(*game_);
        defineScreens(*game_);
        game_->screens.show(forms::cselect);
    }

    void endGame()
    {
        if (!game_) return;
        if (!game_->ended()) game_->screens.closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        playerActions_.reset();
        game_.reset();
    }

    // Every timer of the game is watched: none may tick while a dialog is open.
    void watchTimers()
    {
        for (Screen* s : game_->screens.openScreens())
            for (GameTimer* t : s->findChildren<GameTimer*>())
                if (!watchedTimers_.contains(t)) {
                    watchedTimers_.insert(t);
                    connect(t, &QObject::destroyed, this, [this, t] { watchedTimers_.remove(t); });
                    connect(t, &GameTimer::ticking, this, [this] {
                        ++ticks_;
                        if (dialogWaits())
                            fail(QStringLiteral("the travel timer ticked behind an open dialog"));
                        for (Screen* s : game_->screens.openScreens())
                            if (game_->screens.isModal(s))
                                fail(QStringLiteral("the travel timer ticked behind the modal screen %1").arg(s->formName()));
                    });
                }
    }

    // Takes an action on the game's screens as the player would, through the same path as the script
    // mode; what is noted of it says where it landed. One that the game refuses (a screen behind a
    // modal one) is noted as refused.
    void take(const PlayerAction& action, const QString& remark = {})
    {
        note(action.line() + (remark.isEmpty() ? QString() : QStringLiteral("   # ") + remark));
        if (const QString refused = playerActions_->take(action); !refused.isEmpty()) remember(QStringLiteral("# refused: ") + refused);
    }

    // One thing the player's hands do on the screens, then the next after a short while.
    void act()
    {
        if (finished()) {
            stop();
            return;
        }
        hands_.start(pick(40));
        if (dialogWaits()) {
            // a dialog waits: a click on a screen behind it must do nothing at all
            if (chance(10)) clickBehindDialog();
            return;
        }
        if (!game_ || game_->ended()) {
            newGame();
            return;
        }
        const QList<Screen*> open = game_->screens.openScreens();
        if (open.isEmpty()) return; // the program's end is on its way
        for (Screen* s : open) reached_.insert(s->formName());
        watchTimers();
        sound_.takeLines(); // nobody listens: keep the record from growing
        Screen* top = open.first();
        // on the road the player mostly watches the walk, and clicks while it goes on
        if (top->formName() == forms::Encounter.toString() && chance(40)) return wait();
        const int roll = pick(100);
        if (roll < 30 && knowTheWay(top)) return;
        if (roll < 70) clickOn(top);
        else if (roll < 82) accessKey(top);
        else if (roll < 92) moveKey(top);
        else if (roll < 97) wait();
        else if (roll < 99) developerButton(open);
        else closeButton(top);
    }

    // A click at a random pixel: mostly somewhere on a button that can be clicked, else on any
    // visible control, else anywhere. A button that ended the game before is taken again only now
    // and then, or the player would spend its time on the start screen.
    void clickOn(Screen* screen)
    {
        QList<QWidget*> buttons, seen;
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(screen) || w->size().isEmpty()) continue;
            seen << w;
            if (qobject_cast<QAbstractButton*>(w) && w->isEnabled() && !(ending_.contains(name(w)) && !chance(5))) buttons << w;
        }
        const int roll = pick(100);
        const QList<QWidget*>& from = roll < 55 ? buttons : seen;
        QPoint at(pick(screen->width()), pick(screen->height()));
        if (roll < 85 && !from.isEmpty()) {
            QWidget* w = from[pick(from.size())];
            at = w->mapTo(screen, QPoint(pick(w->width()), pick(w->height())));
        }
        QWidget* under = screen->childAt(at);
        if (under && ending_.contains(name(under)) && !chance(5)) return;
        const QString target = under ? name(under) : QString();
        take(PlayerAction::clickAt(screen->formName(), at), under ? under->objectName() : QStringLiteral("nothing"));
        if (game_ && game_->ended() && !target.isEmpty()) ending_.insert(target);
    }

    static QString name(const QWidget* w) { return w->window()->objectName() + QLatin1Char('.') + w->objectName(); }

    // Now and then the player heads for the road as one who knows the way: a click on a control
    // that leads on, when the topmost screen shows one.
    bool knowTheWay(Screen* screen)
    {
        static const QStringList onward = {"Command2", "Create",   "charname", "Continue",  "Command3", "Image1",
                                           "Travel",   "Travel2",  "moveahead", "padvance", "pattack"};
        QList<QWidget*> ways;
        for (const QString& n : onward)
            if (QWidget* w = screen->findChild<QWidget*>(n); w && w->isVisibleTo(screen) && w->isEnabled()) ways << w;
        if (ways.isEmpty()) return false;
        QWidget* w = ways[pick(ways.size())];
        const QPoint at = w->mapTo(screen, w->rect().center());
        take(PlayerAction::clickAt(screen->formName(), at), w->objectName() + QStringLiteral(", on the way"));
        return true;
    }

    // Alt and a letter: mostly one a visible button shows underlined, now and then any letter.
    void accessKey(Screen* screen)
    {
        QList<QChar> letters;
        static const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(screen))
                if (const auto m = mnemonic.match(b->text()); m.hasMatch()) letters << m.captured(1).front().toUpper();
        const QChar letter = !letters.isEmpty() && chance(85) ? letters[pick(letters.size())] : QChar(u'A' + pick(26));
        if (!letter.isLetter() || (endingKeys_.contains(screen->formName() + letter) && !chance(5))) return;
        const QString form = screen->formName();
        take(PlayerAction::key(form, QStringLiteral("Alt+") + letter));
        if (game_ && game_->ended()) endingKeys_.insert(form + letter);
    }

    void moveKey(Screen* screen)
    {
        static const char* const keys[] = {"Tab", "Shift+Tab", "Return", "Space", "Esc"};
        QWidget* focus = screen->focusWidget();
        take(PlayerAction::key(screen->formName(), QString::fromLatin1(keys[pick(std::size(keys))])),
            QStringLiteral("focus on ") + (focus ? focus->objectName() : QStringLiteral("nothing")));
    }

    // The player watches the walk for a while.
    void wait()
    {
        const int ms = 50 + pick(400);
        note(QStringLiteral("# waits %1 ms").arg(ms));
        hands_.start(ms);
    }

    // The expedition screen's hidden button, which opens the developers' test panel.
    void developerButton(const QList<Screen*>& open)
    {
        for (Screen* s : open)
            if (s->formName() == forms::Encounter.toString() && !game_->screens.blockedByModal(s))
                if (auto* hidden = s->findChild<QWidget*>(QStringLiteral("Command1")); hidden && hidden->isHidden()) {
                    take(PlayerAction::unhide(s->formName(), hidden->objectName()));
                    return;
                }
    }

    void closeButton(Screen* screen)
    {
        if (game_->screens.blockedByModal(screen)) return;
        take(PlayerAction::close(screen->formName()));
    }

    void clickBehindDialog()
    {
        if (!game_) return;
        const QList<Screen*> open = game_->screens.openScreens();
        if (open.isEmpty()) return;
        Screen* s = open[pick(open.size())];
        const QPoint at(pick(s->width()), pick(s->height()));
        take(PlayerAction::clickAt(s->formName(), at), QStringLiteral("behind the dialog"));
    }

    // The dialog open now is answered after a random delay, by mouse or keyboard.
    void answer()
    {
        answers_.start(10);
        QDialog* dialog = openDialog();
        if (!dialog) {
            waiting_ = nullptr;
            return;
        }
        if (dialog != waiting_) {
            // a new dialog: the player reads it first
            waiting_ = dialog;
            answerAt_ = clock_.elapsed() + pick(300);
            tries_ = 0;
            return;
        }
        if (clock_.elapsed() < answerAt_ + 1000 * tries_) return; // the last answer has a second to work
        if (tries_ > 0 && clock_.elapsed() - answerAt_ > 10000)
            fail(QStringLiteral("a dialog (%1) is still open ten seconds after it was answered").arg(dialog->windowTitle()));
        ++tries_;
        ++answered_;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) answerBox(box);
        else if (auto* input = qobject_cast<QInputDialog*>(dialog)) answerInput(input);
        else if (auto* files = qobject_cast<QFileDialog*>(dialog)) answerFiles(files);
        else {
            note(QStringLiteral("# Escape on %1").arg(dialog->metaObject()->className()));
            pressKey(dialog, Qt::Key_Escape);
        }
    }

    // A click on a button of the dialog, through its window.
    void press(QAbstractButton* button)
    {
        clickAt(button->window(), button->mapTo(button->window(), button->rect().center()));
    }

    void answerBox(QMessageBox* box)
    {
        const QList<QAbstractButton*> buttons = box->buttons();
        const int how = pick(4);
        if (how == 0) {
            note(QStringLiteral("# Enter on the message box"));
            pressKey(box, Qt::Key_Return);
        } else if (how == 1 && buttons.size() > 1) {
            note(QStringLiteral("# Escape on the message box"));
            pressKey(box, Qt::Key_Escape);
        } else if (!buttons.isEmpty()) {
            QAbstractButton* b = buttons[pick(buttons.size())];
            note(QStringLiteral("answer %1   # clicked").arg(b->text().remove(QLatin1Char('&')).toLower()));
            press(b);
        }
    }

    void answerInput(QInputDialog* input)
    {
        static const char* const names[] = {"Newbie", "A", "Tom & Jerry", "  blanks  ", "\"quoted\"", "#hash",
                                            "Ünïcödé", "a very long name that goes on and on past every label", ""};
        if (auto* edit = input->findChild<QLineEdit*>(); edit && chance(80)) {
            const QString name = QString::fromUtf8(names[pick(std::size(names))]);
            edit->selectAll();
            edit->insert(name); // as typed
            note(QStringLiteral("input %1").arg(name));
        }
        answerButtons(input);
    }

    void answerFiles(QFileDialog* files)
    {
        static const char* const names[] = {"one.rpg", "two", "three.rpg", "not a save.rpg", "missing.rpg"};
        if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); edit && chance(85)) {
            const QString path = QDir(folder_).filePath(QString::fromLatin1(names[pick(std::size(names))]));
            edit->setText(path); // as typed
            note(QStringLiteral("file %1").arg(path));
        }
        answerButtons(files);
    }

    // OK or Cancel, by mouse, Enter or Escape; a dialog that stays open is cancelled at last.
    void answerButtons(QDialog* dialog)
    {
        if (tries_ > 3) {
            note(QStringLiteral("# the dialog is cancelled"));
            dialog->reject();
            return;
        }
        auto* box = dialog->findChild<QDialogButtonBox*>();
        const int how = pick(3);
        if (how == 0 || !box) {
            note(QStringLiteral("# Enter on the dialog"));
            pressKey(dialog, Qt::Key_Return);
        } else if (how == 1) {
            note(QStringLiteral("# Escape on the dialog"));
            pressKey(dialog, Qt::Key_Escape);
        } else {
            const QList<QAbstractButton*> buttons = box->buttons();
            if (buttons.isEmpty()) return;
            QAbstractButton* b = buttons[pick(buttons.size())];
            note(QStringLiteral("# the dialog's %1 button").arg(b->text().remove(QLatin1Char('&'))));
            if (b->isEnabled()) press(b);
        }
    }

    void stop()
    {
        hands_.stop();
        // a dialog still open at the end is answered first, within thirty seconds of the end, however
        // the end was set (by actions or by the clock), and the game takes its answer: the game must
        // then end cleanly
        if (!sinceTheEnd_.isValid()) sinceTheEnd_.start();
        if (dialogWaits()) {
            if (sinceTheEnd_.elapsed() > 30000) fail(QStringLiteral("a dialog is still open when the play ends"));
            hands_.start(50);
            return;
        }
        answers_.stop();
        endGame();
        QCoreApplication::exit(0);
    }

    std::mt19937_64 rng_;
    WatchedDialogs dialogs_;
    GameRandom random_;
    RecordingSoundOutput sound_;
    QString folder_;
    double speed_;
    long long actions_;
    double seconds_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<PlayerActions> playerActions_;
    QTimer hands_, answers_;
    QElapsedTimer clock_;
    QElapsedTimer sinceTheEnd_; // since the play reached its end
    QPointer<QDialog> waiting_;
    qint64 answerAt_ = 0;
    int tries_ = 0;
    QSet<GameTimer*> watchedTimers_;
    QSet<QString> reached_;
    QSet<QString> ending_, endingKeys_; // controls and access keys that ended the game
    long long games_ = 0, answered_ = 0, ticks_ = 0;
};

// What a play met, as its last lines say: "N actions in G games, D dialogs answered, T ticks of the
// travel timer, ..." and "screens reached: A B C".
struct Met {
    long long actions = 0, games = 0, answered = 0, ticks = 0;
    QStringList reached;

    void print(double took, bool quiet) const
    {
        std::printf("%lld actions in %lld games, %lld dialogs answered, %lld ticks of the travel timer, %.1f s: %.0f actions per second\n",
                    actions, games, answered, ticks, took, actions / took);
        if (!quiet) std::printf("screens reached: %s\n", qPrintable(reached.join(QLatin1Char(' '))));
    }
    // read back from what a player printed; false when its last lines are not there
    bool read(const QString& out)
    {
        static const QRegularExpression counts(QStringLiteral(
            R"(^(\d+) actions in (\d+) games, (\d+) dialogs answered, (\d+) ticks of the travel timer,)"),
            QRegularExpression::MultilineOption);
        static const QRegularExpression screens(QStringLiteral("^screens reached: (.*)$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch c = counts.match(out), s = screens.match(out);
        if (!c.hasMatch() || !s.hasMatch()) return false;
        actions += c.captured(1).toLongLong();
        games += c.captured(2).toLongLong();
        answered += c.captured(3).toLongLong();
        ticks += c.captured(4).toLongLong();
        for (const QString& screen : s.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!reached.contains(screen)) reached.append(screen);
        reached.sort();
        return true;
    }
    // a dialog answered, a tick of the travel timer and the road
    bool enough() const { return answered > 0 && ticks > 0 && reached.contains(forms::Encounter.toString()); }
};

int tooLittle()
{
    std::printf("the player met too little: no dialog, no tick or never on the road\n");
    return 1;
}

// The players side by side: this program again, once a seed. What each prints is kept as it comes
// (so that none waits on a full pipe) and printed whole, in the order of the seeds, when all have
// ended.
int playSideBySide(int& argc, char** argv, int players, unsigned long long seed, long long actions, double seconds,
                   double speed, bool quiet, bool requireVariety)
{
    QCoreApplication app(argc, argv);
    const long long share = actions > 0 ? (actions + players - 1) / players : 0;
    std::printf("live random play: %d players side by side, seeds %llu to %llu, %s each\n", players, seed, seed + players - 1,
                qPrintable(share > 0 ? QStringLiteral("%1 actions").arg(share) : QStringLiteral("%1 s").arg(seconds)));
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    struct Player {
        QProcess process;
        QByteArray out;
    };
    std::vector<std::unique_ptr<Player>> all;
    int left = players;
    for (int k = 0; k < players; ++k) {
        QStringList args{QStringLiteral("--seed"), QString::number(seed + k), QStringLiteral("--speed"), QString::number(speed)};
        if (share > 0) args << QStringLiteral("--actions") << QString::number(share);
        else args << QStringLiteral("--seconds") << QString::number(seconds);
        Player& p = *all.emplace_back(std::make_unique<Player>());
        p.process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&p.process, &QProcess::readyRead, [&p] { p.out += p.process.readAll(); });
        QObject::connect(&p.process, &QProcess::finished, [&p, &left] {
            p.out += p.process.readAll();
            if (--left == 0) QCoreApplication::quit();
        });
        QObject::connect(&p.process, &QProcess::errorOccurred, [&left](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart && --left == 0) QCoreApplication::quit();
        });
        p.process.start(QCoreApplication::applicationFilePath(), args);
    }
    if (left > 0) app.exec();
    Met met;
    int status = 0;
    for (int k = 0; k < players; ++k) {
        const QProcess& p = all[k]->process;
        const QString out = QString::fromLocal8Bit(all[k]->out);
        std::printf("-- the player with seed %llu:\n%s", seed + k, qPrintable(out));
        const bool ended = p.error() != QProcess::FailedToStart && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ended || !met.read(out)) {
            std::printf("-- the player with seed %llu failed (%s)\n", seed + k,
                        qPrintable(p.error() == QProcess::FailedToStart ? p.errorString()
                                   : p.exitStatus() == QProcess::CrashExit ? QStringLiteral("it crashed")
                                                                            : QStringLiteral("status %1").arg(p.exitCode())));
            status = 1;
        }
    }
    std::printf("-- together: ");
    met.print(clock.nsecsElapsed() / 1e9, quiet);
    if (status == 0 && requireVariety && !met.enough()) return tooLittle();
    return status;
}

} // namespace
} // namespace dusk

int main(int argc, char** argv)
{
    using namespace dusk;
    CommandLine line("dusk-liveplay", QStringLiteral("Plays the game at random through its real widgets, as an impatient player would."));
    line.add({QStringLiteral("seed"), QStringLiteral("the seed of the player's choices (default 1)"), QStringLiteral("NUMBER")},
             CommandLine::wholeNumber(0, kAnySeed));
    line.add({QStringLiteral("actions"), QStringLiteral("stop after this many actions (default 5000 when no --seconds)"), QStringLiteral("NUMBER")},
             CommandLine::wholeNumber(1, randomplay::kMostActions));
    line.add({QStringLiteral("seconds"), QStringLiteral("stop after this many seconds"), QStringLiteral("NUMBER")},
             CommandLine::number(0, 1e6));
    line.add({QStringLiteral("speed"), QStringLiteral("the travel timer FACTOR times as fast as in a game (default 10)"), QStringLiteral("FACTOR")},
             CommandLine::number(0.1, 1000));
    line.add({QStringLiteral("players"), QStringLiteral("this many players side by side, each with the next seed and its share of the actions (default 1)"),
              QStringLiteral("NUMBER")},
             CommandLine::wholeNumber(1, 64));
    line.add({QStringLiteral("require-variety"), QStringLiteral("fail a run that never met a dialog, a tick or the road")});
    line.add({QStringLiteral("quiet"), QStringLiteral("no report of progress")});
    line.read(argc, argv);
    const unsigned long long seed = line.wholeNumber(QStringLiteral("seed"), 1);
    long long actions = static_cast<long long>(line.wholeNumber(QStringLiteral("actions"), 0));
    const double seconds = line.number(QStringLiteral("seconds"), 0);
    const double speed = line.number(QStringLiteral("speed"), 10);
    const bool quietRun = line.isSet(QStringLiteral("quiet")), requireVariety = line.isSet(QStringLiteral("require-variety"));
    const int players = static_cast<int>(line.wholeNumber(QStringLiteral("players"), 1));
    if (actions <= 0 && seconds <= 0) actions = 5000;
    if (players > 1) return playSideBySide(argc, argv, players, seed, actions, seconds, speed, quietRun, requireVariety);
    randomplay::Run& run = randomplay::run();
    run.program = "dusk-liveplay";
    run.seed = seed;
    installMessageFilter();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpLook(app);
    randomplay::reportDeaths();
    std::printf("live random play: seed %llu, %s, the clock %gx as fast\n", seed,
                qPrintable(actions > 0 ? QStringLiteral("%1 actions").arg(actions) : QStringLiteral("%1 s").arg(seconds)), speed);
    std::fflush(stdout);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fputs("live random play: no temporary folder\n", stderr);
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    Met met;
    {
        LivePlayer player(seed, folder.path(), speed, actions, seconds);
        QTimer::singleShot(0, &player, [&player] { player.start(); });
        alarm(60);
        app.exec();
        alarm(0);
        met = Met{run.done, player.games(), player.dialogsAnswered(), player.ticks(), player.reached()};
    }
    met.print(clock.nsecsElapsed() / 1e9, quietRun);
    if (requireVariety && !met.enough()) return tooLittle();
    return 0;
}
