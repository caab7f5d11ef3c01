#pragma once
// The game's own command line: every option, in the order --help lists them (and the manual page,
// docs/duskwander.6.in, which says more of each), and the options read from it.
#include "../sound/sdlsound.h"
#include "../system/commandline.h"
#include <QString>
#include <optional>

namespace dusk {

struct GameOptions {
    QString script; // --script FILE, empty when not given
    QString record;
    QString replay;
    double scale = 0; // 0: the desktop's own scaling
    std::optional<double> speed;
    SoundChoice sound = SoundChoice::Everything;
};

class GameCommandLine : public CommandLine {
public:
    GameCommandLine();

    // The options, after read(); a combination the game does not take ends the program with status
    // 2, as a mistake on the command line does.
    GameOptions options() const;
};

} // namespace dusk
