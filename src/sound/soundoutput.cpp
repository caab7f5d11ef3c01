/*
 * Implements the media commands over a MusicDevice, and a recording output that logs each call as
 * a line. send knows only the open, play and close forms for the alias "filename". Its open_ and
 * started_ flags make a piece open once, start once and close before the next open.
 */
#include "soundoutput.h"

namespace dusk {

int MediaCommands::send(const QString& command)
{
    static const QString kSuffix = QStringLiteral(" type sequencer alias filename");
    if (command.startsWith(QLatin1String("open ")) && command.endsWith(kSuffix)) {
        if (open_) return kDuplicateAlias;
        // "open village.mid type sequencer alias filename" has 46 characters and a 30-character
        // suffix, so this takes 11 from index 5: "village.mid".
        const QString file = command.mid(5, command.size() - 5 - kSuffix.size());
        if (file.isEmpty() || !device_.open(file)) return kFileNotFound;
        open_ = true;
        started_ = false;
        return 0;
    }
    const bool play = command == QLatin1String("play filename");
    const bool repeat = command == QLatin1String("play filename repeat");
    const bool wait = command == QLatin1String("play filename wait");
    if (play || repeat || wait) {
        if (!open_) return kNotOpen;
        // A later play does not restart a started piece; "wait" still blocks until it ends.
        if (!started_) {
            device_.play(repeat);
            started_ = true;
        }
        if (wait) device_.waitUntilEnd();
        return 0;
    }
    if (command == QLatin1String("close filename")) {
        if (!open_) return kNotOpen; // harmless: nothing to close
        device_.close();
        open_ = started_ = false;
        return 0;
    }
    return kUnrecognised;
}

RecordingSoundOutput::RecordingSoundOutput() : mci_(device_) {}
RecordingSoundOutput::~RecordingSoundOutput() = default;

void RecordingSoundOutput::playWave(const QString& name, bool wait)
{
    lines_ << (wait ? QStringLiteral("wave-wait ") : QStringLiteral("wave ")) + name;
    if (heard_) heard_->playWave(name, wait);
}

bool RecordingSoundOutput::playSound(const QString& name, unsigned flags)
{
    lines_ << QStringLiteral("sound %1 flags=0x%2").arg(name).arg(flags, 0, 16);
    if (heard_) heard_->playSound(name, flags);
    return true;
}

int RecordingSoundOutput::mciSendString(const QString& command)
{
    lines_ << QStringLiteral("mci ") + command;
    if (heard_) heard_->mciSendString(command);
    // The heard output's answer is dropped: the game always gets this record's own answer.
    return mci_.send(command);
}

void RecordingSoundOutput::beep()
{
    lines_ << QStringLiteral("beep");
    if (heard_) heard_->beep();
}

QStringList RecordingSoundOutput::takeLines()
{
    QStringList out;
    out.swap(lines_);
    return out;
}

} // namespace dusk
