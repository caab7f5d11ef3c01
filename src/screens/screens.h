#pragma once
namespace dusk {
class Game;
// Tells the screen registry how to load each screen of the game.
void defineScreens(Game& game);
} // namespace dusk
