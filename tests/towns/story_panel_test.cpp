// Everything the townsfolk can say is shown whole in the story panel of its town: a text too long
// for the panel at the screen's font is drawn smaller, never cut off, and never below a size that
// is still readable.
#include "../common/declineddialogs.h"
#include "app/look.h"
#include "app/screens.h"
#include "core/dialogue.h"
#include "game/forms.h"
#include "game/game.h"
#include "platform/clicklabel.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/soundoutput.h"
#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// Every text a visit can show in a town: each service at every point of the three story lines,
// with the prayer granted and refused, and every tome of the library.
QSet<QString> everythingSaidIn(TownCode town)
{
    QSet<QString> texts;
    for (int s1 = 0; s1 <= 9; ++s1)
        for (int s2 = 0; s2 <= 3; ++s2)
            for (int s3 = 0; s3 <= 4; ++s3)
                for (int prayed : {0, -1}) {
                    Character pc;
                    pc.pclass = 1;
                    pc.plvl = 5;
                    pc.special[0] = s1;
                    pc.special[1] = s2;
                    pc.special[2] = s3;
                    pc.prayed = i16(prayed);
                    Character c = pc;
                    texts << prayAtHealer(town, c).text;
                    texts << hearRumours(town, pc).text << visitQuestGiver(town, pc).text;
                    c = pc;
                    texts << visitGuildHall(town, c).text;
                }
    for (int roll = 1; roll <= 4; ++roll) texts << readAtLibrary(town, roll).text;
    texts.remove(QString());
    return texts;
}

TEST(StoryPanel, EveryTextOfATownIsShownWhole)
{
    setUpLook(*qApp); // the game's fonts
    DeclinedDialogs dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    Game game{Services{dialogs, random, sound, QStringLiteral("."), true}};
    defineScreens(game);
    game.pc.pclass = 1;
    game.pc.pclassname = QStringLiteral("Warrior");
    for (auto [town, form] : {std::pair(TownCode::SafeHaven, forms::Area1), std::pair(TownCode::Eclipse, forms::Area2)}) {
        Screen* screen = game.screens.show(form);
        ASSERT_NE(screen, nullptr);
        auto* panel = screen->findChild<ClickLabel*>(QStringLiteral("StoryTxt"));
        ASSERT_NE(panel, nullptr);
        const QSet<QString> texts = everythingSaidIn(town);
        EXPECT_GT(texts.size(), 10) << form.latin1();
        int smaller = 0;
        for (const QString& text : texts) {
            panel->setText(text);
            const QFont f = panel->fittingFont();
            const QRect box = panel->contentsRect();
            QString drawn = text;
            drawn.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const int height = QFontMetrics(f).boundingRect(box, int(panel->alignment()) | Qt::TextWordWrap, drawn).height();
            EXPECT_LE(height, box.height()) << form.latin1() << ": cut off at " << f.pixelSize() << " px: " << qPrintable(text);
            EXPECT_GE(f.pixelSize(), 9) << qPrintable(text);
            if (f.pixelSize() < QFontInfo(panel->font()).pixelSize()) ++smaller;
        }
        EXPECT_GT(smaller, 0) << form.latin1() << ": the longest texts do not fit at the screen's own size";
        game.screens.close(form);
    }
    game.screens.closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace dusk
