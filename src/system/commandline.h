#pragma once
// The command line of the game and of every tool beside it (the random players, the benchmarks, the
// save replayer, the balance tool), held by Qt's parser and said in one set of words. It is read
// from left to right: the first mistake is refused there, with the reason after the program's name,
// the hint to --help on the next line and status 2; --help (and --version, where a program has one)
// answers where it stands, so that "--help --bad" helps and "--bad --help" refuses. A value is
// checked where it stands too. "--" ends the options: what follows is arguments.
//
//   CommandLine line("dusk-randomplay", "Plays the game at random.");
//   line.add({"seed", "the seed everything follows from", "NUMBER"}, CommandLine::wholeNumber(0, kAnySeed));
//   line.read(argc, argv);
//   const quint64 seed = line.wholeNumber("seed", 1);
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace dusk {

// every seed the generators take
constexpr quint64 kAnySeed = std::numeric_limits<quint64>::max();

class CommandLine {
public:
    // A value's check: the reason the value is refused, or nothing when it is taken. said names what
    // the value was given to, as the refusal names it: "--seed", or "STEPS" for an argument.
    using Check = std::function<QString(const QString& said, const QString& value)>;
    // a whole number from lo to hi: "--seed takes a whole number from 0 to 9, not 'abc'"
    static Check wholeNumber(quint64 lo, quint64 hi);
    // a number, a fraction allowed, from lo to hi: "--seconds takes a number from 0 to 10, not
    // 'nan'"; what names it ("a factor") and examples follow the range ("such as 1.5 or 2")
    static Check number(double lo, double hi, const QString& what = QStringLiteral("a number"),
                        const QString& examples = {});

    CommandLine(const char* program, const QString& description);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // An option: its names (a one-letter name is given with one dash), its description for --help,
    // and the name of its value (a word in capitals: "needs a FILE" when it is missing) when it
    // takes one. --help lists the options in the order they are added, then -h, --help and
    // --version.
    void add(const QCommandLineOption& option, Check check = {});
    // --version, which prints text and ends
    void addVersion(const QString& text);
    // An argument: its name in --help, syntax in the usage line ("[STEPS]", "FILE..."). A repeated
    // one takes every argument from there on; more arguments than the program takes are refused.
    void addArgument(const QString& name, const QString& description, const QString& syntax, Check check = {},
                     bool repeated = false);

    // How reading a command line ends the program, when it does: its status and what it says on
    // standard output and standard error.
    struct End {
        int status = 0;
        QString out, err;
        bool operator==(const End&) const = default;
    };
    // Reads arguments (the first is the program) and says nothing: how the program ends after
    // --help, --version or a mistake, or nothing when it goes on with the values read.
    std::optional<End> parse(const QStringList& arguments);
    // Reads the program's own command line; ends the program as parse says.
    void read(int argc, char** argv);

    // Refuses the command line after it was read (a value that does not fit another, a needed
    // option missing), in the same words as a mistake, and ends the program with status 2.
    [[noreturn]] void refuse(const QString& why) const;
    // the two lines of such a refusal
    QString refusal(const QString& why) const;

    QString helpText() const;
    // every option as --help names it, in order: "--scale FACTOR", "-h, --help"
    QStringList synopses() const;

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name) const { return parser_.value(name); }
    QStringList arguments() const { return parser_.positionalArguments(); }
    // the value of an option checked as a whole number or a number, fallback when it is not given
    quint64 wholeNumber(const QString& name, quint64 fallback) const;
    double number(const QString& name, double fallback) const;
    // the same for an argument, by its place
    quint64 wholeNumberAt(qsizetype at, quint64 fallback) const;

private:
    struct Option {
        QCommandLineOption option;
        Check check;
    };
    struct Argument {
        QString name, description, syntax;
        Check check;
        bool repeated = false;
    };
    const Option* find(const QString& given) const;
    std::vector<const Option*> listed() const;
    static QString synopsis(const QCommandLineOption& option);

    QByteArray program_;
    QString description_;
    QString version_;
    std::vector<Option> options_;
    Option help_;
    std::optional<Option> versionOption_;
    std::vector<Argument> arguments_;
    QCommandLineParser parser_;
};

} // namespace dusk
