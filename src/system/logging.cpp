#include "logging.h"
#include <cstdio>

namespace dusk {

Q_LOGGING_CATEGORY(logSaves, "dusk.saves", QtWarningMsg)
Q_LOGGING_CATEGORY(logSound, "dusk.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(logPictures, "dusk.pictures", QtWarningMsg)
Q_LOGGING_CATEGORY(logScreens, "dusk.screens", QtWarningMsg)

namespace {

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) || message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    // Qt's fonts without the shaping a script needs (a name in Devanagari): a line for every font
    // tried, of no use to a player, whose text is drawn all the same with what the fonts have
    if (message.startsWith(QLatin1String("  OpenType support missing for "))) return;
    QByteArray line;
    const QLatin1String category(context.category ? context.category : "");
    if (category.startsWith(QLatin1String("dusk."))) {
        line = "duskwander: ";
        if (type == QtDebugMsg || type == QtInfoMsg) line += QByteArray(context.category) + ": ";
        line += message.toLocal8Bit();
    } else {
        line = qFormatLogMessage(type, context, message).toLocal8Bit();
    }
    line += '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr); // one write: the sound thread speaks too
    std::fflush(stderr);
}

} // namespace

void installMessageFilter() { qInstallMessageHandler(filter); }

} // namespace dusk
