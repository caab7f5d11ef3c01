#include "recorder.h"
#include "../platform/clicklabel.h"
#include "../platform/gametimer.h"
#include "../platform/picturebox.h"
#include "../platform/screen.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>

namespace dusk {

SessionRecorder::SessionRecorder(Dialogs& inner, QTextStream& out, std::uint64_t seed) : inner_(inner), out_(out)
{
    write(QStringLiteral("# a session of Duskwander, recorded; duskwander --script plays it again"));
    write(QStringLiteral("seed %1").arg(seed));
    QCoreApplication::instance()->installEventFilter(this);
}

SessionRecorder::~SessionRecorder() { finish(); }

void SessionRecorder::finish()
{
    begin();
    for (const QString& a : std::exchange(answers_, {})) write(a);
    out_.flush();
}

void SessionRecorder::write(const QString& line) { out_ << line << '\n'; }

void SessionRecorder::begin()
{
    if (pending_.isEmpty() && pendingTicks_ == 0) return;
    // the answers of the last action (its handlers and all they left for later) go before it
    for (const QString& a : std::exchange(answers_, {})) write(a);
    if (pendingTicks_ > 0) write(pendingTicks_ == 1 ? QStringLiteral("tick") : QStringLiteral("tick %1").arg(pendingTicks_));
    else write(pending_);
    pending_.clear();
    pendingTicks_ = 0;
    out_.flush();
}

void SessionRecorder::done(const QString& line)
{
    if (line == QLatin1String("tick") && pendingTicks_ > 0 && answers_.isEmpty()) {
        ++pendingTicks_;
        return;
    }
    begin();
    if (line == QLatin1String("tick")) pendingTicks_ = 1;
    else pending_ = line;
}

bool SessionRecorder::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (auto* screen = qobject_cast<Screen*>(watched)) watch(screen);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Timer:
        begin(); // whatever comes now belongs to a new action
        break;
    case QEvent::Close:
        if (auto* screen = qobject_cast<Screen*>(watched); screen && event->spontaneous()) {
            begin();
            done(QStringLiteral("close %1").arg(screen->formName()));
        }
        break;
    default:
        break;
    }
    return false;
}

// Hears every control of a screen once its own handlers are connected, so the recorder learns
// of an action after the handler has run.
void SessionRecorder::watch(Screen* screen)
{
    if (watched_.contains(screen)) return;
    watched_.insert(screen);
    connect(screen, &QObject::destroyed, this, [this, screen] { watched_.remove(screen); });
    const QString form = screen->formName();
    const auto clickOf = [this, form](QWidget* w) {
        return [this, form, name = w->objectName()] { done(QStringLiteral("click %1.%2").arg(form, name)); };
    };
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) connect(b, &QAbstractButton::clicked, this, clickOf(b));
    for (PictureBox* p : screen->findChildren<PictureBox*>())
        if (p->hasClickHandler()) connect(p, &PictureBox::clicked, this, clickOf(p));
    for (ClickLabel* l : screen->findChildren<ClickLabel*>())
        if (l->hasClickHandler()) connect(l, &ClickLabel::clicked, this, clickOf(l));
    for (GameTimer* t : screen->findChildren<GameTimer*>())
        connect(t, &GameTimer::timeout, this, [this] { done(QStringLiteral("tick")); });
}

MsgAnswer SessionRecorder::messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons)
{
    const MsgAnswer a = inner_.messageBox(parent, text, title, buttons);
    answers_ << QStringLiteral("answer %1").arg(a == MsgAnswer::Yes ? "yes" : a == MsgAnswer::No ? "no" : "ok");
    return a;
}

QString SessionRecorder::inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString text = inner_.inputBox(parent, prompt, title, defaultText);
    // an empty answer and a cancel are the same to the game
    answers_ << (text.isEmpty() ? QStringLiteral("input-cancel") : QStringLiteral("input %1").arg(text));
    return text;
}

QString SessionRecorder::fileDialog(QWidget* parent, const FileDialogSettings& settings)
{
    const QString path = inner_.fileDialog(parent, settings);
    answers_ << (path.isEmpty() ? QStringLiteral("file-cancel") : QStringLiteral("file %1").arg(QDir::current().relativeFilePath(path)));
    return path;
}

} // namespace dusk
