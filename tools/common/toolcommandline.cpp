/*
 * Reads a tool's command line through Qt's parser and turns its options and positional arguments
 * into numbers checked against a range. The caller adds options through parser(), then calls
 * read(), and only then asks for values. Each getter returns a value inside its range, or the
 * fallback when nothing was given. Anything else goes to refuse(), which ends the program with
 * status 2.
 */
#include "toolcommandline.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dusk {

ToolCommandLine::ToolCommandLine(const char* program, const QString& description) : program_(program)
{
    parser_.setApplicationDescription(description);
    // Qt's own help option would also offer --help-all, Qt's options, which the tools do not take
    parser_.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help and end")});
}

void ToolCommandLine::read(int argc, char** argv, qsizetype mostPositional)
{
    QStringList arguments;
    // argv[0] is kept because the parser takes the first element as the program's name.
    for (int k = 0; k < argc; ++k) arguments << QString::fromLocal8Bit(argv[k]);
    if (!parser_.parse(arguments)) refuse(parser_.errorText());
    if (parser_.isSet(QStringLiteral("help"))) {
        // the usage line names the program as it is known, wherever it was started from
        QString help = parser_.helpText();
        const qsizetype usageEnd = help.indexOf(QLatin1Char('\n'));
        const qsizetype options = help.indexOf(QLatin1String(" [options]"));
        // With "Usage: ./out/dusk-travelbench [options]", the text from index 7 (just after
        // "Usage: ") up to " [options]" becomes program_. The check against usageEnd limits this
        // to the first line.
        if (help.startsWith(QLatin1String("Usage: ")) && options > 0 && options < usageEnd)
            help.replace(7, options - 7, QString::fromLatin1(program_));
        std::fputs(help.toLocal8Bit().constData(), stdout);
        std::exit(0);
    }
    const QStringList extra = parser_.positionalArguments();
    // Only the first surplus argument is named, at index mostPositional.
    if (extra.size() > mostPositional) refuse(QStringLiteral("unexpected argument '%1'").arg(extra.at(mostPositional)));
}

void ToolCommandLine::refuse(const QString& why) const
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program_.constData(),
                 why.toLocal8Bit().constData(), program_.constData());
    std::exit(2);
}

quint64 ToolCommandLine::checkedWhole(const QString& text, const QString& said, quint64 lo, quint64 hi) const
{
    bool ok = false;
    const quint64 v = text.toULongLong(&ok);
    if (!ok || v < lo || v > hi)
        refuse(QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'").arg(said).arg(lo).arg(hi).arg(text));
    return v;
}

quint64 ToolCommandLine::wholeNumber(const QString& name, quint64 lo, quint64 hi, quint64 fallback) const
{
    // An option is named with "--" in a refusal; wholeNumberAt uses the name it is given.
    return parser_.isSet(name) ? checkedWhole(parser_.value(name), QStringLiteral("--") + name, lo, hi) : fallback;
}

quint64 ToolCommandLine::wholeNumberAt(qsizetype at, const QString& name, quint64 lo, quint64 hi, quint64 fallback) const
{
    const QStringList given = parser_.positionalArguments();
    return at < given.size() ? checkedWhole(given.at(at), name, lo, hi) : fallback;
}

double ToolCommandLine::number(const QString& name, double lo, double hi, double fallback) const
{
    if (!parser_.isSet(name)) return fallback;
    bool ok = false;
    const double v = parser_.value(name).toDouble(&ok);
    // isfinite must come first: "nan" parses, and NaN fails both comparisons, so it would
    // otherwise pass the range check.
    if (!ok || !std::isfinite(v) || v < lo || v > hi)
        refuse(QStringLiteral("--%1 takes a number from %2 to %3, not '%4'").arg(name).arg(lo).arg(hi).arg(parser_.value(name)));
    return v;
}

} // namespace dusk
