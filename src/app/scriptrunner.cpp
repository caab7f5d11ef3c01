/*
 * Runs a script headless: one ScriptSession, answering its dialogs through ScriptDialogs, plays
 * the lines in order and stops at the first failure or when the game ends.
 */
#include "scriptrunner.h"
#include "scriptsession.h"
#include "../widgets/picturebox.h"

namespace dusk {

ScriptRunner::ScriptRunner(QTextStream& out, QTextStream& err, QString programFolder)
    : out_(out), err_(err), programFolder_(std::move(programFolder))
{
    PictureBox::setDrawingAhead(false); // nothing is on show: a picture is drawn when a snap paints it
}

int ScriptRunner::run(ScriptText& script)
{
    ScriptDialogs dialogs;
    ScriptSession session(out_, programFolder_, dialogs);
    while (const auto line = script.next()) {
        try {
            session.run(*line);
        } catch (const ScriptFailure& f) {
            // out is flushed before the report so that everything printed up to the failing line
            // comes out ahead of the error on err.
            out_.flush();
            reportFailure(err_, line->number, QString::fromStdString(f.what()));
            return 1;
        }
        if (session.ended()) return 0;
    }
    // After the last line, an answer that was queued but never asked for still fails the run,
    // reported at the line that queued it.
    if (const auto unasked = session.unaskedAnswer()) {
        reportFailure(err_, unasked->first, unasked->second);
        return 1;
    }
    return 0;
}

} // namespace dusk
