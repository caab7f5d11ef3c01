/*
 * Maps picture names to SVG resources compiled into the program and draws them. Three fixed name
 * lists (bitmaps, icons, screen pictures) decide which names lookup accepts; lookup trims and
 * lower-cases a name and builds ":/folder/name.svg". show puts the resource into a PictureBox
 * along with a callback that reads the SVG through renderer only when the box needs it. renderer
 * caches each resource's QSvgRenderer in loaded_, failures included, and asked_ records what was
 * shown. draw and contactSheet render through the same cache, and resources are registered once,
 * before the first lookup.
 */
#include "pictures.h"
#include "../platform/logging.h"
#include "../platform/picturebox.h"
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

// Matching ignores case and surrounding spaces: " Goblin1 " becomes "goblin1", which is listed,
// and gives ":/pictures/goblin1.svg". A name not in the list gives nothing, without the resources
// ever being consulted.
std::optional<QString> lookup(const QStringList& names, const QString& folder, const QString& name)
{
    PictureCatalogue::registerResources();
    const QString lower = name.trimmed().toLower();
    if (!names.contains(lower)) return std::nullopt;
    return QStringLiteral(":/%1/%2.svg").arg(folder, lower);
}

} // namespace

const QStringList& PictureCatalogue::bitmapNames()
{
    // This list is what makes a name valid for bitmap(). A picture's file cannot be reached until
    // its name is added here, in lower case, because lookup lower-cases before comparing.
    static const QStringList names = {
        // places
        "safehaven", "eclipse", "path", "trees", "druidring", "goblintunnel", "tunnelleft", "tunnelright",
        "tunnellight", "cavefort",
        // monsters and story characters
        "rat", "bat", "orc", "griff", "mudman", "minotaur", "goblin1", "goblin2", "goblinlord", "dragskelly",
        "elemental", "evileye", "zisik", "kelorf", "bamor", "reaper",
        // townsfolk
        "maxi", "cleric", "crys", "nommad", "aamadar", "gael", "galane", "noele", "brellan", "laksmi",
        // weapons
        "staff1", "magicstaff1", "magicstaff2", "daggers1", "bow1", "bow2", "short1", "longsword1", "longsword2",
        "axe1", "axe2", "twohander1",
        // armour
        "cloak1", "cloak2", "robe1", "leather1", "xleather1", "xleather2", "banded1", "chain1", "ringmail1",
        "plate1", "plate2",
        // spells and potions
        "scroll1", "book1", "potion1",
        // class portraits, by class code
        "101", "102", "103", "104",
    };
    return names;
}

const QStringList& PictureCatalogue::iconNames()
{
    // The same rule as bitmapNames: lower-case names, one per icon file under the icons folder.
    static const QStringList names = {"shield", "bezerk", "poison", "eye",     "kill",
                                      "ring1",  "ring2",  "amulet1", "active1", "a1"};
    return names;
}

const QStringList& PictureCatalogue::screenPictureNames()
{
    static const QStringList names = {"title", "merchant"};
    return names;
}

QString PictureCatalogue::windowIcon()
{
    registerResources();
    // This name is not checked against any list; the path is returned as it stands.
    return QStringLiteral(":/icons/duskwander.svg");
}

std::optional<QString> PictureCatalogue::bitmap(const QString& name) { return lookup(bitmapNames(), "pictures", name); }
std::optional<QString> PictureCatalogue::icon(const QString& name) { return lookup(iconNames(), "icons", name); }
std::optional<QString> PictureCatalogue::screenPicture(const QString& name) { return lookup(screenPictureNames(), "screens", name); }

// For a name found in more than one list, the bitmap wins, then the icon.
std::optional<QString> PictureCatalogue::any(const QString& name)
{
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
        box.setPicture(name, nullptr);
        return;
    }
    // The callback below captures this, so the catalogue must outlive any box that may still call
    // it.
    qCDebug(logPictures, "%s shows %s", qUtf8Printable(box.objectName()), qUtf8Printable(*resource));
    // read only if the box draws it itself: one drawn ahead on a worker needs no reading here
    box.setPicture(name, *resource, [this, source = *resource] { return renderer(source); });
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
    // Each name comes from the very list that lookup checks, and all the listed names are already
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
