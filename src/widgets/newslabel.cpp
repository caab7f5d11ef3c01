/*
 * Tidies a label's text into the lines worth saying and wraps their join in the label's spoken
 * form.
 */
#include "newslabel.h"

namespace dusk {

QStringList NewsLabel::lines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out;
    for (const QString& line : t.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) out.append(line.simplified());
    return out;
}

QString NewsLabel::spoken(const QString& text) const
{
    const QString said = lines(text).join(QLatin1Char(' '));
    // Every "%1" is replaced by the joined lines: "Your blow: %1" with text "12\n\n" gives "Your
    // blow: 12".
    return spokenAs_.isEmpty() ? said : QString(spokenAs_).replace(QLatin1String("%1"), said);
}

} // namespace dusk
