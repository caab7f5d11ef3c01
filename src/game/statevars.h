#pragma once
// The game's state variables by their game names, for the script mode's get and set: one for
// each field of the tables of core/fields.h.
#include <QString>
#include <functional>
#include <vector>

namespace dusk {

class Game;

struct StateVar {
    QString name;
    std::function<QString()> get;             // numbers plain, texts quoted, empty cells empty
    std::function<bool(const QString&)> set;  // false when the value does not fit the variable
};

std::vector<StateVar> stateVars(Game& game);

// A text as the script mode prints it: quoted, with \r, \n, \" and \\ escaped (and the rare tab or
// other control character too), as set reads it back.
QString quoted(const QString& text);

} // namespace dusk
