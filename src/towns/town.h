#pragma once
// The two towns, Safe Haven and Eclipse: twin screens with the same controls and handlers, told
// apart by their look, their music and their two ways out. Each town's form is its own Designer
// file; the handlers live here once and find the controls by their names.
#include "../core/dialogue.h"
#include "../core/state.h"
#include "../widgets/screen.h"

class QLabel;
class QPushButton;

namespace dusk {

class ClickLabel;
class Game;
class PictureBox;

class Town : public Screen {
    Q_OBJECT
protected:
    Town(Game& game, FormName form);
    // Call from the town's constructor after its form is set up.
    void bindControls();

    // Where the two departures of a town lead.
    struct Departure {
        i16 tier, route;
        i16 danger; // -1 leaves the danger of the last trip as it was
        const char* destname;
        const char* originname;
        const char* placename;
        bool closeTownFirst;
    };
    virtual Departure departure(int which) const = 0;
    // Which town this is, for the townsfolk's dialogue.
    virtual TownCode code() const = 0;

    void ShowStatusLine(const QString& levelPrefix);
    void HideStoryPanel();
    void EnableDepartures();

    Game& game_;
    const FormName self_;
    PictureBox* Image1 = nullptr;
    PictureBox* StoryImg = nullptr;
    ClickLabel* StoryTxt = nullptr;
    QLabel* StoryBack = nullptr;
    QPushButton* Travel = nullptr;
    QPushButton* Travel2 = nullptr;
    QLabel *plvllabel = nullptr, *hplabel = nullptr, *mplabel = nullptr, *abilabel = nullptr, *explabel = nullptr;

private:
    void Depart(int which);
    void EquipmentShop();
    void ViewStats();
    void QuitGame();
    void PictureClicked();

    // services.cpp: the healer, the rumours, the quest giver, the guild hall and the library
    void Healer();
    void Rumours();
    void QuestGiver();
    void GuildHall();
    void Library();
    void ShowVisit(const ServiceVisit& visit);
};

class SafeHaven final : public Town {
    Q_OBJECT
public:
    explicit SafeHaven(Game& game);
    void load() override;

private:
    Departure departure(int which) const override;
    TownCode code() const override { return TownCode::SafeHaven; }
};

class Eclipse final : public Town {
    Q_OBJECT
public:
    explicit Eclipse(Game& game);
    void load() override;

private:
    Departure departure(int which) const override;
    TownCode code() const override { return TownCode::Eclipse; }
};

} // namespace dusk
