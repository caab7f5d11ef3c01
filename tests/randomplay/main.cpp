// The random player: plays the game headless with random legal actions, as a careless player
// would, and stops at the first thing that goes wrong: a handler that never settles, a save that
// does not load back as it was written, a crash. Everything it does follows from its seed, so a
// failure replays exactly with the same seed and count; it prints the seed when it starts and its
// last actions when anything fails.
//
//   dusk-randomplay [--seed N] [--actions N] [--saves FOLDER] [--require-all-screens] [--quiet]
//
// FOLDER holds real saves (*.rpg) that the open dialogs may pick.
//
// A legal action is one a player could take: a click on a control that is visible, enabled and
// topmost at its centre on an open screen that no modal screen blocks; the close button of such a
// screen; a tick of the travel timer. Every dialog gets a random answer: message boxes a random
// button, input boxes a random name or a cancel, file dialogs a file in a temporary folder or a
// cancel. Now and then the player also opens the developers' test panel through the expedition
// screen's hidden button, as the script mode's "unhide" does.
#include "../../src/app/look.h"
#include "../../src/app/screens.h"
#include "../../src/core/savefile.h"
#include "../../src/game/forms.h"
#include "../../src/game/game.h"
#include "../../src/game/playeraction.h"
#include "../../src/widgets/dialogs.h"
#include "../../src/system/logging.h"
#include "../../src/system/random.h"
#include "../../src/widgets/settle.h"
#include "../../src/sound/soundoutput.h"
#include "../../src/system/commandline.h"
#include "report.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace dusk {
namespace {

using randomplay::remember;

struct Failed {
    QString what;
};

// Every dialog answered at random; the files it names lie in one temporary folder.
class RandomDialogs final : public Dialogs {
public:
    RandomDialogs(std::mt19937_64& rng, QString folder) : rng_(rng), folder_(std::move(folder)) {}

    MsgAnswer messageBox(QWidget*, const QString& text, const QString&, MsgButtons buttons) override
    {
        MsgAnswer a = MsgAnswer::Ok;
        if (buttons == MsgButtons::YesNo) a = pick(2) == 0 ? MsgAnswer::Yes : MsgAnswer::No;
        note(PlayerAction::answer(a == MsgAnswer::Yes ? "yes" : a == MsgAnswer::No ? "no" : "ok").line() + QStringLiteral("   # ") +
             text.left(50).simplified());
        return a;
    }

    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override
    {
        static const char* const names[] = {"Newbie", "A", "Tom & Jerry", "  blanks  ", "\"quoted\"",
                                            "Ünïcödé", "a very long name that goes on and on past every label"};
        if (pick(8) == 0) {
            note(PlayerAction::inputCancel().line());
            return {};
        }
        const QString name = QString::fromUtf8(names[pick(std::size(names))]);
        note(PlayerAction::input(name).line());
        return name;
    }

    QString fileDialog(QWidget*, const FileDialogSettings& s) override
    {
        if (pick(5) == 0) {
            note(PlayerAction::fileCancel().line());
            return {};
        }
        // a save goes to one of three names; an open picks any file of the folder (the real saves
        // put there at the start, the player's own, one that is no save) or one that is missing
        static const char* const saves[] = {"one.rpg", "two.rpg", "three.rpg"};
        QString name;
        if (s.save) {
            name = QString::fromLatin1(saves[pick(std::size(saves))]);
        } else {
            QStringList there = QDir(folder_).entryList({QStringLiteral("*.rpg")}, QDir::Files, QDir::Name);
            there << QStringLiteral("missing.rpg");
            name = there[qsizetype(pick(std::size_t(there.size())))];
        }
        note(PlayerAction::file(name).line());
        const QString path = QDir(folder_).filePath(name);
        if (s.save) lastSave_ = path;
        return path;
    }

    // The path of a save dialog answered since the last call, or nothing.
    QString takeSave() { return std::exchange(lastSave_, QString()); }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    void note(const QString& line) { remember(line); }

    std::mt19937_64& rng_;
    QString folder_;
    QString lastSave_;
};

class Player {
public:
    Player(std::uint64_t seed, const QString& folder, const QString& saves) : rng_(seed), dialogs_(rng_, folder), folder_(folder)
    {
        random_.pinSeed(seed);
        // real saves, so that a load can lead anywhere a saved character has been (Eclipse too)
        if (!saves.isEmpty())
            for (const QString& f : QDir(saves).entryList({QStringLiteral("*.rpg")}, QDir::Files, QDir::Name))
                QFile::copy(QDir(saves).filePath(f), QDir(folder).filePath(f));
        // a file that is no save at all, for the open dialogs
        QFile junk(QDir(folder).filePath(QStringLiteral("not a save.rpg")));
        if (junk.open(QIODevice::WriteOnly)) junk.write("1\r\n\"Warrior\"\r\n\r\nnot a number\r\n");
    }

    ~Player() { endGame(); }

    // One random legal action.
    void step()
    {
        if (!game_ || game_->ended()) newGame();
        QList<Screen*> open = game_->screens.openScreens();
        if (open.isEmpty()) {
            newGame();
            return;
        }
        for (Screen* s : open) reached_.insert(s->formName());
        if (allReachedAt_ < 0 && missing().isEmpty()) allReachedAt_ = randomplay::run().done;

        const QList<PlayerAction> choices = actions_->clicks();
        const bool timerOn = actions_->ticking();
        Screen* developer = nullptr;
        for (Screen* s : open)
            if (s->formName() == forms::Encounter.toString() && !game_->screens.blockedByModal(s)) developer = s;

        const int roll = pick(100);
        if (timerOn && roll < 35) {
            // the walk goes on by itself while the timer runs: ticks are common
            act(PlayerAction::tick(1 + pick(20)));
            return;
        }
        if (roll == 36) {
            const Screen* s = open[pick(open.size())];
            if (game_->screens.blockedByModal(s)) return;
            act(PlayerAction::close(s->formName()));
            return;
        }
        if (roll < 38 && developer) {
            if (auto* hidden = developer->findChild<QWidget*>(QStringLiteral("Command1")); hidden && hidden->isHidden()) {
                act(PlayerAction::unhide(developer->formName(), hidden->objectName()));
                return;
            }
        }
        if (roll < 40) {
            roundTrip();
            return;
        }
        if (choices.empty()) return;
        PlayerAction c = choices[pick(choices.size())];
        // a control that ended the game before is taken again only now and then, or the player
        // would spend its time on the start screen
        if (ending_.contains(c.line()) && pick(20) != 0) c = choices[pick(choices.size())];
        act(c);
        if (game_->ended()) ending_.insert(c.line());
        if (const QString saved = dialogs_.takeSave(); !saved.isEmpty()) checkSaved(saved);
    }

    QStringList missing() const
    {
        QStringList left;
        for (FormName f : {forms::cselect, forms::Cview, forms::Area1, forms::Area2, forms::Encounter, forms::Shop,
                           forms::ShopDialog, forms::test})
            if (!reached_.contains(f.toString())) left << f.toString();
        return left;
    }
    QStringList reached() const
    {
        QStringList all(reached_.begin(), reached_.end());
        all.sort();
        return all;
    }
    long long games() const { return games_; }
    // The action after which every screen had been open once, or -1.
    long long allReachedAt() const { return allReachedAt_; }

private:
    int pick(qsizetype n) { return int(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng_)); }

    // Takes the action as the player would, through the same path as the script mode.
    void act(const PlayerAction& action)
    {
        remember(action.line());
        ++randomplay::run().done;
        if (const QString refused = actions_->take(action); !refused.isEmpty())
            throw Failed{QStringLiteral("a legal action was refused: %1").arg(refused)};
        checkSettled();
    }

    void note(const QString& line)
    {
        remember(line);
        ++randomplay::run().done;
    }

    void checkSettled()
    {
        if (actions_->lastSettleRounds() > 1000) throw Failed{QStringLiteral("the game went on sending events after 1000 rounds")};
        sound_.takeLines(); // nobody listens: keep the record from growing
    }

    void newGame()
    {
        endGame();
        remember(QStringLiteral("# a new game starts"));
        ++games_;
        game_ = std::make_unique<Game>(Services{dialogs_, random_, sound_, folder_, true});
        actions_ = std::make_unique<PlayerActions>(*game_);
        defineScreens(*game_);
        game_->screens.show(forms::cselect);
        if (settleEvents() > 1000) throw Failed{QStringLiteral("the game went on sending events after 1000 rounds")};
    }

    void endGame()
    {
        if (!game_) return;
        if (!game_->ended()) game_->screens.closeAll();
        settleEvents();
        actions_.reset();
        game_.reset();
    }

    // The character as it is now, written and read back, must be the same character. Before the
    // first character has a class there is nothing the game could save, and a save holds a class.
    void roundTrip()
    {
        if (game_->pc.pclass == 0) return;
        note(QStringLiteral("# save and load the character as it is"));
        const QByteArray bytes = writeSave(game_->pc, game_->travel.tier);
        Character back;
        i16 tier = 0;
        const LoadResult r = readSave(bytes, back, tier);
        if (!r.ok) throw Failed{QStringLiteral("a saved character does not load: line %1: %2").arg(r.line).arg(r.reason)};
        if (writeSave(back, tier) != bytes || tier != game_->travel.tier)
            throw Failed{QStringLiteral("a saved character loads back different")};
    }

    // The file the game just saved holds the character as it is, and loads back to the same.
    void checkSaved(const QString& path)
    {
        QByteArray bytes;
        if (const QString problem = readWholeFile(path, bytes); !problem.isEmpty())
            throw Failed{QStringLiteral("the saved file cannot be read: %1").arg(problem)};
        if (bytes != writeSave(game_->pc, game_->travel.tier)) throw Failed{QStringLiteral("the saved file is not the character")};
        roundTrip();
    }

    std::mt19937_64 rng_;
    RandomDialogs dialogs_;
    GameRandom random_;
    RecordingSoundOutput sound_;
    QString folder_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<PlayerActions> actions_;
    QSet<QString> reached_;
    QSet<QString> ending_; // controls whose click ended the game
    long long games_ = 0;
    long long allReachedAt_ = -1;
};

} // namespace
} // namespace dusk

int main(int argc, char** argv)
{
    using namespace dusk;
    CommandLine line("dusk-randomplay", QStringLiteral("Plays the game headless with random legal actions."));
    line.add({QStringLiteral("seed"), QStringLiteral("the seed everything follows from (default 1)"), QStringLiteral("NUMBER")},
             CommandLine::wholeNumber(0, kAnySeed));
    line.add({QStringLiteral("actions"), QStringLiteral("how many actions to take (default 20000)"), QStringLiteral("NUMBER")},
             CommandLine::wholeNumber(1, randomplay::kMostActions));
    line.add({QStringLiteral("saves"), QStringLiteral("a folder of saves (*.rpg) the open dialogs may pick"), QStringLiteral("FOLDER")},
             [](const QString& said, const QString& folder) {
                 return QFileInfo(folder).isDir() ? QString() : QStringLiteral("%1 takes a folder, and '%2' is none").arg(said, folder);
             });
    line.add({QStringLiteral("require-all-screens"), QStringLiteral("fail a run that did not reach every screen")});
    line.add({QStringLiteral("quiet"), QStringLiteral("no report of progress")});
    line.read(argc, argv);
    const unsigned long long seed = line.wholeNumber(QStringLiteral("seed"), 1);
    const long long actions = static_cast<long long>(line.wholeNumber(QStringLiteral("actions"), 20000));
    const bool requireAll = line.isSet(QStringLiteral("require-all-screens")), quietRun = line.isSet(QStringLiteral("quiet"));
    const QString saves = line.value(QStringLiteral("saves"));
    randomplay::Run& run = randomplay::run();
    run.seed = seed;
    if (!saves.isEmpty()) run.extra = " --saves '" + saves.toStdString() + "'";
    installMessageFilter();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpLook(app);
    randomplay::reportDeaths();
    std::printf("random play: seed %llu, %lld actions\n", seed, actions);
    std::fflush(stdout);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fputs("random play: no temporary folder\n", stderr);
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    long long games = 0, allReachedAt = -1;
    QStringList missing, reached;
    {
        Player player(seed, folder.path(), saves);
        try {
            long long nextReport = 100000;
            while (run.done < actions) {
                alarm(60);
                player.step();
                if (run.done >= nextReport && !quietRun) {
                    // a long run says how it goes
                    std::printf("%lld actions, %.0f per second\n", run.done, run.done / (clock.nsecsElapsed() / 1e9));
                    std::fflush(stdout);
                    nextReport += 100000;
                }
            }
            alarm(0);
        } catch (const Failed& f) {
            alarm(0);
            randomplay::reportFailure(f.what.toLocal8Bit().constData());
            return 1;
        }
        games = player.games();
        missing = player.missing();
        reached = player.reached();
        allReachedAt = player.allReachedAt();
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("%lld actions in %lld games, %.1f s: %.0f actions per second\n", run.done, games, seconds, run.done / seconds);
    if (!quietRun) std::printf("screens reached: %s\n", qPrintable(reached.join(QLatin1Char(' '))));
    if (!quietRun && allReachedAt >= 0) std::printf("every screen reached after %lld actions\n", allReachedAt);
    if (requireAll && !missing.isEmpty()) {
        std::printf("screens never reached: %s\n", qPrintable(missing.join(QLatin1Char(' '))));
        return 1;
    }
    return 0;
}
