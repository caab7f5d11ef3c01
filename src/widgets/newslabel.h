#pragma once
// A label whose texts are news for a player who listens rather than looks: the fight's lines, the
// road's messages, a story, the merchant's answers. The forms declare such labels as
// dusk::NewsLabel, and the Narrator tells the player what they show anew.
//
// Two properties of the form say how; uic writes each through the label's own setter, so a misspelt
// name or kind is a compile error, not a label that silently says every text:
//   news    <enum>dusk::NewsLabel::Each</enum> (the default): every text written is said, even the
//           one already shown (the same blow twice is two blows); Change: only what differs from
//           what was last said, and only the lines that differ (a distance, the hit points); None:
//           nothing is said (a label that is a ClickLabel for its looks alone)
//   spoken  how the text is said, "%1" standing for it, where a bare number needs words around it
//           ("Your blow: %1")
#include <QLabel>

namespace dusk {

class NewsLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(News news READ news WRITE setNews)
    Q_PROPERTY(QString spoken READ spokenAs WRITE setSpoken)
public:
    using QLabel::QLabel;

    enum News { Each, Change, None };
    Q_ENUM(News)
    News news() const { return news_; }
    void setNews(News news) { news_ = news; }

    // The words around the text as it is said ("Your blow: %1"); empty: the text alone.
    QString spokenAs() const { return spokenAs_; }
    void setSpoken(const QString& form) { spokenAs_ = form; }

    // Hides QLabel's own, which is not virtual: QLabel drops a text that is the one it shows
    // already, and that is news all the same. A text written through a plain QLabel pointer (or the
    // "text" property) reaches the label too, and the Narrator finds it there, but only when it
    // differs from what the label showed: nothing at all happens on the same text again.
    void setText(const QString& text)
    {
        QLabel::setText(text);
        emit written(this);
    }

    // The text as it is said: its lines joined, with the words of "spoken" around it.
    QString spoken(const QString& text) const;
    // The lines of a text that say something, each with its blanks tidied.
    static QStringList lines(const QString& text);

signals:
    void written(dusk::NewsLabel* label);

private:
    News news_ = Each;
    QString spokenAs_;
};

} // namespace dusk
