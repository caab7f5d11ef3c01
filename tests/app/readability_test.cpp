// Every text the game draws over a picture can be read, by a player who sees poorly too: on every
// screen, each label that lies over a picture is drawn, with each text it can show, over each
// picture (and each combination of pictures) it can lie on, the way the screen draws it, and its
// contrast is measured as WCAG measures it: the text's colour against the picture right around its
// letters. Text of this size needs 4.5:1.
//
// The measure: the screen is drawn twice, the label's text once in white and once in black, all
// else the same. Where the two differ the letters lie, and by how much tells how much of the pixel
// they cover; the letters' body is what they cover at least half of. Around the body, within
// kMargin pixels, lies what the reader sees the letters against: the picture, and whatever the
// label draws under its letters (an edge). Each of those pixels gives a contrast ratio with the
// text's colour; the label's contrast is the ratio that all but the worst 5 % of them reach (the
// lighter side of the picture, for a light text).
#include "../common/screensgame.h"
#include "app/screens.h"
#include "core/expeditionrules.h"
#include "game/forms.h"
#include "game/game.h"
#include "pictures/pictures.h"
#include "widgets/clicklabel.h"
#include "widgets/picturebox.h"
#include "shop/catalogue.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

namespace dusk {
namespace {

constexpr double kNeeded = 4.5;  // WCAG's least contrast for text of this size
constexpr int kMargin = 2;       // how far around the letters the background is looked at, in pixels
constexpr double kWorstPart = 0.05; // the share of the background around the letters left out as its worst

// ---- WCAG's relative luminance and contrast ratio --------------------------------------------

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) { return 0.2126 * linear(int(std::lround(r))) + 0.7152 * linear(int(std::lround(g))) + 0.0722 * linear(int(std::lround(b))); }
double luminance(QColor c) { return luminance(c.red(), c.green(), c.blue()); }
double ratio(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

TEST(Contrast, WcagFigures)
{
    EXPECT_NEAR(ratio(luminance(Qt::white), luminance(Qt::black)), 21.0, 1e-9);
    EXPECT_NEAR(ratio(luminance(QColor(0xff, 0, 0)), luminance(Qt::black)), 5.252, 1e-3);
    EXPECT_NEAR(ratio(luminance(Qt::white), luminance(QColor(0x76, 0x76, 0x76))), 4.54, 0.01);
}

// ---- what lies where --------------------------------------------------------------------------

const QStringList kScenes = {"path", "trees", "druidring", "goblintunnel", "tunnelleft", "tunnelright", "tunnellight", "cavefort"};

// The monsters and story characters that step onto the road, each picture once.
QStringList monsterPictures()
{
    QStringList pictures;
    for (int route = 1; route <= 4; ++route)
        for (const MonsterKind& k : routeMonsters(route)->ranks) pictures << QString::fromLatin1(k.picture).toLower();
    pictures << "dragskelly" << "elemental" << "evileye" << "zisik" << "kelorf" << "bamor";
    pictures.removeDuplicates();
    return pictures;
}

// The pictures a picture box can show while a text lies near it; "" is the box hidden.
std::map<QString, QStringList> boxPictures()
{
    const QStringList portraits = {"101", "102", "103", "104"};
    return {
        {"Encounter.TravelImg", kScenes},
        {"Encounter.pimage", QStringList{""} + portraits + QStringList{"reaper"}},
        {"Encounter.monimage", QStringList{""} + monsterPictures()},
        {"Encounter.msgImg", {""}}, // nothing ever shows it
        {"Encounter.kill", {"", "kill"}},
        {"Encounter.pbuff", {"", "bezerk", "poison", "kill"}},
        {"Encounter.pbuff2", {"", "eye"}},
        {"Encounter.sbuff", {"", "shield"}},
        {"cselect.Image1", {"title"}},
        {"Cview.Image1", QStringList{""} + portraits},
        {"Area1.Image1", {"safehaven"}},
        {"Area2.Image1", {"eclipse"}},
        {"ShopDialog.background", {"merchant"}},
    };
}

// ---- the texts --------------------------------------------------------------------------------

// Fills the names into a text, as the game does: %m a monster, %n the character, %c a class, %w a
// melee weapon, %r a ranged one, %s a spell; each text comes with the shortest and with the
// longest of the names it holds.
struct Names {
    QStringList monsters, characters, classes, melee, ranged, spells;
};

QString shortest(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    return names.first();
}
QString longest(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return names.first();
}

Names gameNames()
{
    Names n;
    for (int route = 1; route <= 4; ++route)
        for (const MonsterKind& k : routeMonsters(route)->ranks) n.monsters << QString::fromLatin1(k.name);
    n.monsters << "A Skele-Dragon" << "A Crazed Skele-Dragon" << "An Elemental" << "A Floating Eye" << "A Gazing Eye"
               << "Zisikpus" << "An Earth Elemental" << "A Blood Reaver" << "A Crazed Goblin Lord" << "An Evil Eye"
               << "A Monster Eye";
    n.characters << "Walker" << "Bartholomew Fairweather"; // a name is the player's: a short one and a long one
    n.classes << "Warrior" << "Wizard" << "Ranger" << "Rogue";
    n.melee << "Bare Hands";
    n.ranged << "None";
    for (int tier : {1, 2})
        for (int slot = 1; slot <= shop::kSlots; ++slot) {
            const shop::CatalogueSlot& weapon = shop::catalogueSlot(shop::Category::Weapons, slot);
            (weapon.fills == shop::Fills::Ranged ? n.ranged : n.melee) << QString::fromLatin1(weapon.town[tier - 1].name);
            n.spells << QString::fromLatin1(shop::catalogueSlot(shop::Category::Magic, slot).town[tier - 1].name);
        }
    return n;
}

QStringList filled(const QStringList& templates)
{
    static const Names names = gameNames();
    QStringList texts;
    for (const QString& t : templates)
        for (auto pick : {shortest, longest}) {
            QString text = t;
            text.replace("%m", pick(names.monsters)).replace("%n", pick(names.characters)).replace("%c", pick(names.classes));
            text.replace("%w", pick(names.melee)).replace("%r", pick(names.ranged)).replace("%s", pick(names.spells));
            texts << text;
        }
    texts.removeDuplicates();
    return texts;
}

// The road's shouts at the druid ring, as written for each of the two woods roads.
const QStringList kShouts = {
    "Garrobo Shouts: Paying Well for a Port to Lavastorm!", "Garrobo Shouts: Paying for a Port to Lava Storm!",
    "Crysvil Shouts: Porting to All Druid Locations for Donations!",
    "Newbie Shouts: Can Someone give a Newbie some pp? PLZ!!", "Newbie Shouts: Can Someone give me some pp? PLZ!!",
    "Sulidal Shouts: Does Anyone have time to plvl me?", "Quaras Shouts: I R Uber l33t! I Ownz joo All! Muhahahaha!",
    "Kelorf Shouts: Halp! Halp! A Skele-Dragon wants a piece of me!",
};

struct TextsOf {
    TextsOf() = default;
    TextsOf(QString l, QStringList t, QString c = {}) : label(std::move(l)), texts(std::move(t)), companion(std::move(c)) {}
    QString label;       // FORM.CONTROL
    QStringList texts;   // empty: the text the screen gives it when it opens
    QString companion;   // another label always drawn with it, kept as it is (the title's shadow)
};

std::vector<TextsOf> textsOverPictures()
{
    QStringList opening;
    for (int d = 1; d <= 12; ++d) opening << QString::fromLatin1(openingLine(d)).replace("%1", "%m");
    const QStringList rare = {"An Abomination Rampages into Your Path!"};
    return {
        {"Encounter.ptxt",
         filled(opening + QStringList{
             "You Attack %m with your %w!", "You Charge at %m!", "CRITICAL STRIKE!", "The Gods Guide Your Weapon!",
             "You can't see your target!", "You do not have a Ranged weapon!", "You don't have enough Mana to use your %r!",
             "Your %r glows with mystic energy as you try to Stop %m!", "You use your %r to Stop %m!",
             "Warriors Don't have the Brains to Learn Spells!", "Rogues have no use for Magic!",
             "You don't know any offensive spells!", "You don't have enough Mana to Cast the %s!",
             "You cast the %s in an attempt to Destroy %m!", "You don't know any Shield Spells!",
             "You're Skin Tingles as the %s takes effect.", "You don't have enough ability points!",
             "You don't have any special Attack Ability.", "You can only use Dead Eye with a Bow!",
             "You use your Dead Eye Aim!", "You go into a Bezerker Rage!", "You're Glow with a Deadly Posion!",
             "You don't have this ability!", "You slip into the shadows and get some breathing room... ",
             "You don't have enough ability points...", "You don't have any potions!", "You feel a little healthier.",
             "You don't have any Mana Potions!", "You Mind feels more at ease.", "You don't have any Green Potions!",
             "You feel more Confident!", "You don't have any Black Potions!", "You are consumed with Fear!",
             "The potion shatters on %m and it Flees in Terror!", "You Assume a Defensive Position.",
             "You Advance toward %m to Smite it with your %w!", "You cautiously Back Away from %m...",
             "You Rest for awhile trying not to attract any attention...", "Bow to Your Uberness, hahaha, %n!",
             "You Passed the Test! Next Time I won't go so easy on ya, %n!", "You've Defeated the Earth Elemental!",
             "Bah! You may have won this time, but not next time!!",
             "Looks Like You got Whooped, %n! Here, Have a 6-Pack and Drink Up before you do anything Else.",
             "WOOT! WTG %n! That Blood Reaver is one Nasty Skele-Dragon!", "The Goblin Lord Falls Lifeless to the Ground.",
             "SPLAT! The Evil Eye Falls Lifelessly to the Ground.", "It's too Dangerous in Here Alone, %n!", "%n!"})},
        {"Encounter.montxt",
         filled(kShouts + QStringList{
             "%m attacks in a Rage!", "CRITICAL STRIKE!", "The Lords of Chaos guide %m!", "%m Lunges toward You!",
             "%m strikes at you as you try and retreat!", "Zisikpus Steps into Your Path.",
             "An Earth Elemental Blocks Your Path.", "Zisikipus Looks Really Upset!",
             "Kelorf Shouts: Halp! Halp! A Blood Reaver wants a piece of Me!",
             "Halp! Halp! I've got a Blood Reaver that wants a piece of me!", "A Monster Eye Looms Comes For You!",
             "Just Kidding, %n. Better drink to your Health asap.", "Zisik gives You his Special Potion Bag and Potions...",
             "Under the Lifeless Earth Elemental is a Pair of Boots...", "Zisikpus makes a Hasty Retreat!",
             "That Blood Reaver is still running Loose Out here...", "There is Still Another Blood Reaver Out Here....",
             "Here You could use some 6-Packs to Refresh Yourself.", "You feel a sense of Foreboding.",
             "You're Lucky to be Alive, Drink some Health Potions."})},
        {"Encounter.msgTxt",
         filled(rare + QStringList{
             "You Found a Fear Potion!", "You Found an Ability Potion!", "You Found a Mana Potion!",
             "You Found a Heal Potion!", "You've Defeated %m! You find 1234 Gold, and Gain 12345 exp!",
             "You have Died a Miserable Death! Killed by %m as a Level 12 %c!",
             "Another Treasure Hunter! If you can Beat Me, I'll Reward You!",
             "This must be the Elemental Maxi told you about.",
             "You Killed My Earth Pet! You're Gonna Pay for That Mistake!",
             "You've found Kelorf as well as the Blood Reaver, this Looks Like a Fight to the Death!",
             "You hear Kelorf Shouting!", "A Crazed Goblin Lord Blocks the Passage Ahead!",
             "An Evil Eye Looms in the Corridor Ahead!", "You Are Petrified With Fear!",
             "You still need some practice... I'll help you back to town.",
             "Here take this, you can carry more potions now, and sell off your extras. I'll Escort you outta the Mines.",
             "Now you gotta get back to Safe Haven and find Maxi!", "I bet Maxi put you up to this the @#$% Skirt Wearer!",
             "Give Galane this note and tell him I'll be back after the Last Blood Reaver is Dead.",
             "Oh Yeah, take this Amulet, I'm not using it and you have certainly Earned it!",
             "Give Galane this note and tell him I'll be back after the Blood Reaver is Dead.",
             "You Find Some Potions on the Corpse!", "A Chill Wind Blows through the Tunnel.",
             "You need to go back to Eclipse and bring Help.", "Take my Ring of Return and bring back some Help.",
             "This Ancient Druid Ring appears to be a safe place to rest.", "You See a Stronghold in the Cavern Ahead.",
             "Something tells you this might be a safe spot to Rest...", "A Six-Pack would sure be Nice Now...."})},
        {"Encounter.fdistance",
         filled({"Attack Range: 0 yards", "Attack Range: 90 yards", "Attack Range: 200 yards", "Defend Yourself",
                 "%m moves toward you.", "You Have a Little Breathing Room!"})},
        {"Encounter.pdmglabel", {"Miss!", "7", "38", "215"}},
        {"Encounter.mdmglabel", {"Miss!", "7", "38", "215"}},
        {"Encounter.ptohitlabel", {"atk:12\r\n def:24\r\n hp: 4", "atk:250\r\n def:310\r\n hp: 1200"}},
        {"Encounter.montohitlabel", {" atk:13\r\n def:10\r\n hp:5", " atk:250\r\n def:310\r\n hp:1200"}},
        {"Encounter.traveldist",
         {"0 strides / 1 miles\r\nfrom Safe Haven", "56 strides / 50 miles\r\nfrom Eclipse",
          "12 steps / 1 stride\r\nfrom Safe Haven", "60 steps / 52 strides\r\nfrom Eclipse"}},
        {"Encounter.desttxt",
         {"Destination: Eclipse", "Destination: Safe Haven", "Destination: Abandon Mines", "Destination: Goblin Caves",
          "Returning to: Safe Haven", "Returning to: Eclipse"}},
        {"Encounter.plvlup", {"next level: 100", "next level: 1440000"}},
        {"Encounter.goldlabel", {"gold: 0", "gold: 1234567"}},
        {"cselect.Label4", {}, "cselect.Label5"},
        {"cselect.version", {}},
        {"Cview.pnamelabel", filled({"%n: the %c"})},
        {"Area1.StoryTxt", {}},
        {"Area2.StoryTxt", {}},
        {"ShopDialog.Label1", filled({"I see you are an up and coming %c, %n..."})},
        {"ShopDialog.Label2", filled({"Well, are ya gonna buy the %w?"})},
        {"ShopDialog.Label3", filled({"I do give some credit if you are here to Upgrade.", "You can't use this yet, %n..."})},
        {"ShopDialog.Label4", {}}, {"ShopDialog.Label6", {}}, {"ShopDialog.Label8", {}},
        {"ShopDialog.Label5", {"1234567"}}, {"ShopDialog.Label7", {"No charge!"}}, {"ShopDialog.Label9", {"98765"}},
    };
}

// Labels over pictures that never show a text: frames and blank panels.
const QStringList kBlank = {
    "Encounter.eindex",     // emptied at every turn, never written
    "Area1.StoryBack", "Area2.StoryBack", // the story panel's frame
    "ShopDialog.backborder", "ShopDialog.masker",
};

// ---- drawing and measuring --------------------------------------------------------------------

QString nameOf(const QWidget* w) { return w->window()->objectName() + "." + w->objectName(); }

// Whether a lies above b among the controls of one screen.
bool above(const QWidget* a, const QWidget* b)
{
    const QObjectList& order = a->parentWidget()->children();
    return order.indexOf(a) > order.indexOf(b);
}

QRect around(const QWidget* w, int margin) { return w->geometry().adjusted(-margin, -margin, margin, margin); }

// The label's text in another colour, all else as it is.
void setTextColour(QLabel* label, const QString& sheet, const QColor& colour)
{
    const QString c = QStringLiteral("color: %1;").arg(colour.name());
    label->setStyleSheet(sheet.contains('{') ? sheet + QStringLiteral(" QLabel { %1 }").arg(c) : sheet + " " + c);
}

struct Measure {
    double ratio = 0;   // the contrast all but the worst part of the background reaches
    int pixels = 0;     // background pixels looked at (0: no letter of the text can be seen)
};

// The contrast of the label's text with what lies around its letters on the screen as it stands;
// what a picture lying over the label hides (covered) is not looked at.
Measure measure(QWidget* screen, QLabel* label, const QColor& colour, const QRegion& covered)
{
    const QString sheet = label->styleSheet();
    const QRect area = around(label, kMargin + 1).intersected(screen->rect());
    setTextColour(label, sheet, Qt::white);
    const QImage white = screen->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    setTextColour(label, sheet, Qt::black);
    const QImage black = screen->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    label->setStyleSheet(sheet);

    const int w = white.width(), h = white.height();
    std::vector<double> cover(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        for (int x = 0; x < w; ++x)
            cover[size_t(y) * w + x] =
                std::clamp((qRed(a[x]) - qRed(b[x]) + qGreen(a[x]) - qGreen(b[x]) + qBlue(a[x]) - qBlue(b[x])) / 765.0, 0.0, 1.0);
    }
    // the letters' bodies, and the pixels within kMargin of one, marked from the letters outwards
    // (the letters are few among the pixels)
    std::vector<char> body(size_t(w) * h), near(size_t(w) * h);
    for (size_t k = 0; k < body.size(); ++k) body[k] = cover[k] >= 0.5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!body[size_t(y) * w + x]) continue;
            for (int dy = std::max(-kMargin, -y); dy <= kMargin && y + dy < h; ++dy)
                for (int dx = std::max(-kMargin, -x); dx <= kMargin && x + dx < w; ++dx)
                    if (dx * dx + dy * dy <= kMargin * kMargin) near[size_t(y + dy) * w + x + dx] = 1;
        }
    const double text = luminance(colour);
    std::vector<double> ratios;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(y) * w + x;
            if (!near[at] || body[at] || covered.contains(area.topLeft() + QPoint(x, y))) continue;
            // what lies under the letter's fringe here: the black drawing is that, darkened by the cover
            const double c = cover[at];
            const QRgb k = black.pixel(x, y);
            ratios.push_back(ratio(text, luminance(qRed(k) / (1 - c), qGreen(k) / (1 - c), qBlue(k) / (1 - c))));
        }
    if (ratios.empty()) return {};
    const size_t worst = size_t(kWorstPart * double(ratios.size()));
    std::nth_element(ratios.begin(), ratios.begin() + worst, ratios.end());
    return {ratios[worst], int(ratios.size())};
}

struct Finding {
    QString label, text, pictures;
    Measure m;
};

struct Readability : ::testing::Test {
    ScreensGame whole; // the game's fonts and colours, every screen
    Game& game = whole.game;
    const QList<FormName> forms = {forms::cselect, forms::Cview, forms::Area1, forms::Area2, forms::Encounter,
                                   forms::Shop, forms::ShopDialog, forms::test};

    void SetUp() override
    {
        game.pc.pclass = 1;
        game.pc.pclassname = QStringLiteral("Warrior");
        game.pc.pname = QStringLiteral("Walker");
    }

    void showPicture(PictureBox* box, const QString& name)
    {
        if (name.isEmpty()) return box->hide();
        const PictureKind kind = PictureCatalogue::bitmap(name)  ? PictureKind::Bitmap
                                 : PictureCatalogue::icon(name) ? PictureKind::Icon
                                                                : PictureKind::ScreenPicture;
        game.pictures.show(*box, kind, name);
        box->show();
    }
};

// The labels of the screens that lie over a picture, each with the picture boxes near it.
struct OverPicture {
    QLabel* label;
    QList<PictureBox*> boxes; // beneath it or over it, within the margin of its letters
};

QList<OverPicture> labelsOverPictures(QWidget* screen)
{
    QList<OverPicture> found;
    const auto boxes = screen->findChildren<PictureBox*>();
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        OverPicture o{label, {}};
        bool overAPicture = false;
        for (PictureBox* box : boxes)
            if (box->parentWidget() == label->parentWidget() && around(label, kMargin + 1).intersects(box->geometry())) {
                o.boxes << box;
                overAPicture = overAPicture || above(label, box);
            }
        if (overAPicture) found << o;
    }
    return found;
}

// The edge around the letters is what lets a text read over whatever lies under it: without it a
// text reads no better than its colour against the background, with it as well as against the
// edge, right up to the label's borders (a right-aligned italic number ends in a stroke that would
// touch the border, so the letters are moved clear of it).
TEST_F(Readability, AnEdgeReadsOverAnyBackgroundUpToTheLabelsBorders)
{
    struct Case {
        QColor background, text, edge;
        Qt::Alignment align;
        bool reads;
    };
    const QColor none;
    const Case cases[] = {
        {Qt::white, QColor(0xff, 0, 0), none, Qt::AlignRight | Qt::AlignTop, false}, // 4.0:1
        {Qt::white, QColor(0xff, 0, 0), Qt::black, Qt::AlignRight | Qt::AlignTop, true},
        {QColor(0xff, 0x80, 0x40), QColor(0xff, 0xff, 0), Qt::black, Qt::AlignLeft | Qt::AlignBottom, true},
        {Qt::black, QColor(0xc0, 0, 0), none, Qt::AlignLeft | Qt::AlignTop, false}, // 3.2:1 at best
        {Qt::black, QColor(0xc0, 0, 0), QColor(0xff, 0xe6, 0x80), Qt::AlignLeft | Qt::AlignTop, true},
    };
    for (const Case& c : cases) {
        QWidget screen;
        screen.resize(120, 60);
        QPalette p = screen.palette();
        p.setColor(QPalette::Window, c.background);
        screen.setPalette(p);
        screen.setAutoFillBackground(true);
        auto* label = new ClickLabel(&screen);
        label->setGeometry(20, 20, 65, 25);
        QFont f(QFont::substitute(QStringLiteral("MS Sans Serif")));
        f.setPixelSize(18);
        f.setBold(true);
        f.setItalic(true);
        label->setFont(f);
        label->setAlignment(c.align);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(c.text.name()));
        label->setEdge(c.edge);
        label->setText(QStringLiteral("Miss!"));
        const Measure m = measure(&screen, label, c.text, {});
        ASSERT_GT(m.pixels, 0);
        EXPECT_EQ(m.ratio >= kNeeded, c.reads) << c.text.name().toStdString() << " over " << c.background.name().toStdString()
                                               << " edge " << c.edge.name().toStdString() << ": " << m.ratio << ":1";
    }
}

TEST_F(Readability, EveryTextOverAPictureReachesTheContrastItNeeds)
{
    const std::map<QString, QStringList> pictures = boxPictures();
    std::map<QString, TextsOf> texts;
    QStringList companions; // drawn as a part of another text, and measured with it
    for (const TextsOf& t : textsOverPictures()) {
        texts[t.label] = t;
        if (!t.companion.isEmpty()) companions << t.companion;
    }
    const QString shots = qEnvironmentVariable("DUSK_CONTRAST_SHOTS"); // where to put the worst of each label

    std::vector<Finding> worst; // the lowest contrast of each label
    QStringList measured;
    for (FormName form : forms) {
        QWidget* screen = game.screens.show(form);
        ASSERT_NE(screen, nullptr) << form.latin1();
        std::map<QString, QString> asOpened; // the texts the screen gives its labels when it opens
        for (QLabel* label : screen->findChildren<QLabel*>()) asOpened[nameOf(label)] = label->text();
        for (const OverPicture& o : labelsOverPictures(screen)) {
            const QString name = nameOf(o.label);
            if (companions.contains(name)) continue;
            if (kBlank.contains(name)) {
                EXPECT_TRUE(asOpened[name].trimmed().isEmpty()) << qPrintable(name) << " was thought never to show a text";
                continue;
            }
            ASSERT_TRUE(texts.count(name)) << qPrintable(name) << " lies over a picture: give its texts to this test";
            const TextsOf& t = texts[name];
            const QStringList shown = t.texts.isEmpty() ? QStringList{asOpened[name]} : t.texts;
            // the other texts near it are cleared: the picture is what this one is read against
            QList<QLabel*> others;
            for (QLabel* other : screen->findChildren<QLabel*>())
                if (other != o.label && nameOf(other) != t.companion && other->geometry().intersects(around(o.label, kMargin + 1)))
                    others << other;
            // every combination of the pictures near it
            std::vector<QStringList> choices;
            for (PictureBox* box : o.boxes) {
                ASSERT_TRUE(pictures.count(nameOf(box)))
                    << qPrintable(nameOf(box)) << " lies near " << qPrintable(name) << ": say what it can show";
                choices.push_back(pictures.at(nameOf(box)));
            }
            const QColor colour = o.label->palette().color(o.label->foregroundRole());
            Finding lowest{name, {}, {}, {kNeeded * 100, 0}};
            std::vector<size_t> pick(choices.size(), 0);
            for (bool more = true; more;) {
                QStringList setting;
                for (size_t k = 0; k < choices.size(); ++k) {
                    showPicture(o.boxes[int(k)], choices[k][int(pick[k])]);
                    if (!choices[k][int(pick[k])].isEmpty()) setting << o.boxes[int(k)]->objectName() + "=" + choices[k][int(pick[k])];
                }
                QRegion covered; // the pictures over the label hide what lies under them, letters and all
                for (PictureBox* box : o.boxes)
                    if (box->isVisible() && above(box, o.label)) covered += box->geometry();
                for (const QString& text : shown) {
                    for (QLabel* other : others) other->clear();
                    o.label->setText(text);
                    o.label->show();
                    const Measure m = measure(screen, o.label, colour, covered);
                    if (m.pixels > 0 && m.ratio < lowest.m.ratio) lowest = {name, text, setting.join(" "), m};
                }
                more = false;
                for (size_t k = 0; k < pick.size() && !more; ++k) {
                    if (++pick[k] < size_t(choices[k].size())) more = true;
                    else pick[k] = 0;
                }
            }
            measured << name;
            ASSERT_GT(lowest.m.pixels, 0) << qPrintable(name) << ": no letter of its texts could be seen";
            worst.push_back(lowest);
            EXPECT_GE(lowest.m.ratio, kNeeded) << qPrintable(name) << " (" << colour.name().toStdString() << ") reads "
                                               << lowest.m.ratio << ":1 over " << lowest.pictures.toStdString()
                                               << " with \"" << lowest.text.toStdString() << "\"";
            if (!shots.isEmpty()) { // the worst case, as the player sees it, with no other text over the pictures
                for (const OverPicture& other : labelsOverPictures(screen))
                    if (other.label != o.label && nameOf(other.label) != t.companion) other.label->clear();
                for (QStringList::size_type k = 0; k < o.boxes.size(); ++k) {
                    QString pic;
                    for (const QString& s : lowest.pictures.split(' '))
                        if (s.startsWith(o.boxes[k]->objectName() + "=")) pic = s.section('=', 1);
                    showPicture(o.boxes[k], pic);
                }
                o.label->setText(lowest.text);
                QDir().mkpath(shots);
                screen->grab().save(shots + "/" + name + ".png");
            }
        }
        game.screens.close(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const char* expected : {"Encounter.ptxt", "Encounter.montxt", "Encounter.msgTxt", "Encounter.fdistance",
                                 "Encounter.traveldist", "cselect.Label4", "cselect.version"})
        EXPECT_TRUE(measured.contains(expected)) << expected << " was not found over its picture";
    for (const auto& [label, t] : texts) EXPECT_TRUE(measured.contains(label)) << qPrintable(label) << " lies over no picture now";

    std::sort(worst.begin(), worst.end(), [](const Finding& a, const Finding& b) { return a.m.ratio < b.m.ratio; });
    std::cout << "lowest contrast of each text over its pictures, lowest first:\n";
    for (const Finding& f : worst)
        std::printf("  %5.2f:1  %-24s over %-40s \"%s\"\n", f.m.ratio, qPrintable(f.label), qPrintable(f.pictures),
                    qPrintable(f.text.left(60).replace("\r\n", " / ")));
}

} // namespace
} // namespace dusk
