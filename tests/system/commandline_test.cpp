// The command line every program of the game reads (the game and its tools): read from left to
// right, the first mistake refused in the game's words with the hint to --help and status 2,
// --help and --version answered where they stand, and every value checked where it stands.
#include "system/commandline.h"
#include <gtest/gtest.h>

namespace dusk {
namespace {

// A tool's command line with a value of each kind, a flag and an argument.
class TestLine : public CommandLine {
public:
    // Each case gets this same line: seed is checked as a whole number from 0 to 9, speed as a
    // number from 0.25 to 20, and answer takes any text; quiet is a bare flag. With withArgument
    // false there is no STEPS, so any argument is refused as unexpected.
    explicit TestLine(bool withArgument = true) : CommandLine("dusk-test", QStringLiteral("Tests the command line."))
    {
        // The three strings are the name, the help text and the value's placeholder; the
        // placeholder shows in the help as "--seed NUMBER" and in the refusal "option '--seed'
        // needs a NUMBER".
        add({QStringLiteral("seed"), QStringLiteral("the seed"), QStringLiteral("NUMBER")}, wholeNumber(0, 9));
        // The last two strings fill the refusal "--speed takes a factor from 0.25 to 20, such as
        // 0.5 or 4, not '0.1'"; nan and inf are refused in the same words.
        add({QStringLiteral("speed"), QStringLiteral("FACTOR times as fast"), QStringLiteral("FACTOR")},
            number(0.25, 20, QStringLiteral("a factor"), QStringLiteral("0.5 or 4")));
        // There is no checker, so any text is taken, but a missing value is still refused as
        // "needs an ANSWER".
        add({QStringLiteral("answer"), QStringLiteral("the answer"), QStringLiteral("ANSWER")});
        // With only a name and help text the option is a flag, so a value such as --quiet=yes is
        // refused.
        add({QStringLiteral("quiet"), QStringLiteral("no report")});
        if (withArgument)
            addArgument(QStringLiteral("STEPS"), QStringLiteral("how many steps"), QStringLiteral("[STEPS]"), wholeNumber(1, 5));
        // --version answers with this text and a newline on standard output, with status 0.
        addVersion(QStringLiteral("Test 1.0"));
    }
};

// parse takes the program's own path first, as argv does, and skips it. A nullopt result means the
// line was accepted; an End carries the exit status, the standard output text and the standard
// error text.
std::optional<CommandLine::End> parsed(CommandLine& line, const QStringList& arguments)
{
    return line.parse(QStringList{QStringLiteral("/some/where/dusk-test")} + arguments);
}

// The description column starts two spaces past the longest synopsis, "--answer ANSWER" (15
// characters), so "--seed NUMBER" (13) is followed by four spaces; STEPS is listed after every
// option, and the usage line shows its "[STEPS]" form.
const QString kHelp = QStringLiteral(
    "Usage: dusk-test [OPTION]... [STEPS]\n"
    "Tests the command line.\n"
    "\n"
    "  --seed NUMBER    the seed\n"
    "  --speed FACTOR   FACTOR times as fast\n"
    "  --answer ANSWER  the answer\n"
    "  --quiet          no report\n"
    "  -h, --help       show this help and end\n"
    "  --version        show the version and end\n"
    "  STEPS            how many steps\n");

// The first --help or --version from the left ends the parse, so later mistakes such as --bad or
// "--seed x" are never read; a mistake before it wins instead, as "--bad --help" shows.
TEST(CommandLine, HelpAndVersionAnswerWhereTheyStand)
{
    const CommandLine::End help{0, kHelp, {}};
    const CommandLine::End version{0, QStringLiteral("Test 1.0\n"), {}};
    const CommandLine::End unknown{2, {}, QStringLiteral("dusk-test: unknown option '--bad'\nTry 'dusk-test --help' for more information.\n")};
    const struct {
        QStringList arguments;
        CommandLine::End end;
    } cases[] = {
        {{QStringLiteral("--help")}, help},
        {{QStringLiteral("-h")}, help},
        {{QStringLiteral("--help"), QStringLiteral("--bad")}, help},
        {{QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--help"), QStringLiteral("--seed"), QStringLiteral("x")}, help},
        {{QStringLiteral("--bad"), QStringLiteral("--help")}, unknown},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, version},
        {{QStringLiteral("--quiet"), QStringLiteral("--version"), QStringLiteral("--bad")}, version},
    };
    // A fresh line for each case keeps options read in one case out of the next.
    for (const auto& c : cases) {
        TestLine line;
        EXPECT_EQ(parsed(line, c.arguments), c.end) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
}

// Every refusal ends with status 2 and nothing on standard output; the reason goes to standard
// error between the program name and the hint to --help.
TEST(CommandLine, TheFirstMistakeFromTheLeftIsRefusedInTheGamesWords)
{
    // withArgument defaults to true; only the last four cases build the line without STEPS.
    const struct {
        QStringList arguments;
        const char* why;
        bool withArgument = true;
    } cases[] = {
        {{QStringLiteral("--no-such-option")}, "unknown option '--no-such-option'"},
        {{QStringLiteral("--no-such-option=1")}, "unknown option '--no-such-option'"},
        {{QStringLiteral("-x")}, "unknown option '-x'"},
        {{QStringLiteral("-quiet")}, "unknown option '-quiet'"}, // never -q -u -i -e -t
        {{QStringLiteral("-hq")}, "unknown option '-hq'"},
        {{QStringLiteral("--h")}, "unknown option '--h'"}, // a one-letter name takes one dash
        {{QStringLiteral("--help-all")}, "unknown option '--help-all'"}, // none of Qt's own
        {{QStringLiteral("--=1")}, "unknown option '--'"},
        {{QStringLiteral("--quiet=yes")}, "option '--quiet' takes no value"},
        {{QStringLiteral("--help=1")}, "option '--help' takes no value"},
        {{QStringLiteral("--version=2")}, "option '--version' takes no value"},
        {{QStringLiteral("--seed")}, "option '--seed' needs a NUMBER"},
        {{QStringLiteral("--seed=")}, "option '--seed' needs a NUMBER"},
        {{QStringLiteral("--seed"), QString()}, "option '--seed' needs a NUMBER"},
        {{QStringLiteral("--answer")}, "option '--answer' needs an ANSWER"},
        {{QStringLiteral("--seed"), QStringLiteral("10")}, "--seed takes a whole number from 0 to 9, not '10'"},
        {{QStringLiteral("--seed=-1")}, "--seed takes a whole number from 0 to 9, not '-1'"},
        {{QStringLiteral("--seed"), QStringLiteral("2.5")}, "--seed takes a whole number from 0 to 9, not '2.5'"},
        // the value is the next argument, whatever it looks like
        {{QStringLiteral("--seed"), QStringLiteral("--quiet")}, "--seed takes a whole number from 0 to 9, not '--quiet'"},
        {{QStringLiteral("--seed"), QStringLiteral("x"), QStringLiteral("--help")}, "--seed takes a whole number from 0 to 9, not 'x'"},
        {{QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("x")}, "--seed takes a whole number from 0 to 9, not 'x'"},
        {{QStringLiteral("--speed"), QStringLiteral("0.1")}, "--speed takes a factor from 0.25 to 20, such as 0.5 or 4, not '0.1'"},
        {{QStringLiteral("--speed=nan")}, "--speed takes a factor from 0.25 to 20, such as 0.5 or 4, not 'nan'"},
        {{QStringLiteral("--speed=inf")}, "--speed takes a factor from 0.25 to 20, such as 0.5 or 4, not 'inf'"},
        {{QStringLiteral("7")}, "STEPS takes a whole number from 1 to 5, not '7'"},
        {{QStringLiteral("3"), QStringLiteral("4")}, "unexpected argument '4'"},
        {{QStringLiteral("3"), QStringLiteral("--bad")}, "unknown option '--bad'"},
        // "--" ends the options; "-" is an argument
        {{QStringLiteral("--"), QStringLiteral("--help")}, "STEPS takes a whole number from 1 to 5, not '--help'"},
        {{QStringLiteral("-")}, "STEPS takes a whole number from 1 to 5, not '-'"},
        {{QStringLiteral("game.rpg")}, "unexpected argument 'game.rpg'", false},
        {{QStringLiteral("-")}, "unexpected argument '-'", false},
        {{QStringLiteral("--"), QStringLiteral("-x")}, "unexpected argument '-x'", false},
        {{QStringLiteral("game.rpg"), QStringLiteral("--help")}, "unexpected argument 'game.rpg'", false},
    };
    for (const auto& c : cases) {
        TestLine line(c.withArgument);
        const auto end = parsed(line, c.arguments);
        const QString said = QStringLiteral("dusk-test: %1\nTry 'dusk-test --help' for more information.\n").arg(QString::fromUtf8(c.why));
        EXPECT_EQ(end, (CommandLine::End{2, {}, said})) << c.arguments.join(QLatin1Char(' ')).toStdString();
        // refusal wraps any reason in the same words as parse, so a tool can refuse its own later
        // checks the way the parser does.
        EXPECT_EQ(line.refusal(QString::fromUtf8(c.why)), said);
    }
}

TEST(CommandLine, ValuesAreReadAsGiven)
{
    TestLine line;
    // --seed is given twice and the later 5 replaces the 4 without a refusal; the bare 2 among the
    // options is read as STEPS.
    ASSERT_EQ(parsed(line, {QStringLiteral("--seed=4"), QStringLiteral("--quiet"), QStringLiteral("2"), QStringLiteral("--seed"),
                            QStringLiteral("5"), QStringLiteral("--speed"), QStringLiteral("0.5")}),
              std::nullopt);
    EXPECT_EQ(line.wholeNumber(QStringLiteral("seed"), 1), 5u); // the last one given
    EXPECT_DOUBLE_EQ(line.number(QStringLiteral("speed"), 1), 0.5);
    EXPECT_TRUE(line.isSet(QStringLiteral("quiet")));
    EXPECT_FALSE(line.isSet(QStringLiteral("answer")));
    EXPECT_EQ(line.value(QStringLiteral("answer")), QString());
    EXPECT_EQ(line.arguments(), QStringList{QStringLiteral("2")});
    // wholeNumberAt returns the argument at that index as a number, or the fallback when there is
    // none: index 1 is absent here, so the result is 9.
    EXPECT_EQ(line.wholeNumberAt(0, 9), 2u);
    EXPECT_EQ(line.wholeNumberAt(1, 9), 9u);

    TestLine none;
    // With nothing given, each getter returns the fallback passed to it: 7, 1.5 and 3.
    ASSERT_EQ(parsed(none, {}), std::nullopt);
    EXPECT_EQ(none.wholeNumber(QStringLiteral("seed"), 7), 7u);
    EXPECT_DOUBLE_EQ(none.number(QStringLiteral("speed"), 1.5), 1.5);
    EXPECT_EQ(none.wholeNumberAt(0, 3), 3u);

    // a repeated argument takes every one from there on, options among them
    CommandLine many("dusk-many", QStringLiteral("Many."));
    many.add({QStringLiteral("quiet"), QStringLiteral("no report")});
    // The trailing true makes FILE repeatable and the empty {} gives it no checker.
    many.addArgument(QStringLiteral("FILE"), QStringLiteral("a file"), QStringLiteral("FILE..."), {}, true);
    ASSERT_EQ(many.parse({QStringLiteral("dusk-many"), QStringLiteral("a"), QStringLiteral("--quiet"), QStringLiteral("b"),
                          QStringLiteral("--"), QStringLiteral("--c")}),
              std::nullopt);
    // --quiet between the files is still read as an option; only after "--" is "--c" taken as a
    // file.
    EXPECT_EQ(many.arguments(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--c")}));
    EXPECT_TRUE(many.isSet(QStringLiteral("quiet")));
}

// helpText is the same text that --help prints.
TEST(CommandLine, HelpListsEveryOptionOneALine)
{
    TestLine line;
    EXPECT_EQ(line.helpText(), kHelp);
    // synopses gives each option's left column in the order it was added, with -h, --help and
    // --version after the tool's own options and the argument left out.
    EXPECT_EQ(line.synopses(), (QStringList{QStringLiteral("--seed NUMBER"), QStringLiteral("--speed FACTOR"),
                                            QStringLiteral("--answer ANSWER"), QStringLiteral("--quiet"),
                                            QStringLiteral("-h, --help"), QStringLiteral("--version")}));
}

} // namespace
} // namespace dusk
