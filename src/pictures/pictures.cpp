/*
 * Holds the game's pictures as fixed tables of names with plain-words descriptions. The name lists
 * that gate lookup are built from these tables, and lookup maps a name to an SVG resource compiled
 * into the program by trimming and lower-casing it and building ":/folder/name.svg". show puts the
 * resource into a PictureBox with its description, along with a callback that reads the SVG
 * through renderer only when the box needs it. renderer caches each resource's QSvgRenderer in
 * loaded_, failures included, and asked_ records what was shown. draw and contactSheet render
 * through the same cache.
 */
#include "pictures.h"
#include "../system/logging.h"
#include "../widgets/picturebox.h"
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

// The pictures live in a static library, so their resources are registered by hand.
static void registerPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace dusk {

void PictureCatalogue::registerResources()
{
    // A function-local static is initialised only once, even across threads, so repeated calls
    // register the resources a single time.
    static const bool registered = [] {
        registerPictureResources();
        return true;
    }();
    (void)registered;
}

namespace {

std::optional<QString> lookup(const QStringList& names, const QString& folder, const QString& name)
{
    // Registration comes before any resource path is handed out, so each of the three lookups
    // makes the resources available by itself.
    PictureCatalogue::registerResources();
    // Matching ignores case and surrounding spaces: " Goblin1 " becomes "goblin1", which is
    // listed, and gives ":/pictures/goblin1.svg". A name not in the list gives nothing, without
    // the resources ever being consulted.
    const QString lower = name.trimmed().toLower();
    if (!names.contains(lower)) return std::nullopt;
    return QStringLiteral(":/%1/%2.svg").arg(folder, lower);
}

} // namespace

namespace {

// Every picture the game carries, by name, with what it shows in a few plain words: the words a
// screen reader says for it. A picture cannot be added without them.
struct Described {
    // The key that both lookup and shownBy compare against. It must be lower case and hold no
    // surrounding spaces, because callers' names are trimmed and lower-cased before comparing.
    const char* name;
    const char* shows;
};

// The order here is the order of bitmapNames and so of the contact sheet. A repeated name would
// appear twice on the sheet, and shownBy would only ever return its first description.
const Described kBitmaps[] = {
    // places
    {"safehaven", "Safe Haven's square"},
    {"eclipse", "The city of Eclipse under a red sky"},
    {"path", "A path through the hills"},
    {"trees", "A trail through the woods"},
    {"druidring", "An ancient druid ring"},
    {"goblintunnel", "The mouth of a tunnel"},
    {"tunnelleft", "A tunnel turning left"},
    {"tunnelright", "A tunnel turning right"},
    {"tunnellight", "A tunnel with light at its end"},
    {"cavefort", "A stronghold in a cavern"},
    // monsters and story characters
    {"rat", "A rat"},
    {"bat", "A bat"},
    {"orc", "An orc"},
    {"griff", "A griffin"},
    {"mudman", "A mud man"},
    {"minotaur", "A minotaur"},
    {"goblin1", "A goblin"},
    {"goblin2", "A goblin warrior"},
    {"goblinlord", "A goblin lord"},
    {"dragskelly", "A skeleton dragon"},
    {"elemental", "An earth elemental"},
    {"evileye", "A floating eye"},
    {"zisik", "Zisikpus"},
    {"kelorf", "Kelorf"},
    {"bamor", "Bamor in a cave"},
    {"reaper", "The reaper"},
    // townsfolk
    {"maxi", "Maxi, the guild master"},
    {"cleric", "The cleric of the church"},
    {"crys", "Crys in the taproom"},
    {"nommad", "The Tome Keeper among his books"},
    {"aamadar", "Aamadar, priest of the temple"},
    {"gael", "Gaelfinn at the edge of the woods"},
    {"galane", "Galane by candlelight"},
    {"noele", "Noele of the guild hall"},
    {"brellan", "Brellan in the guardhouse"},
    {"laksmi", "Laksmi in a street of Eclipse"},
    // weapons
    {"staff1", "A wooden staff"},
    {"magicstaff1", "A staff crowned with a blue crystal"},
    {"magicstaff2", "A black oak staff"},
    {"daggers1", "A pair of daggers"},
    {"bow1", "An elm bow"},
    {"bow2", "A red yew bow"},
    {"short1", "A short sword"},
    {"longsword1", "A long sword"},
    {"longsword2", "A long sword of bright steel"},
    {"axe1", "An axe"},
    {"axe2", "A double-bladed axe"},
    {"twohander1", "A two-handed sword"},
    // armour
    {"cloak1", "A brown wool cloak"},
    {"cloak2", "A green wool cloak"},
    {"robe1", "A deep blue robe"},
    {"leather1", "A leather jerkin"},
    {"xleather1", "A hardened leather jerkin"},
    {"xleather2", "Leather armour set with steel plates"},
    {"banded1", "Banded mail"},
    {"chain1", "A coat of chain mail"},
    {"ringmail1", "A coat of ring mail"},
    {"plate1", "A steel breastplate"},
    {"plate2", "A suit of plate armour"},
    // spells and potions
    {"scroll1", "A spell scroll"},
    {"book1", "A spell book"},
    {"potion1", "A potion"},
    // class portraits, by class code
    {"101", "A warrior"},
    {"102", "A wizard"},
    {"103", "A ranger"},
    {"104", "A rogue"},
};

// Icons live under the icons folder; the same lower-case, one-row-per-name rule applies.
const Described kIcons[] = {
    {"shield", "A shield"},
    {"bezerk", "A clenched fist"},
    {"poison", "A drop of venom"},
    {"eye", "A watchful eye"},
    {"kill", "A skull"},
    {"ring1", "Ring of Return"},
    {"ring2", "Ring of Regeneration"},
    {"amulet1", "Amulet of Attributes"},
    {"active1", "A golden starburst"},
    {"a1", "The sun setting over the land"},
};

// Pictures that belong to one screen; show marks their boxes opaque.
const Described kScreenPictures[] = {
    {"title", "An adventurer on a ridge looks toward a far castle at sunset"},
    {"merchant", "The merchant among his wares"},
};

// N comes from the array's own type, so the loop covers the whole table whatever its length.
template <std::size_t N>
QStringList namesOf(const Described (&pictures)[N])
{
    QStringList names;
    for (const Described& p : pictures) names.append(QString::fromLatin1(p.name));
    return names;
}

template <std::size_t N>
QString shownBy(const Described (&pictures)[N], const QString& name)
{
    // A linear search with the same trimming and lower-casing as lookup: " GOBLIN1 " finds
    // "goblin1" and gives "A goblin". A name not in the table gives an empty string.
    const QString lower = name.trimmed().toLower();
    for (const Described& p : pictures)
        if (lower == QLatin1String(p.name)) return QString::fromLatin1(p.shows);
    return {};
}

} // namespace

const QStringList& PictureCatalogue::bitmapNames()
{
    // Built from the table on the first call, so the table is the only place where a bitmap name
    // is added.
    static const QStringList names = namesOf(kBitmaps);
    return names;
}

const QStringList& PictureCatalogue::iconNames()
{
    static const QStringList names = namesOf(kIcons);
    return names;
}

const QStringList& PictureCatalogue::screenPictureNames()
{
    static const QStringList names = namesOf(kScreenPictures);
    return names;
}

QString PictureCatalogue::description(PictureKind kind, const QString& name)
{
    // Each kind looks only in its own table, so description(Icon, "rat") is empty even though rat
    // is a bitmap.
    switch (kind) {
    case PictureKind::Bitmap: return shownBy(kBitmaps, name);
    case PictureKind::Icon: return shownBy(kIcons, name);
    case PictureKind::ScreenPicture: return shownBy(kScreenPictures, name);
    }
    // Reached only for a PictureKind value outside the three named ones.
    return {};
}

QString PictureCatalogue::windowIcon()
{
    // The window icon is not checked against any list; the path is returned as it stands.
    registerResources();
    return QStringLiteral(":/icons/duskwander.svg");
}

std::optional<QString> PictureCatalogue::bitmap(const QString& name) { return lookup(bitmapNames(), "pictures", name); }
std::optional<QString> PictureCatalogue::icon(const QString& name) { return lookup(iconNames(), "icons", name); }
std::optional<QString> PictureCatalogue::screenPicture(const QString& name) { return lookup(screenPictureNames(), "screens", name); }

std::optional<QString> PictureCatalogue::any(const QString& name)
{
    // For a name found in more than one list, the bitmap wins, then the icon.
    if (auto found = bitmap(name)) return found;
    if (auto found = icon(name)) return found;
    return screenPicture(name);
}

void PictureCatalogue::show(PictureBox& box, PictureKind kind, const QString& name)
{
    std::optional<QString> resource;
    switch (kind) {
    case PictureKind::Bitmap: resource = bitmap(name); break;
    case PictureKind::Icon: resource = icon(name); break;
    case PictureKind::ScreenPicture: resource = screenPicture(name); break;
    }
    if (!resource) {
        // This set is a static of the member function, so it is shared by every catalogue and
        // never shrinks. A missing name shown again and again is logged once.
        static QSet<QString> said;
        if (!said.contains(name)) {
            said.insert(name);
            qCWarning(logPictures, "there is no picture named \"%s\"; the picture box stays blank", qUtf8Printable(name));
        }
        box.setPicture(name, nullptr); // and no description
        return;
    }
    // The callback below captures this, so the catalogue must outlive any box that may still call
    // it.
    qCDebug(logPictures, "%s shows %s", qUtf8Printable(box.objectName()), qUtf8Printable(*resource));
    // read only if the box draws it itself: one drawn ahead on a worker needs no reading here
    box.setPicture(name, *resource, [this, source = *resource] { return renderer(source); });
    // The resource was found in the list built from this kind's table, and every row has a
    // non-empty description, so the box always gets words here.
    box.setDescription(description(kind, name));
    box.setOpaque(kind == PictureKind::ScreenPicture); // a screen's own picture is drawn edge to edge
    // The resource is recorded here rather than in renderer, because a box whose drawing was made
    // elsewhere never runs the callback.
    asked_.insert(*resource);
}

std::shared_ptr<QSvgRenderer> PictureCatalogue::renderer(const QString& resource)
{
    // A failed load is cached too, as a null pointer. An invalid resource is therefore tried once,
    // and later calls return null straight away.
    auto found = loaded_.constFind(resource);
    if (found != loaded_.constEnd()) return *found;
    auto svg = std::make_shared<QSvgRenderer>(resource);
    if (!svg->isValid()) svg.reset();
    loaded_.insert(resource, svg);
    return svg;
}

QImage PictureCatalogue::draw(const QString& resource, const QSize& size)
{
    // The image starts transparent, so a resource that cannot be loaded yields an empty image of
    // the asked size. A loaded SVG fills the whole size.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (auto svg = renderer(resource)) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}

QImage PictureCatalogue::contactSheet()
{
    struct Entry { QString name, resource; };
    QList<Entry> entries;
    // Each name comes from the very list that lookup checks, and the table names are already
    // trimmed and lower-case, so the optional always holds a value.
    for (const QString& n : bitmapNames()) entries.append({n.toUpper(), *bitmap(n)});
    for (const QString& n : iconNames()) entries.append({n.toUpper() + QStringLiteral(" (icon)"), *icon(n)});
    for (const QString& n : screenPictureNames()) entries.append({n + QStringLiteral(" (screen)"), *screenPicture(n)});
    entries.append({QStringLiteral("window icon"), windowIcon()});

    constexpr int columns = 6, cell = 330, caption = 20, margin = 8;
    // Rows round up: 13 entries give (13 + 5) / 6 = 3 rows, the last holding one picture.
    const int rows = (int(entries.size()) + columns - 1) / columns;
    QImage sheet(columns * cell, rows * (cell + caption), QImage::Format_RGB32);
    sheet.fill(QColor(0x30, 0x2a, 0x26));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    for (int k = 0; k < entries.size(); ++k) {
        // Each cell is 330 wide and 350 tall (the picture plus the 20 px caption). Entry k sits at
        // column k % 6 and row k / 6, inset by the 8 px margin into a 314 px square. For example,
        // k = 7 gives a box at (338, 358).
        const QRect box((k % columns) * cell + margin, (k / columns) * (cell + caption) + margin,
                        cell - 2 * margin, cell - 2 * margin);
        auto svg = renderer(entries[k].resource);
        QString label = entries[k].name;
        if (svg) {
            QSize size = svg->defaultSize();
            // A picture no larger than 100x130 is tripled, so 32x32 becomes 96x96. Anything then
            // too big for the 314 px box shrinks to fit while keeping its shape.
            if (size.width() <= 100 && size.height() <= 130) size *= 3; // icons, portraits, items: bigger
            if (size.width() > box.width() || size.height() > box.height())
                size.scale(box.size(), Qt::KeepAspectRatio);
            painter.save();
            painter.setClipRect(QRect(box.topLeft(), size)); // nothing drawn beyond the picture's frame
            svg->render(&painter, QRectF(box.topLeft(), QSizeF(size)));
            painter.restore();
            // The caption gives the SVG's own size, not the size it was drawn at.
            label += QStringLiteral("  %1x%2").arg(svg->defaultSize().width()).arg(svg->defaultSize().height());
        } else {
            // A resource that fails to load is drawn as a red square marked MISSING, so it stands
            // out on the sheet.
            painter.fillRect(box, QColor(0x80, 0x10, 0x10));
            label += QStringLiteral("  MISSING");
        }
        painter.setPen(QColor(0xf2, 0xe6, 0xc8));
        // The caption goes in the strip that starts 2 px under the box and is 20 px tall, which
        // stays inside the cell's height.
        painter.drawText(QRect(box.left(), box.bottom() + 2, box.width(), caption), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    return sheet;
}

} // namespace dusk
