#pragma once
// What a player who listens rather than looks is told. The narrator watches the news labels of
// every screen the registry loads (dusk::NewsLabel in the forms), and once the game has done what
// an action or a tick of its timer set off, it says what they show anew: one utterance for each
// screen, once, through an Announcer (the screen reader, or a test's list).
//
// What is news:
//   - a label of news "each" written in that time, with the text it shows at the end (a line that
//     was overwritten meanwhile was never seen either), in the order first written;
//   - then a label of news "change" whose text differs from what was last said of it: only the
//     lines that differ. While a timer of its screen runs (the walk on the road) these are held
//     back unless other news comes with them, so the distance is said when the walk stops or
//     something happens, not at every step.
// A hidden or blank label is not news; a label of news "change" that is blank or hidden is
// forgotten, so that its next text is said whatever it was before. When a screen opens, what its
// load wrote into labels of news "each" is said (the merchant's answer, the result of a new
// level), while the labels of news "change" are only noted: the screen reader reads the new
// screen by itself.
//
// A label tells of each text written through NewsLabel::setText. A text written past it (through a
// QLabel pointer, the "text" property) reaches the label all the same, but Qt 6.4 tells no one: the
// label gets no event, and only a shown one has its window drawn again. So between the event
// loop's rounds (as it starts one, or is about to wait for events), when what an action or a tick
// set off has been done, and again before it speaks, the narrator looks at the news labels of the
// screens it watches: one whose text is not the one it last saw counts as written then, after the
// labels that told of their own writes, in reading order. QLabel drops a text that is the one it
// shows already, so this finds only a change: the same text again is news only when written
// through NewsLabel::setText.
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace dusk {

class NewsLabel;
class Screen;
class ScreenRegistry;

class Announcer {
public:
    virtual ~Announcer() = default;
    // Says text to the player, for the screen it belongs to.
    virtual void announce(QWidget* screen, const QString& text) = 0;
};

class Narrator final : public QObject {
    Q_OBJECT
public:
    Narrator(ScreenRegistry& screens, Announcer& out);

    // Whether anyone listens (a screen reader is on): only then are the screens watched. Turned
    // on, the screens already open are watched from what they show now.
    void setListening(bool on);
    bool listening() const { return listening_; }

    // Says now what has become news since the last time (it runs by itself once the game is idle).
    void flush();

private:
    struct Seen {
        QPointer<NewsLabel> label;
        QString text; // when last looked at
    };
    struct Watched {
        QPointer<Screen> screen;
        bool fresh = true;                       // its first news not yet looked at: note, don't say
        QMap<const NewsLabel*, QString> lastSaid; // the labels of news "change"
        QList<Seen> seen;                         // its news labels
    };

    void watch(Screen* screen);
    void written(NewsLabel* label);
    void lookForUntold();
    bool findUntold(Watched& w);
    void schedule();
    QString newsOf(Watched& w);

    ScreenRegistry& screens_;
    Announcer& out_;
    bool listening_ = false;
    bool pending_ = false;
    QList<Watched> watched_;
    QList<QPointer<NewsLabel>> writtenNow_; // first-write order
};

} // namespace dusk
