#pragma once
// Every field of the game's state, described once: its game name, its line in the save file where
// it has one, its type, and the values a save may hold. The save file's 70 lines and the loader's
// checks (savefile.cpp) and the script mode's get and set (statevars.cpp) all walk these tables.
#include "shopstate.h"
#include "state.h"
#include <QString>
#include <variant>
#include <vector>

namespace dusk {

// The longest text a save holds, in UTF-16 units: as much as the game's own name box takes (a
// QLineEdit's longest text), so that any name a player can type can be saved and loaded again.
constexpr int kLongestText = 32767;

// Where a field lives in its record: a member ...
template <typename Record, typename T>
class Member {
public:
    using Value = T;
    constexpr Member(T Record::*member) : member_(member) {}
    T& of(Record& r) const { return r.*member_; }
    const T& of(const Record& r) const { return r.*member_; }

private:
    T Record::*member_;
};

// ... or one slot of an array member: Slot<R, T>::in<&R::array>(k).
template <typename Record, typename T>
class Slot {
public:
    using Value = T;
    template <T (Record::*Array)[8]>
    static constexpr Slot in(int slot)
    {
        return Slot([](Record& r, int k) -> T& { return (r.*Array)[k]; }, slot);
    }
    T& of(Record& r) const { return at_(r, slot_); }
    const T& of(const Record& r) const { return at_(const_cast<Record&>(r), slot_); }

private:
    constexpr Slot(T& (*at)(Record&, int), int slot) : at_(at), slot_(slot) {}
    T& (*at_)(Record&, int);
    int slot_;
};

template <typename Record>
struct Field {
    // visited as a whole: both kinds have the field's type as Value and give the field by of()
    using Ref = std::variant<Member<Record, i16>, Member<Record, i32>, Member<Record, QString>, Member<Record, NumberCell>,
                             Slot<Record, i16>, Slot<Record, QString>, Slot<Record, NumberCell>>;

    QString name; // as the game names it: the script mode's get and set take it
    Ref ref;
    int line = 0;      // its line in the save file (1 to 70); 0 when it is not saved
    bool flag = false; // a 16-bit flag, saved as #TRUE# (-1) or #FALSE# (0)
    // What a save may hold: a number from lo to hi (a cell may also be empty), a text of at most hi
    // units. A file holding anything else is refused, naming the line, and a character holding it is
    // not saved. The script mode's set takes any value of the field's type, so that the rules can be
    // tried on values no save holds.
    long long lo = 0, hi = 0;
    const char* why = nullptr; // said with a refusal, where the range alone does not tell why

    bool isText() const
    {
        return std::holds_alternative<Member<Record, QString>>(ref) || std::holds_alternative<Slot<Record, QString>>(ref);
    }
};

// The tables, each in the order of its struct.
const std::vector<Field<Character>>& characterFields();
const std::vector<Field<TravelState>>& travelFields(); // tier is saved with the character
const std::vector<Field<MonsterState>>& monsterFields();
const std::vector<Field<FightState>>& fightFields();
const std::vector<Field<ShopState>>& shopFields();

} // namespace dusk
