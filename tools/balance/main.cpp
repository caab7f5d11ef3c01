// dusk-balance: plays many characters of each class from creation, each from its own seed, by the
// policy of a sensible player (policy.h), headless and with nothing painted, and tells what became
// of them: a table on standard output, one line per character, and a summary per class on standard
// error, after a line that tells how far the run has come (processes.h). The same seed gives the same
// table, line for line, however many processes play it.
//
//   dusk-balance [--characters N] [--seed S] [--class warrior|wizard|ranger|rogue] [--trips N] [--jobs N]
#include "policy.h"
#include "processes.h"
#include "app/screens.h"
#include "core/classrules.h"
#include "game/forms.h"
#include "game/game.h"
#include "game/playeraction.h"
#include "system/commandline.h"
#include "system/logging.h"
#include "widgets/picturebox.h"
#include "system/random.h"
#include "widgets/settle.h"
#include "sound/soundoutput.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace dusk::balance {
namespace {

// A character's play ends as stuck when it takes more actions than any play needs.
constexpr long long kMostActions = 400000;

// line() indexes this by class code minus one, and main() turns a --class name back into a code by
// its offset from ClassCode::Warrior, so the order of the names must follow the order of the class
// codes.
const char* const kClassNames[] = {"warrior", "wizard", "ranger", "rogue"};

// summarise() recognises the fate column by the exact strings "dead", "story-done" and "stuck", so
// renaming one here silently breaks its counts; "?" appears only for a value outside the four
// fates.
const char* fateName(Fate f)
{
    switch (f) {
    case Fate::Alive: return "alive";
    case Fate::Dead: return "dead";
    case Fate::StoryDone: return "story-done";
    case Fate::Stuck: return "stuck";
    }
    return "?";
}

// Only a dead character's route is printed; a route code not listed here prints "-", the same as a
// living character.
QString routeName(int route)
{
    switch (route) {
    case RouteCode::WoodsToSafeHaven: return QStringLiteral("woods-to-safe-haven");
    case RouteCode::WoodsToEclipse: return QStringLiteral("woods-to-eclipse");
    case RouteCode::AbandonMines: return QStringLiteral("abandon-mines");
    case RouteCode::GoblinCaves: return QStringLiteral("goblin-caves");
    }
    return QStringLiteral("-");
}

// Nothing is painted: the balance wants the rules, not the pictures, and painting is most of a
// step's time.
class NoPainting final : public QObject {
public:
    // Installed on the whole application, so returning true swallows every Paint, UpdateRequest
    // and UpdateLater event before any widget receives it; every other event passes on unchanged.
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest || event->type() == QEvent::UpdateLater;
    }
};

// Dialogs are the policy's to answer; the policy needs the game, and the game its dialogs.
class Answers final : public Dialogs {
public:
    // Holds the policy by reference, so the Policy must outlive this object; in play() it is
    // declared first and therefore destroyed last.
    explicit Answers(Policy& policy) : policy_(policy) {}
    MsgAnswer messageBox(QWidget* p, const QString& t, const QString& ti, MsgButtons b) override { return policy_.messageBox(p, t, ti, b); }
    QString inputBox(QWidget* p, const QString& pr, const QString& t, const QString& d) override { return policy_.inputBox(p, pr, t, d); }
    QString fileDialog(QWidget* p, const FileDialogSettings& s) override { return policy_.fileDialog(p, s); }

private:
    Policy& policy_;
};

// The Game lives in an inner block so that it and its screens are torn down, with their pending
// events settled, while the policy, answers, random source and sound output it was given still
// exist.
Result play(int pclass, quint64 seed, int trips)
{
    Policy policy(pclass, QStringLiteral("Hero%1").arg(seed));
    Answers answers(policy);
    GameRandom random;
    // Pinning the seed makes the dice rolls repeat exactly, which is why a seed reproduces the
    // same line whichever process plays it.
    random.pinSeed(seed);
    RecordingSoundOutput sound;
    Result result;
    {
        Game game(Services{answers, random, sound, QStringLiteral("."), true});
        PlayerActions actions(game);
        defineScreens(game);
        policy.play(game, actions);
        // The start screen must be open and its events settled before the first call to
        // policy.next(), which returns nothing when no screen is open.
        game.screens.show(forms::cselect);
        settleEvents();
        long long done = 0;
        const bool trace = qEnvironmentVariableIsSet("DUSK_BALANCE_TRACE"); // every action, for whoever tunes the policy
        // The loop ends when the policy has no action (its fate settled, the trip limit reached or
        // no screen left), when the game refuses an action, or after kMostActions actions.
        while (const auto action = policy.next(trips)) {
            if (trace)
                std::fprintf(stderr, "%-28s hp %d/%d mp %d abi %d | %s hp %d at %d | route %d at %d\n", qPrintable(action->line()),
                             game.pc.php, game.pc.pmaxhp, game.pc.pmp, game.pc.pabi, qPrintable(game.mon.monname),
                             game.mon.monhp, game.mon.mondist, game.travel.route, game.travel.traveldist);
            // An empty string means the action was taken. Any refusal text means the policy chose
            // something the game would not do; the character counts as stuck, and the seed is
            // printed so the play can be replayed.
            if (const QString refused = actions.take(*action); !refused.isEmpty()) {
                std::fprintf(stderr, "dusk-balance: %s: %s (seed %llu)\n", qPrintable(action->line()), qPrintable(refused),
                             static_cast<unsigned long long>(seed));
                policy.result().fate = Fate::Stuck;
                break;
            }
            if (++done >= kMostActions) {
                policy.result().fate = Fate::Stuck;
                break;
            }
            // Drains the recorded sound lines every 256 actions, so that a long play of up to
            // 400000 actions does not keep them all.
            if (done % 256 == 0) sound.takeLines(); // nobody listens
        }
        policy.result().actions = done;
        result = policy.result();
        // The screens are closed only if the game has not already ended, and the second settle
        // lets their teardown finish before the Game is destroyed.
        if (!game.ended()) game.screens.closeAll();
        settleEvents();
    }
    result.seed = seed;
    return result;
}

// One tab-separated row in the same column order as the header printed by main(). Route, distance
// and killer are "-" unless the character died, and spaces in the killer's name become underscores
// so that the column holds a single word.
QString line(const Result& r)
{
    const bool dead = r.fate == Fate::Dead;
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t%10\t%11")
        .arg(QLatin1String(kClassNames[r.pclass - 1]))
        .arg(r.seed)
        .arg(r.trips)
        .arg(r.level)
        .arg(r.story)
        .arg(r.gold)
        .arg(r.fights)
        .arg(QLatin1String(fateName(r.fate)))
        .arg(dead ? routeName(r.route) : QStringLiteral("-"))
        .arg(dead ? QString::number(r.distance) : QStringLiteral("-"))
        .arg(dead ? QString(r.killer).replace(QLatin1Char(' '), QLatin1Char('_')) : QStringLiteral("-"));
}

// A job's index in the jobs vector is also its row in lines, both in the worker processes and when
// the parent gathers their rows.
struct Job {
    int pclass;
    quint64 seed;
};

// Re-reads each row by column position (2 trips, 3 level, 4 story, 6 fights, 7 fate, 10 killer),
// so it depends on line()'s column order and on lines[k] belonging to jobs[k]. Each tally has at
// least one character, so dividing by t.n is never by zero.
void summarise(const std::vector<Job>& jobs, const QStringList& lines, double seconds)
{
    struct Tally {
        int n = 0, dead = 0, done = 0, stuck = 0;
        long long levels = 0, story = 0, trips = 0, fights = 0;
        QMap<QString, int> killers;
    };
    // A std::map prints the classes in class-code order.
    std::map<int, Tally> byClass;
    for (size_t k = 0; k < jobs.size(); ++k) {
        const QStringList f = lines[qsizetype(k)].split(QLatin1Char('\t'));
        Tally& t = byClass[jobs[k].pclass];
        ++t.n;
        t.trips += f[2].toLongLong();
        t.levels += f[3].toLongLong();
        t.story += f[4].toLongLong();
        t.fights += f[6].toLongLong();
        if (f[7] == QLatin1String("dead")) {
            ++t.dead;
            ++t.killers[f[10]];
        }
        t.done += f[7] == QLatin1String("story-done");
        t.stuck += f[7] == QLatin1String("stuck");
    }
    std::fprintf(stderr, "%-8s %6s %6s %6s %7s %7s %7s %6s  %s\n", "class", "played", "dead", "done", "level", "story",
                 "trips", "fights", "killed most by");
    for (const auto& [pclass, t] : byClass) {
        QString worst = QStringLiteral("-");
        int most = 0;
        // The comparison is strict, so on a tie the killer first in QMap key order wins: with
        // goblin 3 and bat 3, "bat (3)" is printed.
        for (auto it = t.killers.cbegin(); it != t.killers.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                worst = QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
            }
        std::fprintf(stderr, "%-8s %6d %5.0f%% %5.0f%% %7.1f %7.1f %7.1f %6.0f  %s%s\n", kClassNames[pclass - 1], t.n,
                     100.0 * t.dead / t.n, 100.0 * t.done / t.n, double(t.levels) / t.n, double(t.story) / t.n,
                     double(t.trips) / t.n, double(t.fights) / t.n, qPrintable(worst),
                     t.stuck ? qPrintable(QStringLiteral("; %1 stuck").arg(t.stuck)) : "");
    }
    std::fprintf(stderr, "%zu characters in %.1f s: %.1f characters per second\n", jobs.size(), seconds, jobs.size() / seconds);
}

} // namespace
} // namespace dusk::balance

int main(int argc, char** argv)
{
    using namespace dusk::balance;
    dusk::CommandLine options("dusk-balance", QStringLiteral("Plays many characters by a sensible player's policy and tells what became of them."));
    // the class a name gives (in any case), or none
    const auto classNamed = [](const QString& name) {
        return std::find(std::begin(kClassNames), std::end(kClassNames), name.toLower().toStdString());
    };
    options.add({QStringLiteral("characters"), QStringLiteral("characters of each class (default 100)"), QStringLiteral("NUMBER")},
                dusk::CommandLine::wholeNumber(1, 1000000));
    options.add({QStringLiteral("seed"), QStringLiteral("the first character's seed; the others follow it (default 1)"), QStringLiteral("NUMBER")},
                dusk::CommandLine::wholeNumber(0, dusk::kAnySeed));
    options.add({QStringLiteral("class"), QStringLiteral("only this class: warrior, wizard, ranger or rogue"), QStringLiteral("NAME")},
                [&classNamed](const QString& said, const QString& name) {
                    return classNamed(name) != std::end(kClassNames)
                               ? QString()
                               : QStringLiteral("%1 takes warrior, wizard, ranger or rogue, not '%2'").arg(said, name);
                });
    options.add({QStringLiteral("trips"), QStringLiteral("a character still alive stops after this many trips (default 30)"), QStringLiteral("NUMBER")},
                dusk::CommandLine::wholeNumber(1, 100000));
    options.add({QStringLiteral("jobs"), QStringLiteral("processes playing at once (default: one a core)"), QStringLiteral("NUMBER")},
                dusk::CommandLine::wholeNumber(1, 64));
    options.read(argc, argv);
    const int characters = int(options.wholeNumber(QStringLiteral("characters"), 100));
    const int trips = int(options.wholeNumber(QStringLiteral("trips"), 30));
    // With no --jobs given, the default is one process per core as Qt counts them, and never fewer
    // than one.
    const int jobsWanted = int(options.wholeNumber(QStringLiteral("jobs"), quint64(std::max(1, QThread::idealThreadCount()))));
    const quint64 seed = options.wholeNumber(QStringLiteral("seed"), 1);
    QList<int> classes = {dusk::ClassCode::Warrior, dusk::ClassCode::Wizard, dusk::ClassCode::Ranger, dusk::ClassCode::Rogue};
    if (options.isSet(QStringLiteral("class")))
        classes = {int(classNamed(options.value(QStringLiteral("class"))) - std::begin(kClassNames)) + dusk::ClassCode::Warrior};

    std::vector<Job> jobs;
    for (int pclass : classes)
        for (int k = 0; k < characters; ++k) jobs.push_back({pclass, seed + quint64(k)});
    // There are never more processes than characters: --jobs 8 with --class rogue --characters 3
    // gives 3 processes.
    const int workers = std::min<int>(jobsWanted, int(jobs.size()));

    // Each process plays every workers-th character; the others write their lines to a file of their
    // own, made before they part, and this one gathers them in order. Qt starts after the fork.
    Progress progress(qsizetype(jobs.size()));
    Workers processes(workers);
    // Zero in the process that gathers the results; every other number is a worker that only
    // writes its rows to its file.
    const int me = processes.number();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    dusk::installMessageFilter();
    // Qt is given only the program name, so dusk-balance's own options never reach Qt's argument
    // parsing.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    NoPainting noPainting;
    app.installEventFilter(&noPainting);
    dusk::PictureBox::setDrawingAhead(false);
    QElapsedTimer clock;
    clock.start();

    QStringList lines(qsizetype(jobs.size()));
    // Process me plays rows me, me + workers, and so on: with 3 processes, process 1 plays rows 1,
    // 4 and 7.
    for (size_t k = size_t(me); k < jobs.size(); k += size_t(workers)) {
        const Result r = play(jobs[k].pclass, jobs[k].seed, trips);
        lines[qsizetype(k)] = line(r);
        if (me > 0) {
            // Each row is prefixed with its index so the parent can put it in its place whatever
            // order the rows arrive in.
            std::fprintf(processes.file(me), "%zu\t%s\n", k, qPrintable(lines[qsizetype(k)]));
            std::fflush(processes.file(me)); // _Exit flushes nothing
        }
        progress.played();
    }
    if (me > 0) std::_Exit(0); // the parent's Qt and files are its own
    bool failed = false;
    for (int w = 1; w < workers; ++w) {
        // wait() is evaluated before failed, so every worker is waited for, and its file is read
        // only after the worker has finished writing.
        failed = !processes.wait(w) || failed;
        std::FILE* file = processes.file(w);
        std::rewind(file);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, file)) {
            // chopped(1) drops the newline written after each row; the text before the first tab
            // is the row's index.
            const QString l = QString::fromUtf8(buffer).chopped(1);
            const qsizetype tab = l.indexOf(QLatin1Char('\t'));
            lines[l.left(tab).toLongLong()] = l.mid(tab + 1);
        }
        std::fclose(file);
    }
    progress.finish();
    // An empty row means some worker ended before writing it, so no table is printed unless every
    // character was played.
    if (failed || lines.contains(QString())) {
        std::fputs("dusk-balance: a process playing characters failed\n", stderr);
        return 1;
    }
    std::puts("class\tseed\ttrips\tlevel\tstory\tgold\tfights\tfate\troute\tdistance\tkiller");
    for (const QString& l : lines) std::puts(qPrintable(l));
    // Flushing here makes the table appear before the summary when standard output and standard
    // error share one terminal.
    std::fflush(stdout);
    summarise(jobs, lines, clock.nsecsElapsed() / 1e9);
    return 0;
}
