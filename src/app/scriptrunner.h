#pragma once
// The headless script mode: plays the game without a display or a sound device, driven by one
// command a line. It is how tests, bug reports and automation drive the whole game.
#include <QString>
#include <QTextStream>

namespace dusk {

class ScriptText;

class ScriptRunner {
public:
    ScriptRunner(QTextStream& out, QTextStream& err, QString programFolder);
    // Runs the script to its end or to the end of the program: 0 when every line ran (or the
    // program ended), 1 at the first line that failed.
    int run(ScriptText& script);

private:
    QTextStream& out_;
    QTextStream& err_;
    QString programFolder_;
};

} // namespace dusk
