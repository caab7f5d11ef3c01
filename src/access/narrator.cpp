#include "narrator.h"
#include "../widgets/gametimer.h"
#include "../widgets/newslabel.h"
#include "../widgets/screen.h"
#include <QAbstractEventDispatcher>
#include <QTimer>
#include <algorithm>

namespace dusk {

namespace {

// What a label shows to the eye: its text while it and its screen's controls above it are shown.
QString shownText(const NewsLabel* label, const QWidget* screen)
{
    return label->isVisibleTo(screen) ? label->text() : QString();
}

// The lines of now that were not there, in that place, in before.
QString changedLines(const QString& before, const QString& now)
{
    const QStringList was = NewsLabel::lines(before), is = NewsLabel::lines(now);
    QStringList changed;
    for (qsizetype k = 0; k < is.size(); ++k)
        if (k >= was.size() || was[k] != is[k]) changed.append(is[k]);
    return changed.join(QLatin1Char(' '));
}

bool timerRunning(const QWidget* screen)
{
    const auto timers = screen->findChildren<GameTimer*>();
    return std::any_of(timers.begin(), timers.end(), [](const GameTimer* t) { return t->isRunning(); });
}

// One utterance of several texts: each ends as a sentence, so that the voice pauses between them.
QString joined(const QStringList& parts)
{
    QString out;
    for (const QString& part : parts) {
        if (!out.isEmpty()) out += QLatin1Char(' ');
        out += part;
        const QChar last = part.back();
        if (last != QLatin1Char('.') && last != QLatin1Char('!') && last != QLatin1Char('?')) out += QLatin1Char('.');
    }
    return out;
}

} // namespace

Narrator::Narrator(ScreenRegistry& screens, Announcer& out) : screens_(screens), out_(out)
{
    connect(&screens_, &ScreenRegistry::loading, this, [this](Screen* screen) {
        if (listening_) watch(screen);
    });
    // between the event loop's rounds: whatever an action or a tick set off has been done
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread())) {
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &Narrator::lookForUntold);
        connect(loop, &QAbstractEventDispatcher::awake, this, &Narrator::lookForUntold);
    }
}

void Narrator::setListening(bool on)
{
    if (on == listening_) return;
    listening_ = on;
    watched_.clear();
    writtenNow_.clear();
    if (on)
        for (Screen* screen : screens_.openScreens()) watch(screen);
}

void Narrator::watch(Screen* screen)
{
    Watched w;
    w.screen = screen;
    for (NewsLabel* label : screen->findChildren<NewsLabel*>()) {
        connect(label, &NewsLabel::written, this, &Narrator::written, Qt::UniqueConnection);
        w.seen.append({label, label->text()});
    }
    watched_.append(w);
    schedule(); // what the screen's load writes is looked at once it is done
}

void Narrator::written(NewsLabel* label)
{
    if (!listening_) return;
    if (!writtenNow_.contains(label)) writtenNow_.append(label);
    schedule();
}

void Narrator::lookForUntold()
{
    if (!listening_) return;
    bool found = false;
    for (Watched& w : watched_) found = findUntold(w) || found;
    if (found) schedule();
}

bool Narrator::findUntold(Watched& w)
{
    if (!w.screen) return false;
    QList<NewsLabel*> untold;
    for (Seen& seen : w.seen) {
        NewsLabel* label = seen.label;
        if (!label || label->news() == NewsLabel::News::None || label->text() == seen.text) continue;
        seen.text = label->text();
        if (!writtenNow_.contains(label)) untold.append(label);
    }
    sortInReadingOrder(untold, w.screen.data());
    for (NewsLabel* label : untold) writtenNow_.append(label);
    return !untold.isEmpty();
}

void Narrator::schedule()
{
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, &Narrator::flush);
}

void Narrator::flush()
{
    pending_ = false;
    watched_.removeIf([](const Watched& w) { return w.screen.isNull(); });
    for (Watched& w : watched_) findUntold(w); // what was written past NewsLabel::setText meanwhile
    for (Watched& w : watched_) {
        if (!w.screen->isVisible()) continue; // not shown yet (a dialog of its load is open), or closed
        const QString news = newsOf(w);
        if (!news.isEmpty()) out_.announce(w.screen, news);
    }
    // the writes of a screen not on show wait for it
    writtenNow_.removeIf([](const QPointer<NewsLabel>& label) { return !label || label->window()->isVisible(); });
}

QString Narrator::newsOf(Watched& w)
{
    Screen* screen = w.screen;
    QStringList parts;
    for (const auto& label : writtenNow_) {
        if (!label || label->window() != screen || label->news() != NewsLabel::News::Each) continue;
        const QString text = shownText(label, screen);
        if (!NewsLabel::lines(text).isEmpty()) parts.append(label->spoken(text));
    }

    QList<NewsLabel*> changing;
    for (NewsLabel* label : screen->findChildren<NewsLabel*>())
        if (label->news() == NewsLabel::News::Change) changing.append(label);
    sortInReadingOrder(changing, screen);
    const bool holdBack = parts.isEmpty() && timerRunning(screen);
    for (NewsLabel* label : changing) {
        const QString text = shownText(label, screen);
        QString& said = w.lastSaid[label];
        if (NewsLabel::lines(text).isEmpty()) {
            said.clear();
            continue;
        }
        if (w.fresh) {
            said = text;
            continue;
        }
        if (holdBack) continue;
        const QString changed = changedLines(said, text);
        if (changed.isEmpty()) continue;
        parts.append(label->spoken(changed));
        said = text;
    }
    w.fresh = false;
    return joined(parts);
}

} // namespace dusk
