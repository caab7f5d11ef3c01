// Every picture, wave and piece of music the game names is really there.
#include "sound/musicservice.h"
#include "pictures/pictures.h"
#include "sound/sdlsound.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "widgets/picturebox.h"
#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// The size each picture is drawn for; the game stretches it into its box, so the picture must
// keep this shape.
const QMap<QString, QSize>& catalogueSizes()
{
    // The lambda runs once, on the first call, and builds the table that every later call shares.
    static const QMap<QString, QSize> sizes = [] {
        QMap<QString, QSize> m = {
            {"safehaven", {600, 285}}, {"eclipse", {600, 302}}, {"path", {620, 294}}, {"trees", {659, 345}},
            {"druidring", {600, 280}}, {"goblintunnel", {530, 303}}, {"tunnelleft", {420, 236}},
            {"tunnelright", {420, 236}}, {"tunnellight", {601, 305}}, {"cavefort", {600, 280}},
            {"rat", {150, 243}}, {"bat", {160, 243}}, {"orc", {163, 250}}, {"griff", {160, 255}},
            {"goblin1", {294, 509}}, {"reaper", {145, 252}}, {"laksmi", {64, 65}}, {"twohander1", {95, 121}},
            {"101", {150, 250}}, {"102", {150, 259}}, {"103", {150, 285}}, {"104", {150, 280}},
            {"title", {449, 257}}, {"merchant", {465, 300}},
        };
        // Ten monster pictures share one size, so they are added in a loop instead of one entry
        // each.
        for (const char* n : {"mudman", "minotaur", "goblin2", "goblinlord", "dragskelly", "elemental", "evileye",
                              "zisik", "kelorf", "bamor"})
            m.insert(n, {160, 250});
        for (const char* n : {"maxi", "cleric", "crys", "nommad", "aamadar", "gael", "galane", "noele", "brellan"})
            m.insert(n, {64, 64});
        // Weapons, armour, scrolls, books and potions are all drawn at 80 by 90.
        for (const char* n : {"staff1", "magicstaff1", "magicstaff2", "daggers1", "bow1", "bow2", "short1",
                              "longsword1", "longsword2", "axe1", "axe2", "cloak1", "cloak2", "robe1", "leather1",
                              "xleather1", "xleather2", "banded1", "chain1", "ringmail1", "plate1", "plate2",
                              "scroll1", "book1", "potion1"})
            m.insert(n, {80, 90});
        // Icons go in last, and QMap::insert replaces an existing key, so an icon name that
        // matched an earlier entry would end up with 32 by 32.
        for (const QString& n : PictureCatalogue::iconNames()) m.insert(n, {32, 32});
        return m;
    }();
    return sizes;
}

class Pictures : public ::testing::Test {
protected:
    // SetUpTestSuite runs once, before the first test of this fixture, so the ":/" paths in every
    // Pictures test resolve to registered resources.
    static void SetUpTestSuite() { PictureCatalogue::registerResources(); }
};

TEST_F(Pictures, EveryNameResolvesToADrawableSvgOfItsShape)
{
    QStringList all = PictureCatalogue::bitmapNames() + PictureCatalogue::iconNames() + PictureCatalogue::screenPictureNames();
    // The bitmap count is pinned at 66, so a picture added to or dropped from the catalogue shows
    // up here even when the other checks still pass.
    ASSERT_EQ(PictureCatalogue::bitmapNames().size(), 66);
    for (const QString& name : all) {
        SCOPED_TRACE(name.toStdString());
        const auto resource = PictureCatalogue::any(name);
        ASSERT_TRUE(resource.has_value());
        QFile file(*resource);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A file of 500 bytes or fewer is taken as too small to be a real drawing.
        EXPECT_GT(file.size(), 500);
        QSvgRenderer svg(*resource);
        ASSERT_TRUE(svg.isValid());
        // This is asserted before the table is indexed on the next line, so a name with no size
        // stops the test here and is not compared against an empty size.
        ASSERT_TRUE(catalogueSizes().contains(name));
        // toSize rounds each side of the view box, so a view box of 600.4 by 285 still counts as
        // 600 by 285.
        EXPECT_EQ(svg.viewBoxF().size().toSize(), catalogueSizes()[name]);
    }
    QSvgRenderer icon(PictureCatalogue::windowIcon());
    EXPECT_TRUE(icon.isValid());
}

// A screen reader says what each picture shows: every picture of the catalogue has a few plain
// words of its own, and a box showing a picture carries them (an unknown picture, none).
TEST_F(Pictures, EveryPictureSaysWhatItShows)
{
    const struct {
        PictureKind kind;
        const QStringList& names;
    } kinds[] = {{PictureKind::Bitmap, PictureCatalogue::bitmapNames()},
                 {PictureKind::Icon, PictureCatalogue::iconNames()},
                 {PictureKind::ScreenPicture, PictureCatalogue::screenPictureNames()}};
    QStringList said;
    for (const auto& k : kinds)
        for (const QString& name : k.names) {
            SCOPED_TRACE(name.toStdString());
            const QString words = PictureCatalogue::description(k.kind, name);
            EXPECT_FALSE(words.trimmed().isEmpty()) << "a picture without a description";
            // Because simplified() leaves no leading, trailing or doubled spaces, splitting on
            // single spaces on the next lines gives the real word count.
            EXPECT_EQ(words, words.simplified());
            EXPECT_TRUE(words.front().isUpper()) << words.toStdString();
            EXPECT_LE(words.split(QLatin1Char(' ')).size(), 12) << "a few plain words: " << words.toStdString();
            // Only names that start with a digit, such as "101", are held to this; "rat" may
            // appear in its own description.
            EXPECT_FALSE(words.contains(name, Qt::CaseInsensitive) && name.front().isDigit()) << "words, not its number";
            said << words;
        }
    // and every picture compiled in is in the catalogue, so none comes without its words
    for (const auto& [folder, names] : {std::pair{":/pictures", PictureCatalogue::bitmapNames()},
                                        std::pair{":/icons", PictureCatalogue::iconNames() + QStringList{"duskwander"}},
                                        std::pair{":/screens", PictureCatalogue::screenPictureNames()}})
        for (const QString& file : QDir(QString::fromLatin1(folder)).entryList({"*.svg"}))
            EXPECT_TRUE(names.contains(QFileInfo(file).completeBaseName())) << folder << "/" << file.toStdString();
    // The expected text comes from a mixed-case name, which shows that description lookup ignores
    // case the way file lookup does.
    EXPECT_EQ(PictureCatalogue::description(PictureKind::Bitmap, "SafeHaven"), "Safe Haven's square") << "any case";
    EXPECT_EQ(PictureCatalogue::description(PictureKind::Icon, "ring1"), "Ring of Return");
    // "ring1" is an icon, so asking for it as a bitmap finds no words at all.
    EXPECT_EQ(PictureCatalogue::description(PictureKind::Bitmap, "ring1"), "") << "kinds stay apart";
    EXPECT_EQ(PictureCatalogue::description(PictureKind::Bitmap, "dragon"), "");

    PictureCatalogue catalogue;
    PictureBox box;
    catalogue.show(box, PictureKind::Bitmap, QStringLiteral("goblin1"));
    EXPECT_EQ(box.description(), "A goblin");
    catalogue.show(box, PictureKind::Icon, QStringLiteral("ring2"));
    EXPECT_EQ(box.description(), "Ring of Regeneration");
    ::testing::internal::CaptureStderr(); // an unknown name is said once in a run: not the one the next test asks for
    catalogue.show(box, PictureKind::Icon, QStringLiteral("nothing by that name"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(box.description(), "") << "a blank box says nothing";
    catalogue.show(box, PictureKind::Bitmap, QStringLiteral("goblin1"));
    // Clearing a box that showed a picture also clears its words, not only what it draws.
    box.clearPicture();
    EXPECT_EQ(box.description(), "");
}

TEST_F(Pictures, LookupIgnoresCaseAndKeepsKindsApart)
{
    EXPECT_EQ(PictureCatalogue::bitmap("GOBLIN1"), PictureCatalogue::bitmap("goblin1"));
    EXPECT_EQ(PictureCatalogue::bitmap("Rat"), QString(":/pictures/rat.svg"));
    EXPECT_EQ(PictureCatalogue::bitmap("101"), QString(":/pictures/101.svg"));
    // There are bitmaps for 101 to 104 only, so 105 gives an empty optional.
    EXPECT_FALSE(PictureCatalogue::bitmap("105"));
    EXPECT_FALSE(PictureCatalogue::bitmap("ring1")) << "an icon is not a bitmap";
    EXPECT_EQ(PictureCatalogue::icon("RING1"), QString(":/icons/ring1.svg"));
    EXPECT_FALSE(PictureCatalogue::icon("rat"));
    EXPECT_FALSE(PictureCatalogue::any("dragon"));
    // A name that looks like a path to a real file is still not found, so lookup goes by catalogue
    // name and not by file path.
    EXPECT_FALSE(PictureCatalogue::any("../pictures/rat"));
}

TEST_F(Pictures, DrawsStretchedIntoItsBox)
{
    PictureCatalogue catalogue;
    // The 300 by 400 box has a different shape from the picture's 600 by 285, so the result is
    // stretched, not scaled evenly.
    const QImage image = catalogue.draw(*PictureCatalogue::bitmap("safehaven"), QSize(300, 400));
    EXPECT_EQ(image.size(), QSize(300, 400));
    // a scene fills its frame edge to edge, even stretched out of shape
    for (QPoint corner : {QPoint(2, 2), QPoint(297, 2), QPoint(2, 397), QPoint(297, 397)})
        EXPECT_GT(qAlpha(image.pixel(corner)), 200);
    // Two spellings of one name resolve to the same resource path, and the catalogue must hand
    // back the same renderer for both.
    EXPECT_EQ(catalogue.renderer(*PictureCatalogue::bitmap("rat")), catalogue.renderer(*PictureCatalogue::bitmap("RAT")))
        << "loaded once and shared";
}

// A screen's own picture is drawn edge to edge, so its box is opaque and the controls under it
// need no painting: not one pixel of it may let them show through, at any shape of box.
TEST_F(Pictures, AScreensOwnPictureCoversItsWholeBox)
{
    PictureCatalogue catalogue;
    for (const QString& name : PictureCatalogue::screenPictureNames())
        for (QSize box : {QSize(449, 257), QSize(300, 400), QSize(97, 25)}) {
            const QImage image = catalogue.draw(*PictureCatalogue::screenPicture(name), box);
            int seeThrough = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) seeThrough += qAlpha(image.pixel(x, y)) < 255;
            EXPECT_EQ(seeThrough, 0) << name.toStdString() << " at " << box.width() << "x" << box.height();
        }
}

TEST_F(Pictures, AnUnknownNameLeavesTheBoxBlankInsteadOfFailing)
{
    PictureCatalogue catalogue;
    PictureBox box;
    catalogue.show(box, PictureKind::Bitmap, QStringLiteral("rat"));
    EXPECT_EQ(box.pictureName(), "rat");
    ::testing::internal::CaptureStderr();
    // One unknown name is asked for under each of the three kinds, and the message must name it in
    // quotes.
    for (PictureKind kind : {PictureKind::Bitmap, PictureKind::Icon, PictureKind::ScreenPicture})
        catalogue.show(box, kind, QStringLiteral("no such picture"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no picture named \"no such picture\""), std::string::npos) << said;
    // an icon name is not a bitmap name: kinds stay apart
    catalogue.show(box, PictureKind::Bitmap, QStringLiteral("ring1"));
    // Once resized and grabbed, a blank box must be one flat colour: every pixel is compared with
    // the top-left pixel.
    box.resize(20, 20);
    const QImage drawn = box.grab().toImage();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) ASSERT_EQ(drawn.pixel(x, y), drawn.pixel(0, 0)) << "the box stays blank";
}

TEST(SoundFiles, EveryWaveAndPieceIsBuiltBesideTheProgram)
{
    for (const QString& wave : gameWaves()) {
        // Wave names come from the game in its own form, so they go through the same resolver the
        // sound output uses, rooted at the built program's folder.
        const QFileInfo file(SdlSoundOutput::resolveGameFile(DUSK_RUNTIME_DIR, wave));
        EXPECT_TRUE(file.isFile()) << file.filePath().toStdString();
        EXPECT_GT(file.size(), 1000) << file.filePath().toStdString();
    }
    for (const QString& piece : gameMusic()) {
        // Music names are joined directly onto the music folder, with no resolving.
        const QFileInfo file(QStringLiteral(DUSK_RUNTIME_DIR "/music/") + piece);
        EXPECT_TRUE(file.isFile()) << file.filePath().toStdString();
        // Music files are held to a lower size floor (200 bytes) than waves (1000 bytes).
        EXPECT_GT(file.size(), 200) << file.filePath().toStdString();
    }
}

TEST(SoundFiles, GameNamesResolveInTheProgramFolder)
{
    // The game's backslash form with a leading separator resolves to the same path as the plain
    // relative form on the next line.
    EXPECT_EQ(SdlSoundOutput::resolveGameFile("/opt/game", R"(\sound\look.wav)"), "/opt/game/sound/look.wav");
    EXPECT_EQ(SdlSoundOutput::resolveGameFile("/opt/game", "sound/look.wav"), "/opt/game/sound/look.wav");
}

} // namespace
} // namespace dusk
