#pragma once
// Every screen of the game, by the name the game gives it. Screens open and close one another
// through these constants; the program registers a screen class for each (app/screens.cpp).
#include "../widgets/screen.h"

namespace dusk::forms {

inline constexpr FormName cselect{"cselect"};       // the start screen
inline constexpr FormName Cview{"Cview"};           // the character view
inline constexpr FormName Area1{"Area1"};           // Safe Haven
inline constexpr FormName Area2{"Area2"};           // Eclipse
inline constexpr FormName Encounter{"Encounter"};   // the expedition
inline constexpr FormName Shop{"Shop"};             // the equipment shop
inline constexpr FormName ShopDialog{"ShopDialog"}; // the merchant
inline constexpr FormName test{"test"};             // the developers' test panel

} // namespace dusk::forms
