#pragma once
// A label whose texts are news for a player who listens rather than looks: the fight's lines, the
// road's messages, a story, the merchant's answers. The forms declare such labels as
// dusk::NewsLabel, and the Narrator tells the player what they show anew.
//
// Two dynamic properties of the form say how:
//   news    "each" (the default): every text written is said, even the one already shown (the
//           same blow twice is two blows); "change": only what differs from what was last said,
//           and only the lines that differ (a distance, the hit points); "none": nothing is said
//           (a label that is a ClickLabel for its looks alone)
//   spoken  how the text is said, "%1" standing for it, where a bare number needs words around it
//           ("Your blow: %1")
#include <QLabel>

namespace dusk {

class NewsLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Hides QLabel's own: QLabel says nothing when the text written is the one it shows already,
    // and that is news all the same. The screens write through the label's own type, as the forms
    // declare it; a text written through a plain QLabel pointer is still seen as a change.
    void setText(const QString& text)
    {
        QLabel::setText(text);
        emit written(this);
    }

    enum class News { Each, Change, None };
    News news() const
    {
        const QString how = property("news").toString();
        if (how == QLatin1String("change")) return News::Change;
        if (how == QLatin1String("none")) return News::None;
        return News::Each;
    }
    // The text as it is said: its lines joined, with the words of "spoken" around it.
    QString spoken(const QString& text) const;
    // The lines of a text that say something, each with its blanks tidied.
    static QStringList lines(const QString& text);

signals:
    void written(dusk::NewsLabel* label);
};

} // namespace dusk
