#pragma once
// The character view: the whole character, where levels are gained, the character saved and
// loaded, the realm entered, and the Ring of Return used.
#include "../widgets/screen.h"
#include "ui_cview.h"

namespace dusk {

class Game;

class CView final : public Screen {
    Q_OBJECT
public:
    explicit CView(Game& game);
    void load() override;

private:
    void RefreshCharacter();
    void ShowMessage(const QString& text);
    void ShowIcon(PictureBox* box, const QString& icon);

    void ExitViewStats();
    void EnterTheRealm();
    void QuitGame();
    void SaveChar();
    void LoadChar();
    void RingOfRegeneration();
    void AmuletOfAttributes();
    void RingOfReturn();
    void ReturnToTown();

    Game& game_;
    Ui::Cview ui;
};

} // namespace dusk
