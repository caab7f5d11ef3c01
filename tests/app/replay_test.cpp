// A recording watched in the real window (duskwander --replay): what it shows on screen, the
// player's mouse and keys that change nothing until Escape hands the game over, the files it keeps
// to its own folder, and the clock that runs only by the recording's ticks. That it ends where the
// script mode ends is checked on the scenarios (tests/CMakeLists.txt).
#include "app/replay.h"
#include "system/replayfolder.h"
#include "core/savefile.h"
#include "app/scriptrunner.h"
#include "app/scripttext.h"
#include "game/forms.h"
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace dusk {
namespace {

// A script played by a replay in the test's event loop: what it printed, and how it ended.
struct Watched {
    Watched(const QByteArray& script, const QString& recordingFolder, double speed = Replay::kFastest)
    {
        ScriptText text(script);
        if (!Replay::check(text, err)) return;
        replay = std::make_unique<Replay>(out, err, QCoreApplication::applicationDirPath(), std::move(text), recordingFolder, speed);
        replay->start([this](int s) { status = s; });
    }
    bool ended(int ms = 60000) { return replay && QTest::qWaitFor([this] { return status.has_value(); }, ms); }
    Screen* screen(FormName form) { return replay->game().screens.find(form); }

    QString printed, errors;
    QTextStream out{&printed}, err{&errors};
    std::optional<int> status;
    std::unique_ptr<Replay> replay;
};

// What the script mode prints for the same script, played in folder.
QString scriptModePrints(const QByteArray& script, const QString& folder)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    ScriptText in(script);
    QString printed, errors;
    QTextStream o(&printed), e(&errors);
    ScriptRunner runner(o, e, QCoreApplication::applicationDirPath());
    const int status = runner.run(in);
    QDir::setCurrent(before);
    EXPECT_EQ(status, 0) << qPrintable(errors);
    return printed;
}

QPoint centreOf(QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

// Notes what the player sees drawn: each button drawn held down, each dialog shown, the texts
// drawn in a dialog's input box.
class Onlooker final : public QObject {
public:
    Onlooker() { qApp->installEventFilter(this); }
    ~Onlooker() override { qApp->removeEventFilter(this); }
    QStringList pressed, dialogs, typed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // a dialog's button by its text, a screen's by its name (a file dialog's view buttons,
            // with no text, held down while chosen, are none of the replay's)
            if (auto* b = qobject_cast<QAbstractButton*>(watched); b && b->isDown()) {
                const bool inDialog = qobject_cast<QDialog*>(b->window());
                const QString name = inDialog ? b->text().remove(QLatin1Char('&')) : b->objectName();
                if (!name.isEmpty() && (pressed.isEmpty() || pressed.back() != name)) pressed << name;
            }
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && qobject_cast<QInputDialog*>(edit->window()))
                if (typed.isEmpty() || typed.back() != edit->text()) typed << edit->text();
        } else if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) dialogs << box->text();
            if (auto* input = qobject_cast<QInputDialog*>(watched)) dialogs << input->labelText();
        }
        return false;
    }
};

// The way to the road to the Abandon Mines: a new Wizard called Ada walks in.
const QByteArray kWalkIn = "seed 4242\n"
                           "click cselect.Command2\n"
                           "click cselect.Option2\n"
                           "click cselect.Create\n"
                           "input Ada\n"
                           "click cselect.charname\n"
                           "click cselect.Continue\n"
                           "click Cview.Command3\n"
                           "click Area1.Image1\n"
                           "click Area1.Travel2\n"
                           "click Encounter.moveahead\n";

TEST(Replay, ShowsEachClickPressedAndEachDialogAnsweredOnScreen)
{
    QTemporaryDir folder;
    Onlooker onlooker;
    // Quit Game asks "are you sure", answered No
    Watched watched(kWalkIn + "tick 2\nanswer no\nclick Encounter.quit\nget pname traveldist\n", folder.path());
    // the player's Enter at the box does not answer it: the recording's No does
    bool tried = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && !tried && box->windowHandle()) {
            tried = true;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return); // Yes would end the game
        }
    });
    poll.start(5);
    ASSERT_TRUE(watched.ended());
    EXPECT_EQ(*watched.status, 0) << qPrintable(watched.errors);
    EXPECT_TRUE(tried) << "the message box was seen on screen";
    EXPECT_EQ(watched.printed, scriptModePrints(kWalkIn + "tick 2\nanswer no\nclick Encounter.quit\nget pname traveldist\n", folder.path()));
    const QStringList clicks = {"Command2", "Option2", "Create", "charname", "OK", "Continue", "Command3",
                                "Travel2", "moveahead", "quit", "No"};
    // each click is drawn pressed before it is taken (the town's picture is framed, not pressed)
    EXPECT_EQ(onlooker.pressed, clicks);
    EXPECT_EQ(onlooker.dialogs, QStringList({"Enter a Name for Your  Wizard", "Are You Sure You Want to Exit This Game?"}));
    // the name typed letter by letter
    EXPECT_TRUE(onlooker.typed.contains(QStringLiteral("A")) && onlooker.typed.contains(QStringLiteral("Ad")) &&
                onlooker.typed.back() == QStringLiteral("Ada"))
        << qPrintable(onlooker.typed.join(QLatin1Char('|')));
}

// cancel-dialogs, with which a recording cut short at an open dialog ends: each dialog from there
// on is shown and closed as a closed game's dialogs are, by its Cancel or No, or its OK where that
// is all it has; the game comes where the script mode's does.
TEST(Replay, CancelDialogsPressesEachDialogsCancelOrNo)
{
    QTemporaryDir folder;
    const QByteArray toTheName = "seed 5\nclick cselect.Command2\nclick cselect.Create\n";
    const QByteArray toTheView = toTheName + "input Ada\nclick cselect.charname\nclick cselect.Continue\n";
    const struct Case {
        QByteArray script;
        QStringList pressed, dialogs;
    } cases[] = {
        // both name boxes cancelled (the same button pressed twice in a row is noted once)
        {toTheName + "cancel-dialogs\nclick cselect.charname\nscreens\n",
         {"Command2", "Create", "charname", "Cancel"},
         {"Enter a Name for Your  Warrior", "You Must Enter a Name for Your  Warrior"}},
        {toTheView + "file no-such-folder/Ada.rpg\ncancel-dialogs\nclick Cview.SaveChar\nclick Cview.Exit\nclick Cview.SaveChar\nscreens\n",
         {"Command2", "Create", "charname", "OK", "Continue", "SaveChar", "Save", "OK", "Exit", "No", "SaveChar", "Cancel"},
         {"Enter a Name for Your  Warrior", "Your Character was Not Saved!\r\nAda.rpg\r\nNo such file or directory",
          "Are You Sure You Want to Exit This Game?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        Onlooker onlooker;
        Watched watched(c.script, folder.path());
        ASSERT_TRUE(watched.ended());
        EXPECT_EQ(*watched.status, 0) << qPrintable(watched.errors);
        EXPECT_EQ(watched.printed, scriptModePrints(c.script, folder.path()));
        EXPECT_EQ(onlooker.pressed, c.pressed);
        EXPECT_EQ(onlooker.dialogs, c.dialogs);
    }
}

TEST(Replay, ThePlayersMouseAndKeysChangeNothingUntilEscapeHandsTheGameOver)
{
    QTemporaryDir folder;
    // a long wait on the start screen (10 s at this speed), then New
    Watched watched("seed 5\nwait 200000\nclick cselect.Command2\n", folder.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.screen(forms::cselect) != nullptr; }, 10000));
    Screen* start = watched.screen(forms::cselect);
    QWidget* newButton = start->findChild<QWidget*>(QStringLiteral("Command2"));
    QWindow* window = start->windowHandle();
    ASSERT_TRUE(newButton && window);
    // the player clicks New, presses its access key and Enter on it, and closes nothing
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(newButton));
    QTest::qWait(50);
    EXPECT_TRUE(newButton->isVisible()) << "click";
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_TRUE(newButton->isVisible()) << "alt";
    newButton->setFocus();
    QTest::keyClick(window, Qt::Key_Space);
    QTest::qWait(50);
    EXPECT_TRUE(newButton->isVisible()) << "space";
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_TRUE(newButton->isVisible()) << "the player's New did nothing";
    EXPECT_FALSE(watched.status.has_value());
    EXPECT_TRUE(watched.replay->game().screens.clock().byHand());
    // the screen says that it is a replay, in a strip of its own that takes no click, the screen's
    // own texts and title as they are
    const auto notice = [start] { return start->findChild<QLabel*>(QStringLiteral("replayNotice")); };
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(notice()->isVisible());
    EXPECT_EQ(notice()->text(), QStringLiteral("Replay: the mouse and the keys do nothing here. Escape takes over."));
    EXPECT_TRUE(notice()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(start->windowTitle(), QStringLiteral("Character Selection"));

    // Escape: the replay stops and the game is the player's, its clock running by itself
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(watched.replay->handedOver());
    EXPECT_EQ(notice(), nullptr);
    EXPECT_FALSE(watched.replay->game().screens.clock().byHand());
    EXPECT_EQ(watched.errors, QStringLiteral("duskwander: the replay stops at line 3; the game is yours\n"));
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(newButton));
    EXPECT_FALSE(newButton->isVisible()) << "the player's New works now";
    QTest::qWait(100); // the rest of the recording never plays
    EXPECT_FALSE(watched.status.has_value());
    // the program ends with the game: the start screen's Quit
    QWidget* quit = start->findChild<QWidget*>(QStringLiteral("Quit"));
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(quit));
    ASSERT_TRUE(watched.ended(5000));
    EXPECT_EQ(*watched.status, 0);
}

// Escape while a dialog is being answered: the dialog stays for the player, whose answer the game
// gets. The dialog waits in an event loop of its own, so the player's part is played from a timer.
TEST(Replay, EscapeAtADialogLeavesItToThePlayer)
{
    QTemporaryDir folder;
    Watched watched("seed 5\nclick cselect.Command2\nclick cselect.Create\ninput Scripted\nclick cselect.charname\n", folder.path(), 1);
    QPointer<QInputDialog> box;
    bool handedOver = false, waited = false, answered = false;
    QElapsedTimer since;
    QTimer player;
    player.setInterval(20);
    QObject::connect(&player, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!shown) return;
        if (!box) {
            box = shown;
            QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
            handedOver = watched.replay->handedOver();
            since.start();
        } else if (since.elapsed() >= 3000) { // longer than the replay would take to answer it
            waited = shown == box;
            auto* edit = shown->findChild<QLineEdit*>();
            if (edit) edit->setText(QStringLiteral("Mine"));
            QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
            answered = true;
            player.stop();
        }
    });
    player.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 30000))
        << "box " << (box ? "shown" : "never shown") << "; " << watched.errors.toStdString();
    EXPECT_TRUE(handedOver);
    EXPECT_TRUE(waited) << "the box waits for the player";
    EXPECT_EQ(watched.replay->game().pc.pname, QStringLiteral("Mine"));
    EXPECT_FALSE(watched.status.has_value());
}

TEST(Replay, SavesAndLoadsStayInItsOwnFolder)
{
    // the recording's folder holds a character it loads but never saved
    QTemporaryDir beside, copy;
    const QString hero = QStringLiteral(DUSK_SCENARIOS "/fixtures/hero.rpg");
    for (const QTemporaryDir* d : {&beside, &copy}) ASSERT_TRUE(QFile::copy(hero, d->filePath(QStringLiteral("hero.rpg"))));
    QFile original(hero);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray heroBytes = original.readAll();
    const QByteArray script = "seed 5\n"
                              "file hero.rpg\n"
                              "click cselect.Command1\n"
                              "get pname plvl pgold\n"
                              "set pgold 999\n"
                              "file saved.rpg\n"
                              "click Cview.SaveChar\n"
                              "file hero.rpg\n" // saved over: beside the recording it stays as it was
                              "click Cview.SaveChar\n"
                              "set pgold 1\n"
                              "file saved.rpg\n" // the file the recording saved
                              "click Cview.LoadChar\n"
                              "get pgold\n"
                              "set pgold 2\n"
                              "file hero.rpg\n" // the file it saved over
                              "click Cview.LoadChar\n"
                              "get pgold\n"
                              "file no/such/folder/lost.rpg\n"
                              "answer ok\n"
                              "click Cview.SaveChar\n"
                              "dialogs\n";
    Watched watched(script, beside.path());
    ASSERT_TRUE(watched.ended());
    EXPECT_EQ(*watched.status, 0) << qPrintable(watched.errors);
    EXPECT_EQ(watched.printed, scriptModePrints(script, copy.path()));
    EXPECT_TRUE(watched.printed.contains(QLatin1String("pgold=999\npgold=999\n"))) << qPrintable(watched.printed);
    // the player's folder as it was; the replay's own holds what it saved
    EXPECT_EQ(QDir(beside.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"hero.rpg"});
    QFile kept(beside.filePath(QStringLiteral("hero.rpg")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), heroBytes);
    const QDir own(watched.replay->fileFolder());
    EXPECT_TRUE(own.exists(QStringLiteral("saved.rpg")));
    EXPECT_FALSE(own.exists(QStringLiteral("no")));
    QFile resaved(own.filePath(QStringLiteral("hero.rpg")));
    ASSERT_TRUE(resaved.open(QIODevice::ReadOnly));
    EXPECT_NE(resaved.readAll(), heroBytes);
    // and it goes with the replay
    const QString ownPath = own.path();
    watched.replay.reset();
    EXPECT_FALSE(QDir(ownPath).exists());
}

TEST(Replay, TheTravelTimerTicksOnlyWhenTheRecordingSays)
{
    QTemporaryDir folder;
    // after the walk has started, a wait of a second at this speed (two intervals of the timer)
    // before a click on a caption that does nothing
    const QByteArray script = kWalkIn + "get travelsub regentick\nwait 20000\nclick Encounter.fdistance\nget travelsub regentick\ntick 3\nget travelsub regentick\n";
    Watched watched(script, folder.path());
    ASSERT_TRUE(watched.ended());
    EXPECT_EQ(*watched.status, 0) << qPrintable(watched.errors);
    EXPECT_EQ(watched.printed, scriptModePrints(script, folder.path()));
}

TEST(Replay, ALineThatFailsEndsItWithTheLineNamed)
{
    QTemporaryDir folder;
    struct Case {
        QByteArray script;
        QString printed, errors;
    };
    const Case cases[] = {
        // refused before anything plays
        {"echo one\nclick cselect\necho two\n", "", "line 2: click needs FORM.CONTROL\n"},
        {"echo one\n\n# a comment\nfrobnicate now\n", "", "line 4: unknown command frobnicate\n"},
        {"wait soon\n", "", "line 1: wait needs the milliseconds, a whole number\n"},
        // found when it plays, after what came before
        {"echo one\nclick cselect.Create\necho two\n", "one\n", "line 2: cselect.Create is not enabled\n"},
        {"echo one\nclick cselect.Command2\nclick cselect.Create\nclick cselect.charname\necho two\n", "one\n",
         "line 4: no answer queued for the input box \"Enter a Name for Your  Warrior\"\n"},
        {"answer yes\necho one\n", "one\n", "line 1: this answer was never asked for\n"},
    };
    for (const Case& c : cases) {
        Watched watched(c.script, folder.path());
        if (watched.replay) {
            ASSERT_TRUE(watched.ended()) << c.script.constData();
            EXPECT_EQ(*watched.status, 1) << c.script.constData();
        }
        EXPECT_EQ(watched.printed, c.printed) << c.script.constData();
        EXPECT_EQ(watched.errors, c.errors) << c.script.constData();
    }
}

// What the replay's folder holds for each path a stranger's recording may name: only what was sent
// beside the recording, as the script mode would meet it there, and never a byte from elsewhere.
TEST(ReplayFolder, BringsInOnlyWhatWasSentBesideTheRecording)
{
    QTemporaryDir root;
    const QDir top(root.path());
    const auto write = [&](const QString& path, const QByteArray& bytes) {
        QFile f(top.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
        f.write(bytes);
    };
    const auto link = [&](const QString& target, const QString& path) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(top.filePath(path)).constData()), 0);
    };
    ASSERT_TRUE(top.mkpath(QStringLiteral("sent/sub")) && top.mkpath(QStringLiteral("sent/folder.rpg")) &&
                top.mkpath(QStringLiteral("outside/linked")));
    write(QStringLiteral("sent/hero.rpg"), "hero");
    write(QStringLiteral("sent/sub/deep.rpg"), "deep");
    write(QStringLiteral("sent/protected.rpg"), "kept");
    ASSERT_TRUE(QFile::setPermissions(top.filePath(QStringLiteral("sent/protected.rpg")), QFile::ReadOwner));
    write(QStringLiteral("outside/secret.rpg"), "secret");
    write(QStringLiteral("outside/linked/ring.rpg"), "ring");
    link(top.filePath(QStringLiteral("outside/secret.rpg")), QStringLiteral("sent/evil.rpg"));
    link(QStringLiteral("../outside/secret.rpg"), QStringLiteral("sent/relative-evil.rpg"));
    link(QStringLiteral("hero.rpg"), QStringLiteral("sent/alias.rpg"));
    link(QStringLiteral("sub"), QStringLiteral("sent/also"));
    link(QStringLiteral("../outside/linked"), QStringLiteral("sent/linked"));
    link(QStringLiteral("nowhere.rpg"), QStringLiteral("sent/dangling.rpg"));
    link(QStringLiteral("loop.rpg"), QStringLiteral("sent/loop.rpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(top.filePath(QStringLiteral("sent/pipe.rpg"))).constData(), 0600), 0);
    {
        QFile huge(top.filePath(QStringLiteral("sent/huge.rpg")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(2) << 30));
    }

    enum Kind { Missing, File, Folder, Fifo, Dangling, Hole };
    struct Case {
        QString written;
        Kind kind;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("hero.rpg"), File, "hero"},
        {QStringLiteral("./sub//deep.rpg"), File, "deep"},
        {QStringLiteral("alias.rpg"), File, "hero"},        // a link within the folder
        {QStringLiteral("also/deep.rpg"), File, "deep"},    // a linked folder within it
        {QStringLiteral("protected.rpg"), File, "kept"},
        {QStringLiteral("folder.rpg"), Folder, {}},
        {QStringLiteral("pipe.rpg"), Fifo, {}},
        {QStringLiteral("dangling.rpg"), Dangling, {}},
        {QStringLiteral("huge.rpg"), Hole, {}},
        {QStringLiteral("evil.rpg"), Missing, {}},          // a link out of the folder
        {QStringLiteral("relative-evil.rpg"), Missing, {}},
        {QStringLiteral("linked/ring.rpg"), Missing, {}},   // a file in a folder linked from outside
        {QStringLiteral("loop.rpg"), Missing, {}},
        {QStringLiteral("../outside/secret.rpg"), Missing, {}},
        {QStringLiteral("sub/../../outside/secret.rpg"), Missing, {}},
        {top.filePath(QStringLiteral("outside/secret.rpg")), Missing, {}},
        {QStringLiteral("/etc/hostname"), Missing, {}},
        {QStringLiteral("no/such/folder/lost.rpg"), Missing, {}},
    };
    ReplayFolder folder(top.filePath(QStringLiteral("sent")));
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        const QString placed = folder.place(c.written, false);
        EXPECT_TRUE(placed.startsWith(folder.path() + QLatin1Char('/'))) << qPrintable(c.written) << " lies at " << qPrintable(placed);
        EXPECT_EQ(folder.place(c.written, true), placed) << qPrintable(c.written);
        struct stat st {};
        const bool there = ::lstat(QFile::encodeName(placed).constData(), &st) == 0;
        switch (c.kind) {
        case Missing: EXPECT_FALSE(there) << qPrintable(c.written); break;
        case File: {
            ASSERT_TRUE(there && S_ISREG(st.st_mode)) << qPrintable(c.written);
            QFile f(placed);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(c.written);
            EXPECT_EQ(f.readAll(), c.bytes) << qPrintable(c.written);
            break;
        }
        case Folder: EXPECT_TRUE(there && S_ISDIR(st.st_mode)) << qPrintable(c.written); break;
        case Fifo: EXPECT_TRUE(there && S_ISFIFO(st.st_mode)) << qPrintable(c.written); break;
        case Dangling: EXPECT_TRUE(there && S_ISLNK(st.st_mode) && !QFileInfo::exists(placed)) << qPrintable(c.written); break;
        case Hole:
            // past the largest save, as the loader finds it, and not a byte of the original copied
            ASSERT_TRUE(there && S_ISREG(st.st_mode)) << qPrintable(c.written);
            EXPECT_EQ(st.st_size, largestSaveFile() + 1);
            EXPECT_LT(st.st_blocks * 512, 65536);
            break;
        }
    }
    // a write-protected file stays so; a folder beside the recording is made only when it is there
    struct stat protectedFile {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.path() + QStringLiteral("/protected.rpg")).constData(), &protectedFile), 0);
    EXPECT_EQ(protectedFile.st_mode & 0222, 0u);
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/no")));
    // once saved by the replay, a file is what the replay saved, never brought in again
    QFile saved(folder.place(QStringLiteral("fresh.rpg"), true));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("saved");
    saved.close();
    write(QStringLiteral("sent/fresh.rpg"), "sent later");
    QFile again(folder.place(QStringLiteral("fresh.rpg"), false));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "saved");
    // the pictures a recording writes lie in the folder too, wherever the line says
    for (const QString& written : {QStringLiteral("shot.png"), QStringLiteral("../../x.png"), QStringLiteral("/etc/passwd")})
        EXPECT_TRUE(folder.placeWritten(written).startsWith(folder.path() + QLatin1Char('/'))) << qPrintable(written);
}

} // namespace
} // namespace dusk
