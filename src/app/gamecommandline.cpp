/*
 * Declares the game's command-line options and turns what was read into GameOptions, refusing the
 * mode combinations the game does not take.
 */
#include "gamecommandline.h"
#include "replay.h"

namespace dusk {

GameCommandLine::GameCommandLine() : CommandLine("duskwander", QStringLiteral("Play Duskwander, a fantasy role-playing game."))
{
    // With the default empty value the option is a flag that takes no argument.
    const auto option = [](const char* name, const char* description, const char* value = "") {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description), QString::fromLatin1(value));
    };
    // number(1, 4, ...) gives the accepted range together with the words for it ("a factor", "1.5
    // or 2").
    add(option("scale", "draw every screen FACTOR times larger, from 1 to 4 (such as 1.5 or 2)", "FACTOR"),
        number(1, 4, QStringLiteral("a factor"), QStringLiteral("1.5 or 2")));
    add(option("mute", "play without any sound"));
    add(option("no-music", "play the sound effects without the music"));
    add(option("record", "play, and write the session to FILE as a script", "FILE"));
    add(option("script", "play the commands in FILE headless (- reads standard input)", "FILE"));
    add(option("replay", "watch the recording or script FILE played in the window", "FILE"));
    add(option("speed", "play a replay FACTOR times as fast, from 0.25 to 20 (such as 0.5 or 4)", "FACTOR"),
        number(Replay::kSlowest, Replay::kFastest, QStringLiteral("a factor"), QStringLiteral("0.5 or 4")));
    addVersion(QStringLiteral("Duskwander " DUSK_VERSION));
}

GameOptions GameCommandLine::options() const
{
    GameOptions o;
    o.script = value(QStringLiteral("script"));
    o.record = value(QStringLiteral("record"));
    o.replay = value(QStringLiteral("replay"));
    // 0 when --scale is not given, which GameOptions takes as the desktop's own scaling.
    o.scale = number(QStringLiteral("scale"), 0);
    // speed stays empty unless given, so the check below refuses "--speed 1" without --replay
    // while a missing --speed passes.
    if (isSet(QStringLiteral("speed"))) o.speed = number(QStringLiteral("speed"), 1);
    // --mute wins when both it and --no-music are given.
    o.sound = isSet(QStringLiteral("mute"))       ? SoundChoice::Nothing
              : isSet(QStringLiteral("no-music")) ? SoundChoice::EffectsOnly
                                                  : SoundChoice::Everything;
    const bool script = !o.script.isEmpty(), record = !o.record.isEmpty(), replay = !o.replay.isEmpty();
    // Each pair of script, record and replay is refused, so at most one of the three modes runs.
    if (script && record) refuse(QStringLiteral("--script and --record cannot be used together"));
    if (replay && script) refuse(QStringLiteral("--replay and --script cannot be used together"));
    if (replay && record) refuse(QStringLiteral("--replay and --record cannot be used together"));
    if (o.speed && !replay) refuse(QStringLiteral("--speed is for --replay only"));
    return o;
}

} // namespace dusk
