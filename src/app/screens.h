#pragma once
namespace dusk {
class Game;
// Tells the screen registry which class loads each screen of the game.
void defineScreens(Game& game);
} // namespace dusk
