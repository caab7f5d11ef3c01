// A news label's texts reach a listening player however they are written: through the label's own
// setText, through a plain QLabel pointer, through the "text" property. Each is said as the label's
// kind says; the same text again is news only through the label's own setText, the one way it
// reaches the label at all.
#include "access/narrator.h"
#include "widgets/clicklabel.h"
#include "widgets/newslabel.h"
#include "widgets/screen.h"
#include "widgets/settle.h"
#include <QLabel>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace dusk {
namespace {

constexpr FormName kBoard{"Board"};

// A screen of news labels, one of each kind, from the top down as they are read.
class Board final : public Screen {
public:
    explicit Board(ScreenRegistry& registry) : Screen(registry, kBoard)
    {
        resize(300, 200);
        blow = add<NewsLabel>("blow", NewsLabel::Each, 10, QStringLiteral("pdmg"));
        blow->setSpoken(QStringLiteral("Your blow: %1"));
        story = add<ClickLabel>("story", NewsLabel::Each, 40, QString());
        points = add<NewsLabel>("points", NewsLabel::Change, 70, QStringLiteral("hp: 16/16\nmp: 0/0"));
        title = add<ClickLabel>("title", NewsLabel::None, 130, QStringLiteral("Duskwander"));
        prepareControls();
    }
    NewsLabel *blow, *story, *points, *title;

private:
    template <typename Label>
    Label* add(const char* name, NewsLabel::News news, int top, const QString& text)
    {
        auto* label = new Label(text, this);
        label->setObjectName(QLatin1String(name));
        label->setNews(news);
        label->setGeometry(10, top, 280, 25);
        return label;
    }
};

// Takes down what would be said, all of it for the board.
struct Transcript final : Announcer {
    void announce(QWidget* screen, const QString& text) override
    {
        EXPECT_EQ(screen->objectName(), kBoard.toString()) << text.toStdString();
        said.append(text);
    }
    QStringList said;
};

// The ways a text reaches a label.
struct Writer {
    const char* name;
    std::function<void(NewsLabel*, const QString&)> write;
};
const Writer kWriters[] = {
    {"NewsLabel::setText", [](NewsLabel* label, const QString& text) { label->setText(text); }},
    {"QLabel::setText", [](NewsLabel* label, const QString& text) { static_cast<QLabel*>(label)->setText(text); }},
    {"the text property", [](NewsLabel* label, const QString& text) { label->setProperty("text", text); }},
};

struct News : ::testing::Test {
    ScreenRegistry screens;
    Transcript heard;
    Narrator narrator{screens, heard};
    Board* board = nullptr;

    void SetUp() override
    {
        screens.define(kBoard, [this] { return new Board(screens); });
        narrator.setListening(true);
        board = static_cast<Board*>(screens.show(kBoard));
        ASSERT_EQ(said(), QStringList()) << "the new screen is the screen reader's to read";
    }
    void TearDown() override
    {
        screens.closeAll();
        settleEvents();
    }
    // what is said once the game has done what the writes set off
    QStringList said()
    {
        settleEvents();
        return std::exchange(heard.said, {});
    }
};

TEST_F(News, EveryWayOfWritingIsSaidAsTheLabelsKindSays)
{
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        writer.write(board->story, QStringLiteral("A Diseased Rat is Upon You!"));
        EXPECT_EQ(said(), QStringList{QStringLiteral("A Diseased Rat is Upon You!")});

        writer.write(board->blow, QStringLiteral("19"));
        EXPECT_EQ(said(), QStringList{QStringLiteral("Your blow: 19.")});

        writer.write(board->points, QStringLiteral("hp: 9/16\nmp: 0/0"));
        EXPECT_EQ(said(), QStringList{QStringLiteral("hp: 9/16.")}) << "only the line that changed";

        writer.write(board->title, QStringLiteral("Welcome"));
        EXPECT_EQ(said(), QStringList()) << "a label of news None says nothing";

        // back as it was, for the next way of writing: a blank label is not news, and one of news
        // Change is forgotten, so that its next text is said whatever it was before
        for (NewsLabel* label : {board->story, board->blow, board->points}) writer.write(label, QString());
        writer.write(board->title, QStringLiteral("Duskwander"));
        EXPECT_EQ(said(), QStringList());
        writer.write(board->points, QStringLiteral("hp: 16/16\nmp: 0/0"));
        EXPECT_EQ(said(), QStringList{QStringLiteral("hp: 16/16 mp: 0/0.")});
    }
}

TEST_F(News, TheSameBlowTwiceIsTwoBlows)
{
    static_cast<QLabel*>(board->blow)->setText(QStringLiteral("Miss!"));
    EXPECT_EQ(said(), QStringList{QStringLiteral("Your blow: Miss!")});
    board->blow->setText(QStringLiteral("Miss!"));
    EXPECT_EQ(said(), QStringList{QStringLiteral("Your blow: Miss!")});
    board->blow->setText(QStringLiteral("Miss!"));
    EXPECT_EQ(said(), QStringList{QStringLiteral("Your blow: Miss!")});

    // written both ways in one action, it is said once, with the text it shows at the end
    static_cast<QLabel*>(board->blow)->setText(QStringLiteral("12"));
    board->blow->setText(QStringLiteral("13"));
    EXPECT_EQ(said(), QStringList{QStringLiteral("Your blow: 13.")});
}

TEST_F(News, OneActionIsOneUtterance)
{
    // the labels that told of their writes in the order written, then the others as they are read
    static_cast<QLabel*>(board->points)->setText(QStringLiteral("hp: 6/16\nmp: 0/0"));
    static_cast<QLabel*>(board->story)->setText(QStringLiteral("You Attack A Diseased Rat!"));
    board->blow->setText(QStringLiteral("19"));
    board->title->setText(QStringLiteral("Duskwander!"));
    EXPECT_EQ(said(), QStringList{QStringLiteral("Your blow: 19. You Attack A Diseased Rat! hp: 6/16.")});

    // a label hidden when the game has done what the write set off is not news, then or later
    board->story->hide();
    static_cast<QLabel*>(board->story)->setText(QStringLiteral("The Rat flees"));
    settleEvents();
    board->story->show();
    EXPECT_EQ(said(), QStringList()) << "written while hidden, it was never seen";
}

} // namespace
} // namespace dusk
