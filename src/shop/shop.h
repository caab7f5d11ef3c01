#pragma once
// The equipment shop: opened over a town, it shows the town's stock one category at a time; a
// picked item becomes the pending purchase and the merchant is called to price it.
#include "../core/state.h"
#include "../widgets/screen.h"
#include "ui_shop.h"

namespace dusk {

class Game;

class Shop final : public Screen {
    Q_OBJECT
public:
    explicit Shop(Game& game);
    void load() override;

private:
    // Puts a category of the stock on the eight item buttons and pictures.
    void ShowCategory(i16 category);
    void PickItem(int slot);
    void ViewStats();
    void ExitShop();

    Game& game_;
    Ui::Shop ui;
    QPushButton* items_[8];
    PictureBox* pictures_[8];
};

} // namespace dusk
