/*
 * Registers the character-select and character-view screens with the game's registry, each one
 * built on demand by a factory lambda.
 */
#include "screens.h"
#include "cselect.h"
#include "cview.h"
#include "../app/game.h"

namespace dusk {

void defineScreens(Game& game)
{
    game.screens.define(QStringLiteral("cselect"), [&game] { return new CSelect(game); });
    game.screens.define(QStringLiteral("Cview"), [&game] { return new CView(game); });
}

} // namespace dusk
