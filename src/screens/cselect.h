#pragma once
// The start screen: create a character (class, description, portrait, name) or load one, and the
// only way to end the program from within the game.
#include "../widgets/screen.h"
#include "ui_cselect.h"

namespace dusk {

class Game;

class CSelect final : public Screen {
    Q_OBJECT
public:
    explicit CSelect(Game& game);
    void load() override;

private:
    void New();
    void ClassSelected(int code);
    void Create();
    void Naming();
    void Continue();
    void Reset();
    void Load();
    void Quit();

    QList<QRadioButton*> options() const;

    Game& game_;
    Ui::cselect ui;
};

} // namespace dusk
