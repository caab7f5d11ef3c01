/*
 * Reads a command line in two passes: parse walks the arguments left to right with its own rules
 * and wording, running each option's or argument's Check where it stands, and only when that walk
 * finds nothing wrong does Qt's parser read the same list and keep the values. Options, -h/--help
 * and --version are looked up through listed(), whose order is also the order of --help and
 * synopses(). The accessors at the end read the parser's values, so they mean something only after
 * parse or read has returned with the program going on.
 */
#include "commandline.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dusk {

CommandLine::Check CommandLine::wholeNumber(quint64 lo, quint64 hi)
{
    return [lo, hi](const QString& said, const QString& value) {
        bool ok = false;
        const quint64 v = value.toULongLong(&ok);
        // Example with lo 0 and hi 9: "7" is taken; "12" converts but fails the range and is
        // refused as "not '12'".
        if (ok && v >= lo && v <= hi) return QString();
        return QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'")
            .arg(said, QString::number(lo), QString::number(hi), value);
    };
}

CommandLine::Check CommandLine::number(double lo, double hi, const QString& what, const QString& examples)
{
    return [lo, hi, what, examples](const QString& said, const QString& value) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        // isfinite refuses "inf" even when hi is infinite, where the range test alone would let it
        // pass.
        if (ok && std::isfinite(v) && v >= lo && v <= hi) return QString();
        const QString such = examples.isEmpty() ? QString() : QStringLiteral(", such as ") + examples;
        return QStringLiteral("%1 takes %2 from %3 to %4%5, not '%6'")
            .arg(said, what, QString::number(lo), QString::number(hi), such, value);
    };
}

CommandLine::CommandLine(const char* program, const QString& description)
    : program_(program), description_(description),
      help_{QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help and end")), {}}
{
    // the parser keeps the values; it is never asked for Qt's own --help-all and Qt options
    parser_.addOption(help_.option);
}

void CommandLine::add(const QCommandLineOption& option, Check check)
{
    options_.push_back({option, std::move(check)});
    parser_.addOption(option);
}

void CommandLine::addVersion(const QString& text)
{
    version_ = text;
    versionOption_ = Option{QCommandLineOption(QStringLiteral("version"), QStringLiteral("show the version and end")), {}};
    parser_.addOption(versionOption_->option);
}

void CommandLine::addArgument(const QString& name, const QString& description, const QString& syntax, Check check,
                              bool repeated)
{
    arguments_.push_back({name, description, syntax, std::move(check), repeated});
    parser_.addPositionalArgument(name, description, syntax);
}

// Pointers into options_ are built anew at each call, so adding an option later cannot leave an
// old list dangling in find or parse.
std::vector<const CommandLine::Option*> CommandLine::listed() const
{
    std::vector<const Option*> all;
    for (const Option& o : options_) all.push_back(&o);
    all.push_back(&help_);
    if (versionOption_) all.push_back(&*versionOption_);
    return all;
}

// "--name" finds an option by a long name, "-x" by a one-letter one; nothing else is an option.
const CommandLine::Option* CommandLine::find(const QString& given) const
{
    const bool isLong = given.startsWith(QLatin1String("--"));
    // A short option is exactly a dash and one letter: "-help" finds nothing.
    if (!isLong && given.size() != 2) return nullptr;
    const QString name = given.mid(isLong ? 2 : 1);
    for (const Option* o : listed()) {
        const QStringList names = o->option.names();
        // The name's length must match the dash form, so "--h" does not find -h and "-x" never
        // finds a long name.
        if (std::any_of(names.begin(), names.end(), [&](const QString& n) { return n == name && (n.size() > 1) == isLong; }))
            return o;
    }
    return nullptr;
}

std::optional<CommandLine::End> CommandLine::parse(const QStringList& arguments)
{
    // A mistake writes nothing to standard output, only the refusal to standard error, with status
    // 2.
    const auto mistake = [this](const QString& why) { return End{2, {}, refusal(why)}; };
    qsizetype taken = 0; // arguments so far
    bool optionsOver = false;
    // The walk starts at 1: the first argument is the program.
    for (qsizetype k = 1; k < arguments.size(); ++k) {
        const QString& given = arguments[k];
        if (!optionsOver && given == QLatin1String("--")) {
            optionsOver = true;
            continue;
        }
        if (optionsOver || !given.startsWith(QLatin1Char('-')) || given == QLatin1String("-")) {
            // Once every declared argument is used, a repeated last one takes the rest. With STEPS
            // then a repeated FILE..., the third argument has taken 2, clamped by min to index 1,
            // and is checked as FILE. With no declared arguments, the refusal comes first, so the
            // vector is never indexed empty.
            const bool last = !arguments_.empty() && arguments_.back().repeated;
            if (taken >= qsizetype(arguments_.size()) && !last)
                return mistake(QStringLiteral("unexpected argument '%1'").arg(given));
            const Argument& a = arguments_[size_t(std::min(taken, qsizetype(arguments_.size()) - 1))];
            if (a.check)
                if (const QString why = a.check(a.name, given); !why.isEmpty()) return mistake(why);
            ++taken;
            continue;
        }
        // Only a long option can carry "=VALUE"; "-s=3" is looked up whole and is unknown.
        const qsizetype equals = given.startsWith(QLatin1String("--")) ? given.indexOf(QLatin1Char('=')) : -1;
        const QString name = equals < 0 ? given : given.left(equals); // --name of --name=VALUE
        const Option* o = find(name);
        if (!o) return mistake(QStringLiteral("unknown option '%1'").arg(name));
        const QString valueName = o->option.valueName();
        if (valueName.isEmpty()) {
            if (equals >= 0) return mistake(QStringLiteral("option '%1' takes no value").arg(name));
            // --help and --version end the walk at once, so a mistake further right is never read.
            if (o == &help_) return End{0, helpText(), {}};
            if (versionOption_ && o == &*versionOption_) return End{0, version_ + QLatin1Char('\n'), {}};
            continue;
        }
        // Without "=", the next argument is the value even if it starts with a dash. "--seed=" and
        // an option at the very end both give an empty value.
        const QString value = equals >= 0 ? given.mid(equals + 1) : k + 1 < arguments.size() ? arguments[++k] : QString();
        if (value.isEmpty()) {
            // The article follows the value's name: "FILE" gives "needs a FILE", "ENTRIES" "needs
            // an ENTRIES".
            const bool vowel = QStringLiteral("AEIOU").contains(valueName.front().toUpper());
            return mistake(QStringLiteral("option '%1' needs %2 %3").arg(name, vowel ? "an" : "a", valueName));
        }
        if (o->check)
            if (const QString why = o->check(name, value); !why.isEmpty()) return mistake(why);
    }
    // Qt's parser keeps the values; it meets nothing here that the reading above let pass
    if (!parser_.parse(arguments)) return mistake(parser_.errorText());
    return std::nullopt;
}

void CommandLine::read(int argc, char** argv)
{
    QStringList arguments;
    for (int k = 0; k < argc; ++k) arguments << QString::fromLocal8Bit(argv[k]);
    const auto end = parse(arguments);
    if (!end) return;
    std::fputs(end->out.toLocal8Bit().constData(), stdout);
    std::fputs(end->err.toLocal8Bit().constData(), stderr);
    // Help and version end with status 0, after their text on standard output.
    std::exit(end->status);
}

QString CommandLine::refusal(const QString& why) const
{
    const QString program = QString::fromLocal8Bit(program_);
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, why);
}

void CommandLine::refuse(const QString& why) const
{
    std::fputs(refusal(why).toLocal8Bit().constData(), stderr);
    std::exit(2);
}

QString CommandLine::synopsis(const QCommandLineOption& option)
{
    QStringList names;
    // Each name gets its dashes by length, giving "-h, --help", then the value's name after a
    // blank.
    for (const QString& n : option.names()) names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString said = names.join(QLatin1String(", "));
    if (!option.valueName().isEmpty()) said += QLatin1Char(' ') + option.valueName();
    return said;
}

QStringList CommandLine::synopses() const
{
    QStringList all;
    for (const Option* o : listed()) all << synopsis(o->option);
    return all;
}

// The usage, the description, then every option and argument one a line, their descriptions in a
// column two blanks past the longest.
QString CommandLine::helpText() const
{
    QList<std::pair<QString, QString>> rows;
    for (const Option* o : listed()) rows.append({synopsis(o->option), o->option.description()});
    for (const Argument& a : arguments_) rows.append({a.name, a.description});
    qsizetype width = 0;
    // Example: if the longest left column is "--seed NUMBER" (13 characters), every description
    // starts 2 + 15 = 17 characters into its line.
    for (const auto& row : rows) width = std::max(width, row.first.size());
    QString usage = QStringLiteral("Usage: %1 [OPTION]...").arg(QString::fromLocal8Bit(program_));
    for (const Argument& a : arguments_) usage += QLatin1Char(' ') + a.syntax;
    QString text = usage + QLatin1Char('\n') + description_ + QStringLiteral("\n\n");
    for (const auto& [left, right] : rows) text += QStringLiteral("  ") + left.leftJustified(width + 2) + right + QLatin1Char('\n');
    return text;
}

quint64 CommandLine::wholeNumber(const QString& name, quint64 fallback) const
{
    // The value passed its Check in parse, so it is not checked again here.
    return parser_.isSet(name) ? parser_.value(name).toULongLong() : fallback;
}

double CommandLine::number(const QString& name, double fallback) const
{
    return parser_.isSet(name) ? parser_.value(name).toDouble() : fallback;
}

quint64 CommandLine::wholeNumberAt(qsizetype at, quint64 fallback) const
{
    const QStringList given = parser_.positionalArguments();
    // The index counts positional arguments only, from 0, after "--" as before it.
    return at < given.size() ? given.at(at).toULongLong() : fallback;
}

} // namespace dusk
