/*
 * Shows the current town's stock on eight item buttons and pictures, one category at a time, and
 * hands a picked slot to the merchant window. load resets the pending purchase and restocks
 * ShopState for travel.tier before showing potions, so the lists pickItem and the dialog read
 * belong to this town. ShowCategory records the category in shopcat, which pickItem and buy later
 * read.
 */
#include "shop.h"
#include "catalogue.h"
#include "merchant.h"
#include "../game/forms.h"
#include "../game/game.h"

namespace dusk {

Shop::Shop(Game& game) : Screen(game.screens, forms::Shop), game_(game)
{
    ui.setupUi(this);
    // Button and picture k show slot k + 1; the clicked lambda passes the 1-based slot that
    // pickItem expects.
    items_[0] = ui.Command1, items_[1] = ui.Command2, items_[2] = ui.Command3, items_[3] = ui.Command4;
    items_[4] = ui.Command5, items_[5] = ui.Command6, items_[6] = ui.Command7, items_[7] = ui.Command8;
    pictures_[0] = ui.Image1, pictures_[1] = ui.Image2, pictures_[2] = ui.Image3, pictures_[3] = ui.Image4;
    pictures_[4] = ui.Image5, pictures_[5] = ui.Image6, pictures_[6] = ui.Image7, pictures_[7] = ui.Image8;
    for (int k = 0; k < shop::kSlots; ++k)
        connect(items_[k], &QPushButton::clicked, this, [this, k] { PickItem(k + 1); });
    connect(ui.Command9, &QPushButton::clicked, this, [this] { ShowCategory(i16(shop::Category::Weapons)); });
    connect(ui.Command10, &QPushButton::clicked, this, [this] { ShowCategory(i16(shop::Category::Armour)); });
    connect(ui.Command11, &QPushButton::clicked, this, [this] { ShowCategory(i16(shop::Category::Magic)); });
    connect(ui.Command12, &QPushButton::clicked, this, [this] { ShowCategory(i16(shop::Category::Potions)); });
    connect(ui.pview, &QPushButton::clicked, this, &Shop::ViewStats);
    connect(ui.Command13, &QPushButton::clicked, this, &Shop::ExitShop);
    prepareControls();
}

void Shop::load()
{
    // intown is false while in the shop; ViewStats sets it true before opening the character view.
    game_.pc.intown = kFalse;
    shop::openPurchase(game_.shop);
    shop::loadStock(game_.shop, game_.travel.tier);
    ShowCategory(i16(shop::Category::Potions)); // every visit starts on the potions
}

void Shop::ShowCategory(i16 category)
{
    ShopState& s = game_.shop;
    s.shopcat = category;
    // Names come from the lists loadStock filled, and pictures straight from the catalogue for the
    // same tier; any other category shows the potion names.
    const QString* names = s.potionname;
    switch (static_cast<shop::Category>(category)) {
    case shop::Category::Weapons: names = s.weaponname; break;
    case shop::Category::Armour: names = s.armorname; break;
    case shop::Category::Magic: names = s.spellname; break;
    case shop::Category::Potions: break;
    }
    for (int slot = 1; slot <= shop::kSlots; ++slot) {
        items_[slot - 1]->setText(names[slot - 1]);
        const auto& item = shop::stockItem(static_cast<shop::Category>(category), slot, game_.travel.tier);
        game_.pictures.show(*pictures_[slot - 1], PictureKind::Bitmap, QString::fromLatin1(item.picture));
    }
}

void Shop::PickItem(int slot)
{
    shop::pickItem(game_.shop, game_.pc, slot);
    // The pending purchase is filled before the dialog opens, because the dialog's load reads it.
    game_.screens.show(forms::ShopDialog, true);
}

void Shop::ViewStats()
{
    game_.pc.intown = kTrue;
    game_.screens.show(forms::Cview);
}

void Shop::ExitShop() { game_.screens.close(forms::Shop); }

} // namespace dusk
