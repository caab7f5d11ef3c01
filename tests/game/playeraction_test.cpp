// A player's action is written as one line of a script and read back to the same action: what the
// recorder writes, the script mode plays. Texts that a line cannot hold as they are (a pasted line
// break, blanks at the ends) take the escaped form.
#include "game/playeraction.h"
#include <gtest/gtest.h>

namespace dusk {
namespace {

// The command and the rest of a line, split as the script mode splits it: at the first blank.
std::optional<PlayerAction> readBack(const QString& line, QString* error = nullptr)
{
    // Splits at the first blank only. "tick" has no blank, so the whole line is the command and
    // the rest is empty. "input #hash  and  blanks" gives the command "input" and the rest "#hash
    // and  blanks", with its doubled inner blanks kept as they are.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    return parseAction(line.left(space < 0 ? line.size() : space), space < 0 ? QString() : line.mid(space + 1), error);
}

// Each case holds both ways: the action must write exactly this line, and the line, split as the
// script mode splits it, must parse back to an equal action. Only texts that a plain line would
// lose take the -escaped form and its quotes: line breaks, blanks at either end, a tab, and
// characters such as 0x1b or U+2028. "#", "&", double quotes and accented letters pass as they
// stand.
TEST(PlayerAction, EveryActionReadsBackFromItsLine)
{
    const struct {
        PlayerAction action;
        const char* line;
    } cases[] = {
        {PlayerAction::click("Area1", "Image1"), "click Area1.Image1"},
        {PlayerAction::clickAt("cselect", QPoint(12, 340)), "clickat cselect 12 340"},
        {PlayerAction::key("Cview", "Alt+E"), "key Cview Alt+E"},
        {PlayerAction::key("Encounter", "Shift+Tab"), "key Encounter Shift+Tab"},
        {PlayerAction::close("Shop"), "close Shop"},
        {PlayerAction::unhide("Encounter", "Command1"), "unhide Encounter.Command1"},
        {PlayerAction::tick(), "tick"},
        {PlayerAction::tick(35), "tick 35"},
        {PlayerAction::answer("no"), "answer no"},
        {PlayerAction::input("Tom & Jerry"), "input Tom & Jerry"},
        {PlayerAction::input("\"quoted\""), "input \"quoted\""},
        {PlayerAction::input("#hash  and  blanks"), "input #hash  and  blanks"},
        {PlayerAction::input("Ünïcödé"), "input Ünïcödé"},
        {PlayerAction::input("Bob\nSmith"), "input-escaped \"Bob\\nSmith\""},
        {PlayerAction::input("Bob\r\n"), "input-escaped \"Bob\\r\\n\""},
        {PlayerAction::input("  blanks  "), "input-escaped \"  blanks  \""},
        {PlayerAction::input("tab\there \"and\" back\\slash"), "input-escaped \"tab\\there \\\"and\\\" back\\\\slash\""},
        {PlayerAction::input(QString(QChar(0x1b)) + QChar(0x2028)), "input-escaped \"\\x1b\\u2028\""},
        {PlayerAction::inputCancel(), "input-cancel"},
        {PlayerAction::file("saves/one.rpg"), "file saves/one.rpg"},
        {PlayerAction::file("two\nlines.rpg"), "file-escaped \"two\\nlines.rpg\""},
        {PlayerAction::fileCancel(), "file-cancel"},
        {PlayerAction::cancelDialogs(), "cancel-dialogs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action.line(), QString::fromUtf8(c.line));
        QString error;
        const auto back = readBack(c.action.line(), &error);
        ASSERT_TRUE(back.has_value()) << c.line << ": " << error.toStdString();
        EXPECT_EQ(*back, c.action) << c.line;
        // Answer-ness is judged by the order of the kinds: every kind from Answer onward counts as
        // an answer. Moving a kind in the enum therefore changes what isAnswer reports.
        EXPECT_EQ(back->isAnswer(), c.action.kind >= PlayerAction::Kind::Answer) << c.line;
    }
}

// A malformed line must give no action, and the reason must match the case word for word.
// Rewording a message in the parser means rewording its case here.
TEST(PlayerAction, LinesWrittenWronglyAreRefusedWithTheReason)
{
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"click Area1", "click needs FORM.CONTROL"},
        {"click .Image1", "click needs FORM.CONTROL"},
        {"click Area1.", "click needs FORM.CONTROL"},
        {"unhide", "unhide needs FORM.CONTROL"},
        {"clickat cselect 10", "clickat needs FORM X Y"},
        {"clickat cselect ten 10", "clickat needs X and Y in whole pixels"},
        {"key cselect", "key needs FORM and the keys, such as Alt+N or Tab"},
        {"key cselect Alt+", "Alt+ is not a key"},
        {"key cselect Tab,Tab", "Tab,Tab is not a key"},
        {"close", "close needs a screen"},
        {"tick -1", "tick takes a count"},
        {"tick 1 2", "tick takes a count"},
        {"answer maybe", "answer needs yes, no or ok"},
        {"input-cancel now", "input-cancel takes nothing more"},
        {"cancel-dialogs all", "cancel-dialogs takes nothing more"},
        {"file", "file needs a path"},
        {"file-escaped \"\"", "file needs a path"},
        {"input-escaped Bob", "Bob does not begin with a double quote"},
        {"input-escaped \"Bob", "\"Bob has no closing quote"},
        {"input-escaped \"Bob\" more", "\"Bob\" more goes on after its closing quote"},
        {"input-escaped \"\\q\"", "\"\\q\" holds an unknown escape \\q (\\r, \\n, \\t, \\\", \\\\, \\xHH and \\uHHHH are known)"},
        {"input-escaped \"\\x4\"", "\"\\x4\" holds \\x without 2 hexadecimal digits"},
        // only hexadecimal digits, never what a number reader would also take
        {"input-escaped \"\\x 4\"", "\"\\x 4\" holds \\x without 2 hexadecimal digits"},
        {"input-escaped \"\\x+4\"", "\"\\x+4\" holds \\x without 2 hexadecimal digits"},
        {"input-escaped \"\\u0x41\"", "\"\\u0x41\" holds \\u without 4 hexadecimal digits"},
        {"input-escaped \"\\u+041\"", "\"\\u+041\" holds \\u without 4 hexadecimal digits"},
        {"input-escaped \"\\u 041\"", "\"\\u 041\" holds \\u without 4 hexadecimal digits"},
        // half of a character, which no name box gives
        {"input-escaped \"\\uD800lone\"", "\"\\uD800lone\" holds half of a character (a lone surrogate)"},
        {"input-escaped \"\\uDC00\"", "\"\\uDC00\" holds half of a character (a lone surrogate)"},
        {"input-escaped \"\\uD83D\"", "\"\\uD83D\" holds half of a character (a lone surrogate)"},
        {"input-escaped \"\\uD83D\\u0041\"", "\"\\uD83D\\u0041\" holds half of a character (a lone surrogate)"},
    };
    for (const auto& c : cases) {
        QString error;
        // No value with an error set means the command was known but written wrongly. The next
        // test covers the other way of getting no value.
        EXPECT_FALSE(readBack(QString::fromUtf8(c.line), &error).has_value()) << c.line;
        EXPECT_EQ(error, QString::fromUtf8(c.reason)) << c.line;
    }
}

// The script mode has commands that are not player actions. For these, parsing must give no value
// and leave the error empty, so a caller can tell a line that is no action from a broken action.
// The error starts as "unset", so it proves the parser clears it instead of leaving it alone.
TEST(PlayerAction, OtherCommandsAreNoActions)
{
    for (const char* line : {"get php", "show Cview", "echo click Area1.Image1", "seed 4", "sounds"}) {
        QString error = QStringLiteral("unset");
        EXPECT_FALSE(readBack(QString::fromLatin1(line), &error).has_value()) << line;
        EXPECT_TRUE(error.isEmpty()) << line;
    }
}

// Builds all 770 UTF-16 units from 0 up to 0x2FF, which covers every control character and quote
// mark, and adds U+2028 and U+2029. The escaped form must hold no raw CR or LF, so it stays on one
// script line, and unescaping must give back the exact string.
TEST(PlayerAction, EscapedTextsReadBackExactly)
{
    QString every;
    for (char16_t c = 0; c < 0x300; ++c) every += QChar(c);
    every += QChar(0x2028);
    every += QChar(0x2029);
    const QString escaped = escapedText(every);
    EXPECT_FALSE(escaped.contains(QLatin1Char('\n')));
    EXPECT_FALSE(escaped.contains(QLatin1Char('\r')));
    // Here no error slot is passed, so these calls check only the text that comes back.
    EXPECT_EQ(unescapedText(escaped, nullptr), every);
    // a whole character beyond the first plane, written as its two halves, or as it is
    EXPECT_EQ(unescapedText(QStringLiteral("\"\\uD83D\\uDE00 \\u00e9\""), nullptr), QStringLiteral("\U0001F600 \u00e9"));
    EXPECT_EQ(unescapedText(QStringLiteral("\"\U0001F600\""), nullptr), QStringLiteral("\U0001F600"));
}

} // namespace
} // namespace dusk
