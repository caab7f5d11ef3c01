// The manual page (docs/duskwander.6.in) is the reference of the command line and of the script
// mode: its OPTIONS are the options the game takes, in the order --help lists them, and its SCRIPT
// MODE lists every form of a line that the script mode plays, and no other. The lists on the game's
// side are the ones it reads by, so a command or option added without its entry fails here.
#include "app/gamecommandline.h"
#include "app/scriptsession.h"
#include <QFile>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// A line of the page's source as the page shows it: a macro's arguments joined, with blanks (.B,
// .I, .SH) or without them for the alternating fonts (.BI, .BR, .IR...); the font escapes gone, \- a dash, \e a backslash, \(dq a double quote, \& nothing.
QString shown(const QString& line)
{
    QString text = line;
    if (line.startsWith(QLatin1Char('.'))) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString macro = line.mid(1, space < 0 ? -1 : space - 1);
        QStringList arguments;
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        for (qsizetype k = 0; k < rest.size();) {
            if (rest[k] == QLatin1Char(' ')) {
                ++k;
                continue;
            }
            QString argument;
            if (rest[k] == QLatin1Char('"')) {
                for (++k; k < rest.size(); ++k) {
                    if (rest[k] != QLatin1Char('"')) argument += rest[k];
                    else if (k + 1 < rest.size() && rest[k + 1] == QLatin1Char('"')) argument += rest[++k];
                    else break;
                }
                ++k;
            } else {
                while (k < rest.size() && rest[k] != QLatin1Char(' ')) argument += rest[k++];
            }
            arguments << argument;
        }
        static const QStringList alternating = {QStringLiteral("BI"), QStringLiteral("BR"), QStringLiteral("IB"),
                                                QStringLiteral("IR"), QStringLiteral("RB"), QStringLiteral("RI")};
        text = arguments.join(alternating.contains(macro) ? QString() : QStringLiteral(" "));
    }
    QString out;
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k] != QLatin1Char('\\') || k + 1 == text.size()) {
            out += text[k];
            continue;
        }
        const QChar e = text[++k];
        if (e == QLatin1Char('-')) out += QLatin1Char('-');
        else if (e == QLatin1Char('e')) out += QLatin1Char('\\');
        else if (e == QLatin1Char('f')) ++k; // \fB, \fI, \fR, \fP
        else if (e == QLatin1Char('&')) continue;
        else if (text.mid(k, 3) == QLatin1String("(dq")) {
            out += QLatin1Char('"');
            k += 2;
        } else {
            out += QLatin1Char('\\');
            out += e;
        }
    }
    return out;
}

// The tags of a section of the manual page (the line after each .TP), as the page shows them.
QStringList tags(const QString& section)
{
    QFile page(QStringLiteral(DUSK_MANPAGE));
    if (!page.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << DUSK_MANPAGE;
        return {};
    }
    const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
    QStringList found;
    bool inside = false;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (lines[k].startsWith(QLatin1String(".SH "))) inside = shown(lines[k]) == section;
        else if (inside && lines[k] == QLatin1String(".TP") && k + 1 < lines.size()) found << shown(lines[k + 1]);
    }
    EXPECT_FALSE(found.isEmpty()) << "the manual page has no section " << section.toStdString() << " with entries";
    return found;
}

TEST(ManualPage, ReadsTheTagsAsThePageShowsThem)
{
    EXPECT_EQ(shown(QStringLiteral(R"(.BI \-\-scale " FACTOR")")), QStringLiteral("--scale FACTOR"));
    EXPECT_EQ(shown(QStringLiteral(R"(.BR \-h ", " \-\-help)")), QStringLiteral("-h, --help"));
    EXPECT_EQ(shown(QStringLiteral(R"(.BI draw " R " "" "[" R " ...]")")), QStringLiteral("draw R [R ...]"));
    EXPECT_EQ(shown(QStringLiteral(R"(.BI input\-escaped " \(dqTEXT\(dq")")), QStringLiteral("input-escaped \"TEXT\""));
    EXPECT_EQ(shown(QStringLiteral(R"(.BI set " NAME VALUE\fR, " "\fBget \fINAME\fR ...")")), QStringLiteral("set NAME VALUE, get NAME ..."));
    EXPECT_EQ(shown(QStringLiteral(R"(.B "wave \esound\elook.wav" and)")), QStringLiteral("wave \\sound\\look.wav and"));
    EXPECT_EQ(shown(QStringLiteral(R"(.BR "say ""it""" \&.)")), QStringLiteral("say \"it\"."));
    EXPECT_EQ(shown(QStringLiteral(".SH SCRIPT MODE")), QStringLiteral("SCRIPT MODE"));
}

TEST(ManualPage, ListsEveryOptionOfTheGameInTheOrderOfHelp)
{
    const GameCommandLine line;
    // one a line, so that a difference reads as the page and --help write it
    EXPECT_EQ(tags(QStringLiteral("OPTIONS")).join(QLatin1Char('\n')).toStdString(), line.synopses().join(QLatin1Char('\n')).toStdString());
}

TEST(ManualPage, ListsEveryFormOfAScriptLineAndNoOther)
{
    QStringList listed;
    for (const QString& tag : tags(QStringLiteral("SCRIPT MODE"))) listed << tag.split(QStringLiteral(", "));
    const QStringList taken = ScriptSession::forms();
    for (const QString& form : taken)
        EXPECT_TRUE(listed.contains(form)) << "the script mode takes \"" << form.toStdString()
                                           << "\", which the manual page's SCRIPT MODE does not list";
    for (const QString& form : listed)
        EXPECT_TRUE(taken.contains(form)) << "the manual page lists \"" << form.toStdString()
                                          << "\", which the script mode does not take";
    EXPECT_EQ(listed.size(), taken.size()) << "a form listed twice";
}

// The forms name the commands the script mode runs: each is read as its command, never as an
// unknown one, and a command outside them is unknown.
TEST(ManualPage, TheFormsAreTheCommandsTheScriptModeRuns)
{
    for (const QString& form : ScriptSession::forms()) {
        const QString command = form.section(QLatin1Char(' '), 0, 0);
        const QString why = ScriptSession::misread(ScriptLine{1, command, {}, {}});
        EXPECT_FALSE(why.startsWith(QLatin1String("unknown command"))) << form.toStdString() << ": " << why.toStdString();
    }
    EXPECT_EQ(ScriptSession::misread(ScriptLine{1, QStringLiteral("frobnicate"), {}, {}}), QStringLiteral("unknown command frobnicate"));
}

} // namespace
} // namespace dusk
