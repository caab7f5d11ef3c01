#pragma once
// The merchant: prices the pending purchase with its trade-in credit and sells it, refuses it, or
// on the first pick of a town visit offers to buy the potions the character's class cannot use.
#include "../widgets/screen.h"
#include "ui_shopdialog.h"

namespace dusk {

class Game;

class ShopDialog final : public Screen {
    Q_OBJECT
public:
    explicit ShopDialog(Game& game);
    void load() override;

protected:
    // The window's own close button does what Cancel does.
    void closeEvent(QCloseEvent* event) override;

private:
    void Buy();
    void Cancel();
    void SellIt();

    Game& game_;
    Ui::ShopDialog ui;
    bool answered_ = false; // one of the three buttons has dealt with the pick
};

} // namespace dusk
