#pragma once
// The pictures the game carries: bitmaps looked up by name without regard to case (or, for the
// class portraits, by number), icons by name, and the pictures that belong to one screen. Each is
// an SVG compiled into the program, read the first time it is shown.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QImage;
class QSize;
class QSvgRenderer;

namespace dusk {

class PictureBox;

enum class PictureKind { Bitmap, Icon, ScreenPicture };

class PictureCatalogue {
public:
    // The resource behind a bitmap name ("goblin1", "GOBLIN1", "101"), or nothing.
    static std::optional<QString> bitmap(const QString& name);
    // The resource behind an icon name ("ring2"), or nothing.
    static std::optional<QString> icon(const QString& name);
    // A picture of one screen: "title" (start screen), "merchant" (merchant dialog).
    static std::optional<QString> screenPicture(const QString& name);
    // Any of the three kinds, bitmaps first.
    static std::optional<QString> any(const QString& name);

    static const QStringList& bitmapNames();
    static const QStringList& iconNames();
    static const QStringList& screenPictureNames();
    // What the picture shows, in a few plain words ("Safe Haven's square", "A goblin"): what a
    // screen reader says for it. Empty for a name the catalogue does not have.
    static QString description(PictureKind kind, const QString& name);
    static QString windowIcon();
    // Makes the compiled-in pictures available; the lookups above do it themselves.
    static void registerResources();

    // Puts the named picture into a picture box, as the game's screens do everywhere. An unknown
    // name is said once on standard error and leaves the box blank: a missing picture never stops
    // the game.
    void show(PictureBox& box, PictureKind kind, const QString& name);

    // The drawing of a resource, loaded once and shared.
    std::shared_ptr<QSvgRenderer> renderer(const QString& resource);

    // The resources shown or drawn so far, each read once at the most.
    QStringList loaded() const
    {
        QStringList all = asked_.values() + loaded_.keys();
        all.removeDuplicates();
        all.sort();
        return all;
    }

    // Draws a picture as the game does, stretched into a box of the given size.
    QImage draw(const QString& resource, const QSize& size);
    // A contact sheet of every picture, each at its own size with its name under it.
    QImage contactSheet();

private:
    QHash<QString, std::shared_ptr<QSvgRenderer>> loaded_;
    QSet<QString> asked_; // shown in a box, read or not
};

} // namespace dusk
