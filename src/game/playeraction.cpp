/*
 * Turns script lines into player actions and back, and carries those actions out on a Game's open
 * screens. A line's command is looked up in the kActionForms table, whose reader checks the words
 * and builds the PlayerAction; line() writes it back, escaping texts that plain() rejects, so that
 * parseAction reads the same action again. PlayerActions::take first asks refusal(), which finds
 * the screen and control through the game's screen registry and checks modality, visibility and
 * cover, and only then acts. After each action or tick a headless game is settled, and the number
 * of event rounds that took is kept for lastSettleRounds().
 */
#include "playeraction.h"
#include "game.h"
#include "../widgets/clicklabel.h"
#include "../widgets/gametimer.h"
#include "../widgets/picturebox.h"
#include "../widgets/playerinput.h"
#include "../widgets/settle.h"
#include <algorithm>
#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>

namespace dusk {

namespace {

// Suffix that turns input into input-escaped and file into file-escaped.
const QLatin1String kEscaped("-escaped");

// Whether a text can stand as the rest of a line just as it is.
bool plain(const QString& text)
{
    // An empty text counts as plain, so it is written as the command and a blank with nothing
    // after. Blanks at either end would be lost or misread once the line is split at blanks, and
    // control characters or line and paragraph separators would break the line, so all of these
    // send the text to the escaped form.
    if (text.isEmpty()) return true;
    if (text.front().isSpace() || text.back().isSpace()) return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// input TEXT, input-escaped "TEXT" or input-cancel (and the same for file).
QString answerLine(const QString& command, const QString& text, bool cancel)
{
    // A cancelled dialog writes no text at all. Otherwise a text such as a b gives "input a b",
    // while a text with a leading blank or a line break gives input-escaped and the quoted form.
    if (cancel) return command + QStringLiteral("-cancel");
    if (plain(text)) return command + QLatin1Char(' ') + text;
    return command + kEscaped + QLatin1Char(' ') + escapedText(text);
}

// Parses a whole number into out; out is 0 when the text is no number, and the result says which.
bool whole(const QString& text, int& out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok;
}

// FORM.CONTROL split at its first dot.
bool formAndControl(const QString& target, QString& form, QString& control)
{
    // Splits at the first dot, so "Shop.buy.one" gives the form Shop and the control buy.one. A
    // dot at the start or at the end is refused, and so is a text with no dot (indexOf gives -1).
    const qsizetype dot = target.indexOf(QLatin1Char('.'));
    if (dot <= 0 || dot + 1 == target.size()) return false;
    form = target.left(dot);
    control = target.mid(dot + 1);
    return true;
}

// The text a key types, as a keyboard gives it: a letter or a digit in lower case unless Shift is
// held, a blank for Space, nothing for the others.
QString typed(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Qt's key codes from Key_Exclam to Key_AsciiTilde are the printable ASCII characters, with
    // letters as their upper case, so Key_N gives "n" and Shift+N gives "N". Digits and
    // punctuation stay as they are under Shift because toUpper leaves them unchanged, and other
    // modifiers do not change the text.
    if (key == Qt::Key_Space) return QStringLiteral(" ");
    if (key >= Qt::Key_Exclam && key <= Qt::Key_AsciiTilde) {
        const QChar c(key);
        return modifiers & Qt::ShiftModifier ? QString(c.toUpper()) : QString(c.toLower());
    }
    return {};
}

} // namespace

QString escapedText(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('\r')) out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t')) out += QStringLiteral("\\t");
        else if (c == QLatin1Char('"')) out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            out += c.unicode() < 0x100 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                       : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else out += c;
    }
    return out + QLatin1Char('"');
}

// Walks the text after the opening quote one unit at a time, and succeeds only when the first
// unescaped double quote is its last character. The error pointer may be null, and then a failure
// only returns nothing.
std::optional<QString> unescapedText(const QString& quoted, QString* error)
{
    const auto failed = [error](const QString& why) -> std::optional<QString> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!quoted.startsWith(QLatin1Char('"'))) return failed(QStringLiteral("%1 does not begin with a double quote").arg(quoted));
    QString text;
    QChar pairOpen; // a high surrogate just written, waiting for its low one
    for (qsizetype k = 1; k < quoted.size(); ++k) {
        const QChar c = quoted[k];
        const bool escapedCode = c == QLatin1Char('\\') && k + 1 < quoted.size() && quoted[k + 1] == QLatin1Char('u');
        if (!pairOpen.isNull() && !escapedCode) return failed(QStringLiteral("%1 holds half of a character (a lone surrogate)").arg(quoted));
        if (c == QLatin1Char('"')) {
            if (k + 1 != quoted.size()) return failed(QStringLiteral("%1 goes on after its closing quote").arg(quoted));
            return text;
        }
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as a missing closing
        // quote.
        if (++k == quoted.size()) break;
        const QChar e = quoted[k];
        if (e == QLatin1Char('r')) text += QLatin1Char('\r');
        else if (e == QLatin1Char('n')) text += QLatin1Char('\n');
        else if (e == QLatin1Char('t')) text += QLatin1Char('\t');
        else if (e == QLatin1Char('"') || e == QLatin1Char('\\')) text += e;
        else if (e == QLatin1Char('x') || e == QLatin1Char('u')) {
            const int digits = e == QLatin1Char('x') ? 2 : 4;
            const QString hex = quoted.mid(k + 1, digits);
            // exactly so many hexadecimal digits: no sign, blank or 0x that a number reader would take
            const bool allHex = hex.size() == digits && std::all_of(hex.begin(), hex.end(), [](QChar d) {
                return (d >= QLatin1Char('0') && d <= QLatin1Char('9')) || (d >= QLatin1Char('a') && d <= QLatin1Char('f')) ||
                       (d >= QLatin1Char('A') && d <= QLatin1Char('F'));
            });
            if (!allHex || k + digits >= quoted.size())
                return failed(QStringLiteral("%1 holds \\%2 without %3 hexadecimal digits").arg(quoted, e).arg(digits));
            const QChar code(char16_t(hex.toUInt(nullptr, 16)));
            // half of a character is never typed: a high surrogate comes with its low one, at once
            if (code.isLowSurrogate() != !pairOpen.isNull())
                return failed(QStringLiteral("%1 holds half of a character (a lone surrogate)").arg(quoted));
            // A high surrogate stays open until the next escape closes it; a low one, or any other
            // character, leaves nothing open.
            pairOpen = code.isHighSurrogate() ? code : QChar();
            text += code;
            // Skips the digits; the loop's ++k then moves past the last of them.
            k += digits;
            continue;
        } else {
            return failed(QStringLiteral("%1 holds an unknown escape \\%2 (\\r, \\n, \\t, \\\", \\\\, \\xHH and \\uHHHH are known)")
                              .arg(quoted, e));
        }
    }
    // Reached when the text runs out before an unescaped closing quote, including a text that is a
    // single double quote.
    return failed(QStringLiteral("%1 has no closing quote").arg(quoted));
}

PlayerAction PlayerAction::clickAt(const QString& form, QPoint at)
{
    PlayerAction a = make(Kind::ClickAt, form);
    a.at = at;
    return a;
}

PlayerAction PlayerAction::tick(int count)
{
    PlayerAction a = make(Kind::Tick, {});
    a.count = count;
    return a;
}

// Each kind is written in the words its reader in kActionForms accepts. A tick of one is written
// bare, and any other count, 0 included, is written with its number.
QString PlayerAction::line() const
{
    switch (kind) {
    case Kind::Click: return QStringLiteral("click %1.%2").arg(form, control);
    case Kind::ClickAt: return QStringLiteral("clickat %1 %2 %3").arg(form).arg(at.x()).arg(at.y());
    case Kind::Key: return QStringLiteral("key %1 %2").arg(form, text);
    case Kind::Close: return QStringLiteral("close %1").arg(form);
    case Kind::Unhide: return QStringLiteral("unhide %1.%2").arg(form, control);
    case Kind::Tick: return count == 1 ? QStringLiteral("tick") : QStringLiteral("tick %1").arg(count);
    case Kind::Answer: return QStringLiteral("answer %1").arg(text);
    case Kind::Input: return answerLine(QStringLiteral("input"), text, cancel);
    case Kind::File: return answerLine(QStringLiteral("file"), text, cancel);
    case Kind::CancelDialogs: return QStringLiteral("cancel-dialogs");
    }
    return {};
}

namespace {

// A line of an action: its command, the rest of the line as written, and the rest's words.
struct ActionLine {
    // command and rest refer to parseAction's own arguments, which outlive each reader's call.
    const QString& command;
    const QString& rest;
    // rest split at blanks with empty pieces dropped, so repeated blanks make no empty words.
    QStringList args;
};

// Reads an action's line; nothing, with the reason in why, when it is written wrongly.
using ActionReader = std::optional<PlayerAction> (*)(const ActionLine&, QString& why);

// Sets the reason and yields nothing, so a reader can fail in a single return.
std::optional<PlayerAction> wrong(QString& why, const QString& reason)
{
    why = reason;
    return std::nullopt;
}

// click FORM.CONTROL, unhide FORM.CONTROL
std::optional<PlayerAction> readTarget(const ActionLine& l, QString& why)
{
    // click and unhide share this reader. The command decides the kind, so any command other than
    // click that reaches it becomes Unhide.
    PlayerAction a;
    if (l.args.size() != 1 || !formAndControl(l.args[0], a.form, a.control))
        return wrong(why, QStringLiteral("%1 needs FORM.CONTROL").arg(l.command));
    a.kind = l.command == QLatin1String("click") ? PlayerAction::Kind::Click : PlayerAction::Kind::Unhide;
    return a;
}

std::optional<PlayerAction> readClickAt(const ActionLine& l, QString& why)
{
    int x = 0, y = 0;
    if (l.args.size() != 3) return wrong(why, QStringLiteral("clickat needs FORM X Y"));
    // X and Y may be negative here; refusal later checks them against the screen's size.
    if (!whole(l.args[1], x) || !whole(l.args[2], y)) return wrong(why, QStringLiteral("clickat needs X and Y in whole pixels"));
    return PlayerAction::clickAt(l.args[0], QPoint(x, y));
}

std::optional<PlayerAction> readKey(const ActionLine& l, QString& why)
{
    if (l.args.size() != 2) return wrong(why, QStringLiteral("key needs FORM and the keys, such as Alt+N or Tab"));
    // The keys are read in Qt's portable notation, such as Alt+N or Ctrl+Shift+Tab. More than one
    // key combination, or an unknown key name, is refused.
    const QKeySequence keys = QKeySequence::fromString(l.args[1], QKeySequence::PortableText);
    if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown) return wrong(why, QStringLiteral("%1 is not a key").arg(l.args[1]));
    // The keys are kept as written and parsed again in take.
    return PlayerAction::key(l.args[0], l.args[1]);
}

std::optional<PlayerAction> readClose(const ActionLine& l, QString& why)
{
    if (l.args.size() != 1) return wrong(why, QStringLiteral("close needs a screen"));
    return PlayerAction::close(l.args[0]);
}

std::optional<PlayerAction> readTick(const ActionLine& l, QString& why)
{
    int n = 1;
    // A bare tick counts 1. An explicit 0 is accepted and ticks nothing, while a negative count, a
    // non-number or a second word is refused.
    if (l.args.size() > 1 || (l.args.size() == 1 && (!whole(l.args[0], n) || n < 0))) return wrong(why, QStringLiteral("tick takes a count"));
    return PlayerAction::tick(n);
}

std::optional<PlayerAction> readAnswer(const ActionLine& l, QString& why)
{
    // Exactly one of these lower-case words, so Yes is refused.
    static const QStringList words = {QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("ok")};
    if (l.args.size() != 1 || !words.contains(l.args[0])) return wrong(why, QStringLiteral("answer needs yes, no or ok"));
    return PlayerAction::answer(l.args[0]);
}

std::optional<PlayerAction> readCancelDialogs(const ActionLine& l, QString& why)
{
    if (!l.args.isEmpty()) return wrong(why, QStringLiteral("cancel-dialogs takes nothing more"));
    return PlayerAction::cancelDialogs();
}

// The answers to the input box and the file dialog: input... or file...
PlayerAction::Kind textKind(const QString& command)
{
    // The plain, -escaped and -cancel commands all begin with input or file, so that prefix alone
    // decides the kind.
    return command.startsWith(QLatin1String("input")) ? PlayerAction::Kind::Input : PlayerAction::Kind::File;
}

// input TEXT, file PATH: the rest of the line exactly as written
std::optional<PlayerAction> readText(const ActionLine& l, QString& why)
{
    PlayerAction a;
    a.kind = textKind(l.command);
    // An empty input is allowed, as an empty answer to the input box; an empty path is not.
    if (a.kind == PlayerAction::Kind::File && l.rest.isEmpty()) return wrong(why, QStringLiteral("file needs a path"));
    // Taken from rest rather than args, so inner and repeated blanks stay as written.
    a.text = l.rest;
    return a;
}

// input-escaped "TEXT", file-escaped "PATH": escaped between quotes
std::optional<PlayerAction> readEscaped(const ActionLine& l, QString& why)
{
    PlayerAction a;
    a.kind = textKind(l.command);
    // unescapedText writes its own reason into why when the quoted text is malformed.
    const auto text = unescapedText(l.rest, &why);
    if (!text) return std::nullopt;
    // file-escaped with an empty quoted text decodes to an empty path and is refused like a bare
    // file.
    if (a.kind == PlayerAction::Kind::File && text->isEmpty()) return wrong(why, QStringLiteral("file needs a path"));
    a.text = *text;
    return a;
}

// input-cancel, file-cancel
std::optional<PlayerAction> readCancel(const ActionLine& l, QString& why)
{
    if (!l.args.isEmpty()) return wrong(why, QStringLiteral("%1 takes nothing more").arg(l.command));
    PlayerAction a;
    a.kind = textKind(l.command);
    a.cancel = true;
    return a;
}

// Every action's form, its command first, and how its line is read: the one list parseAction reads
// by, so that actionForms() names exactly what it reads.
struct ActionForm {
    const char* form;
    ActionReader read;
};
// Each command appears once, as its form's first word. parseAction takes the entry whose command
// matches, and actionForms lists these strings unchanged, so one entry here both reads a form and
// names it.
constexpr ActionForm kActionForms[] = {
    {"click FORM.CONTROL", readTarget},
    {"clickat FORM X Y", readClickAt},
    {"key FORM KEYS", readKey},
    {"close FORM", readClose},
    {"unhide FORM.CONTROL", readTarget},
    {"tick [N]", readTick},
    {"answer yes|no|ok", readAnswer},
    {"input TEXT", readText},
    {"input-escaped \"TEXT\"", readEscaped},
    {"input-cancel", readCancel},
    {"file PATH", readText},
    {"file-escaped \"PATH\"", readEscaped},
    {"file-cancel", readCancel},
    {"cancel-dialogs", readCancelDialogs},
};

// The command of a form: its first word.
QLatin1String commandOf(const char* form)
{
    // For example, "tick [N]" gives tick, and "cancel-dialogs", which has no blank, gives itself.
    const QLatin1String whole(form);
    const qsizetype space = whole.indexOf(QLatin1Char(' '));
    return space < 0 ? whole : whole.left(space);
}

} // namespace

QStringList actionForms()
{
    QStringList forms;
    for (const ActionForm& f : kActionForms) forms << QString::fromLatin1(f.form);
    return forms;
}

std::optional<PlayerAction> parseAction(const QString& command, const QString& rest, QString* error)
{
    // The error is cleared first, so a caller never sees a reason left over from an earlier call.
    if (error) error->clear();
    for (const ActionForm& f : kActionForms) {
        if (command != commandOf(f.form)) continue;
        QString why;
        auto action = f.read({command, rest, rest.split(QLatin1Char(' '), Qt::SkipEmptyParts)}, why);
        if (!action && error) *error = why;
        return action;
    }
    // A command that no form names returns nothing with error left empty. That tells the caller
    // the line is no action at all, rather than one written wrongly.
    return std::nullopt;
}

Screen* PlayerActions::screen(const QString& form, QString& refused) const
{
    // Only a screen that the registry holds as open is found.
    Screen* s = game_.screens.find(form);
    if (!s) refused = QStringLiteral("the screen %1 is not open").arg(form);
    return s;
}

QWidget* PlayerActions::control(const PlayerAction& a, Screen*& s, QString& refused) const
{
    s = screen(a.form, refused);
    if (!s) return nullptr;
    // findChild searches every descendant by object name, not only direct children, and returns
    // the first match.
    auto* w = s->findChild<QWidget*>(a.control);
    if (!w) refused = QStringLiteral("the screen %1 has no control %2").arg(a.form, a.control);
    return w;
}

QString PlayerActions::refusal(const PlayerAction& a) const
{
    QString refused;
    Screen* s = nullptr;
    const QString target = a.form + QLatin1Char('.') + a.control;
    switch (a.kind) {
    case PlayerAction::Kind::Click: {
        QWidget* w = control(a, s, refused);
        if (!w) return refused;
        // The modal check comes before visibility and enabling, so a control behind a modal screen
        // is reported as blocked even when it is also hidden.
        if (game_.screens.blockedByModal(s)) return QStringLiteral("%1 is behind a modal screen").arg(target);
        if (!w->isVisibleTo(s)) return QStringLiteral("%1 is not visible").arg(target);
        if (!w->isEnabled()) return QStringLiteral("%1 is not enabled").arg(target);
        // Asks which widget sits at the control's centre, mapped into the screen's pixels. If that
        // is the control or one of its own children, the click reaches it; anything else there
        // covers it, and null means only the screen itself lies at that point.
        QWidget* top = s->childAt(w->mapTo(s, w->rect().center()));
        if (!top) return QStringLiteral("%1 cannot be clicked: nothing at its centre takes the click").arg(target);
        if (top != w && !w->isAncestorOf(top)) return QStringLiteral("%1 is covered by %2").arg(target, top->objectName());
        return {};
    }
    case PlayerAction::Kind::Unhide: {
        QWidget* w = control(a, s, refused);
        if (!w) return refused;
        // A name that finds a nested screen is refused, so unhide only ever shows a control.
        if (qobject_cast<Screen*>(w)) return QStringLiteral("%1 is not a control").arg(target);
        return {};
    }
    case PlayerAction::Kind::ClickAt:
        if (!(s = screen(a.form, refused))) return refused;
        // The point must lie within the screen's own rect. For a 640 x 480 screen, 639,479 is the
        // last pixel inside, and 640,10 is refused.
        if (!s->rect().contains(a.at))
            return QStringLiteral("%1,%2 lies outside %3 (%4 x %5 pixels)")
                .arg(a.at.x()).arg(a.at.y()).arg(a.form).arg(s->width()).arg(s->height());
        if (game_.screens.blockedByModal(s)) return QStringLiteral("%1 is behind a modal screen").arg(a.form);
        return {};
    case PlayerAction::Kind::Key:
    case PlayerAction::Kind::Close:
        if (!(s = screen(a.form, refused))) return refused;
        if (game_.screens.blockedByModal(s)) return QStringLiteral("%1 is behind a modal screen").arg(a.form);
        return {};
    // A tick is never refused; take itself stops once no timer runs.
    case PlayerAction::Kind::Tick:
        return {};
    case PlayerAction::Kind::Answer:
    case PlayerAction::Kind::Input:
    case PlayerAction::Kind::File:
    case PlayerAction::Kind::CancelDialogs:
        // Answers are always refused here, because they wait for a dialog to open rather than
        // acting on a screen. take returns this message for them.
        return QStringLiteral("%1 answers a dialog: it waits for one to open").arg(a.line());
    }
    return {};
}

QString PlayerActions::take(const PlayerAction& a)
{
    // Every lookup below relies on this check. Once refusal is empty the screen and control exist,
    // so find and findChild are used without null checks.
    if (QString refused = refusal(a); !refused.isEmpty()) return refused;
    switch (a.kind) {
    case PlayerAction::Kind::Click: {
        QWidget* w = game_.screens.find(a.form)->findChild<QWidget*>(a.control);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) button->click();
        else if (auto* picture = qobject_cast<PictureBox*>(w)) picture->click();
        else if (auto* label = qobject_cast<ClickLabel*>(w)) label->click();
        // any other control (a label without a handler) takes the click and does nothing with it
        break;
    }
    case PlayerAction::Kind::ClickAt:
        dusk::clickAt(game_.screens.find(a.form), a.at);
        break;
    case PlayerAction::Kind::Key: {
        // Takes the first key combination of the stored text and sends its key, its modifiers and
        // the text it would type to the screen.
        const QKeyCombination key = QKeySequence::fromString(a.text, QKeySequence::PortableText)[0];
        pressKey(game_.screens.find(a.form), key.key(), key.keyboardModifiers(), typed(key.key(), key.keyboardModifiers()));
        break;
    }
    case PlayerAction::Kind::Close:
        game_.screens.find(a.form)->close();
        break;
    case PlayerAction::Kind::Unhide:
        game_.screens.find(a.form)->findChild<QWidget*>(a.control)->show();
        break;
    case PlayerAction::Kind::Tick:
        // the count ends early once no timer of the game is running (nothing more would happen)
        for (int k = 0; k < a.count && !game_.ended() && ticking(); ++k) tickOnce();
        return {};
    default:
        break;
    }
    // The other kinds run what they set off to its end in a headless game before returning.
    settle();
    return {};
}

QList<GameTimer*> PlayerActions::runningTimers() const
{
    // Only running timers that are descendants of an open screen count; a stopped timer, or one
    // under a closed screen, is left out.
    QList<GameTimer*> running;
    for (Screen* s : game_.screens.openScreens())
        for (GameTimer* timer : s->findChildren<GameTimer*>())
            if (timer->isRunning()) running.append(timer);
    return running;
}

bool PlayerActions::ticking() const { return !runningTimers().isEmpty(); }

int PlayerActions::tickInterval() const
{
    // Timers with an interval of 0 are skipped. With running timers of 100 and 40 ms the result is
    // 40, and with none it stays 0.
    int shortest = 0;
    for (const GameTimer* timer : runningTimers())
        if (timer->interval() > 0 && (shortest == 0 || timer->interval() < shortest)) shortest = timer->interval();
    return shortest;
}

void PlayerActions::tickOnce()
{
    // The running timers are listed once, before any of them ticks, so a timer started by
    // another's tick waits for the next round. Each is held through a QPointer, so one deleted by
    // an earlier timer's tick is skipped rather than ticked.
    QList<QPointer<GameTimer>> running;
    for (GameTimer* timer : runningTimers()) running.append(timer);
    for (const auto& timer : running)
        if (timer) timer->tick();
    settle();
}

void PlayerActions::settle()
{
    // Outside headless mode events are left to the normal event loop, and the count reads 0.
    settleRounds_ = game_.headless ? settleEvents() : 0;
}

QList<PlayerAction> PlayerActions::clicks() const
{
    QList<PlayerAction> out;
    for (Screen* s : game_.screens.openScreens()) {
        // Screens behind a modal one are skipped whole, since every one of their controls would be
        // refused.
        if (game_.screens.blockedByModal(s)) continue;
        for (QWidget* w : s->findChildren<QWidget*>()) {
            const auto* picture = qobject_cast<PictureBox*>(w);
            const auto* label = qobject_cast<ClickLabel*>(w);
            // Buttons always count. Pictures and labels count only with a click handler, so one
            // that would take a click and do nothing is not offered.
            const bool acts = qobject_cast<QAbstractButton*>(w) || (picture && picture->hasClickHandler()) ||
                              (label && label->hasClickHandler());
            // Widgets that let mouse events pass through are never offered.
            if (!acts || w->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
            const PlayerAction click = PlayerAction::click(s->formName(), w->objectName());
            // The rest go through the same refusal as a scripted click, so every offered click is
            // one that take would accept at this moment.
            if (refusal(click).isEmpty()) out.append(click);
        }
    }
    return out;
}

} // namespace dusk
