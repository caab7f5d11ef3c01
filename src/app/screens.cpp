/*
 * Registers, with the game's screen registry, one factory per form, each a lambda that builds that
 * form's screen class for the given game.
 */
#include "screens.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../screens/cselect.h"
#include "../screens/cview.h"
#include "../shop/shop.h"
#include "../shop/shopdialog.h"
#include "../towns/town.h"
#include "../expedition/encounter.h"
#include "../testpanel/testpanel.h"

namespace dusk {

void defineScreens(Game& game)
{
    // Each lambda holds the game by reference, so the game must outlive every call the registry
    // makes to these factories.
    game.screens.define(forms::cselect, [&game] { return new CSelect(game); });
    game.screens.define(forms::Cview, [&game] { return new CView(game); });
    game.screens.define(forms::Shop, [&game] { return new Shop(game); });
    game.screens.define(forms::ShopDialog, [&game] { return new ShopDialog(game); });
    game.screens.define(forms::Area1, [&game] { return new SafeHaven(game); });
    game.screens.define(forms::Area2, [&game] { return new Eclipse(game); });
    game.screens.define(forms::Encounter, [&game] { return new Encounter(game); });
    game.screens.define(forms::test, [&game] { return new TestPanel(game); });
}

} // namespace dusk
