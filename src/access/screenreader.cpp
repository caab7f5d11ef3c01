#include "screenreader.h"
#include "accessibility.h"
#include "../widgets/screen.h"
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>

namespace dusk {

namespace {

// One thing said: a notification to whoever reads the screen, nothing to the eye or the mouse.
class SpokenNotice final : public QWidget {
    Q_OBJECT
public:
    SpokenNotice(QWidget* screen, const QString& text) : QWidget(screen)
    {
        setObjectName(QStringLiteral("spokenNotice"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        setAccessibleName(text);
    }
};

QAccessibleInterface* noticeInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("dusk::SpokenNotice") || !object || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

} // namespace

AccessibleAnnouncer::AccessibleAnnouncer() { QAccessible::installFactory(noticeInterface); }

AccessibleAnnouncer::~AccessibleAnnouncer() { QAccessible::removeFactory(noticeInterface); }

void AccessibleAnnouncer::announce(QWidget* screen, const QString& text)
{
    if (!screen) return;
    // One notice shows at a time: the one said before goes out of sight (a player who reads the
    // screen later meets what was said last, and only once) and is gone a while later, so that a
    // screen reader still busy with it can ask for its text.
    for (SpokenNotice* before : screen->findChildren<SpokenNotice*>(Qt::FindDirectChildrenOnly))
        if (before->isVisible()) {
            before->hide();
            QTimer::singleShot(kNoticeLifeMs, before, &QObject::deleteLater);
        }
    // a new notice for each utterance: one whose name changed could be read with the next one's
    auto* notice = new SpokenNotice(screen, text);
    notice->show(); // the screen reader hears it being shown
}

ScreenReaderNarration::ScreenReaderNarration(ScreenRegistry& screens) : narrator_(screens, announcer_)
{
    // the screen reader is told when a text or picture of a screen turns blank or shows again
    QObject::connect(&screens, &ScreenRegistry::loading, &narrator_, [](Screen* screen) { followWhatShows(screen); });
    QAccessible::installActivationObserver(this);
    narrator_.setListening(QAccessible::isActive());
}

ScreenReaderNarration::~ScreenReaderNarration() { QAccessible::removeActivationObserver(this); }

void ScreenReaderNarration::accessibilityActiveChanged(bool active) { narrator_.setListening(active); }

} // namespace dusk

#include "screenreader.moc"
