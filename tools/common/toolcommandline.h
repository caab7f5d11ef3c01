#pragma once
// The command line of the game's tools (both random players, the benchmarks, the save replayer, the
// balance tool), read by Qt's parser. A mistake is refused as the game refuses one: the reason on
// standard error after the program's name, the hint to --help on the next line, and status 2.
//
//   ToolCommandLine line("dusk-randomplay", "Plays the game at random.");
//   line.parser().addOption({"seed", "the generator's seed", "N"});
//   line.read(argc, argv);
//   const quint64 seed = line.wholeNumber("seed", 0, kAnySeed, 1);
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <limits>

namespace dusk {

// every seed the generators take
constexpr quint64 kAnySeed = std::numeric_limits<quint64>::max();

class ToolCommandLine {
public:
    ToolCommandLine(const char* program, const QString& description);

    // the options are added here before read()
    QCommandLineParser& parser() { return parser_; }

    // Reads the command line. Ends the program with 0 after --help (the help on standard output)
    // and with 2 after a mistake: an unknown option, one without its value, or more positional
    // arguments than mostPositional.
    void read(int argc, char** argv, qsizetype mostPositional = 0);

    [[noreturn]] void refuse(const QString& why) const;

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name) const { return parser_.value(name); }
    QStringList positional() const { return parser_.positionalArguments(); }

    // The option's value as a whole number from lo to hi, fallback when the option is not given;
    // anything else ("abc", "-1", "2.5", a number out of the range) is refused.
    quint64 wholeNumber(const QString& name, quint64 lo, quint64 hi, quint64 fallback) const;
    // the same for a positional argument (at: its place), named in the refusal as name
    quint64 wholeNumberAt(qsizetype at, const QString& name, quint64 lo, quint64 hi, quint64 fallback) const;
    // The option's value as a number (a fraction allowed) from lo to hi; fallback when not given.
    double number(const QString& name, double lo, double hi, double fallback) const;

private:
    quint64 checkedWhole(const QString& text, const QString& said, quint64 lo, quint64 hi) const;

    QByteArray program_;
    QCommandLineParser parser_;
};

} // namespace dusk
