#include "screens.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../screens/cselect.h"
#include "../screens/cview.h"

namespace dusk {

void defineScreens(Game& game)
{
    game.screens.define(forms::cselect, [&game] { return new CSelect(game); });
    game.screens.define(forms::Cview, [&game] { return new CView(game); });
}

} // namespace dusk
