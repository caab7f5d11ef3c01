#pragma once
// The developers' test panel: changes the character's values directly and rehearses attacks,
// a spell and two abilities by their messages alone. Only the expedition screen's hidden button
// opens it.
#include "../core/state.h"
#include "../widgets/screen.h"
#include "ui_test.h"

namespace dusk {

class Game;

class TestPanel final : public Screen {
    Q_OBJECT
public:
    explicit TestPanel(Game& game);
    void load() override;
    // The panel opens where new windows go, not centred.
    bool centred() const override { return false; }

private:
    void RefreshTestPanel();

    void AttackRehearsal();
    void RangedRehearsal();
    void SpellRehearsal();
    void PoisonRehearsal();
    void RageRehearsal();
    void LoseHitPoints();

    Game& game_;
    Ui::test ui;
};

// A pool lowered by the panel: it goes below 0 as far as a 16-bit field goes, and stops there
// rather than wrapping round to a large positive value.
i16 lowered(i16 value, int by);

} // namespace dusk
