/*
 * Builds the field tables for the character, the travel, monster and fight states and the shop,
 * each once, on first call, in a function-local static returned by reference. row derives a
 * field's default range from its C++ type; flag and upTo narrow that range afterwards. slotFields
 * expands each eight-slot array into rows named with 1 to 8 and gives them consecutive save lines.
 */
#include "fields.h"
#include <limits>
#include <type_traits>
#include <utility>

namespace dusk {

namespace {

// Held as long long so the limits of every field type fit in Field's lo and hi.
template <typename T>
constexpr long long lowest = std::numeric_limits<T>::min();
template <typename T>
constexpr long long highest = std::numeric_limits<T>::max();

// One row of a table; line is the field's save line, 0 when it is not saved.
template <typename R, typename T>
Field<R> row(const QString& name, typename Field<R>::Ref ref, int line)
{
    Field<R> f{name, ref, line};
    // Text keeps lo at 0 and caps its length at kLongestText. A NumberCell is given the i16 range.
    // i16 and i32 members take their own type's limits.
    if constexpr (std::is_same_v<T, QString>) {
        f.hi = kLongestText;
    } else if constexpr (std::is_same_v<T, NumberCell>) {
        f.lo = lowest<i16>;
        f.hi = highest<i16>;
    } else {
        f.lo = lowest<T>;
        f.hi = highest<T>;
    }
    return f;
}

template <typename R, typename T>
Field<R> field(const char* name, T R::*member, int line = 0)
{
    return row<R, T>(QString::fromLatin1(name), Member<R, T>(member), line);
}

// A flag: -1 for true, 0 for false, saved as #TRUE# or #FALSE#.
template <typename R>
Field<R> flag(const char* name, i16 R::*member, int line)
{
    // With kTrue at -1 and kFalse at 0, the range is -1 to 0.
    Field<R> f = field(name, member, line);
    f.flag = true;
    f.lo = kTrue;
    f.hi = kFalse;
    return f;
}

// A number a save holds only up to hi, and why.
template <typename R>
Field<R> upTo(Field<R> f, long long hi, const char* why)
{
    // Only the upper bound changes; lo keeps the type's lowest value.
    f.hi = hi;
    f.why = why;
    return f;
}

// The eight slots of an array member, name1 to name8; the first saved on firstLine when given.
template <auto Array, typename R>
void slotFields(std::vector<Field<R>>& table, const char* name, int firstLine = 0)
{
    using T = std::remove_extent_t<std::remove_reference_t<decltype(std::declval<R&>().*Array)>>;
    for (int k = 0; k < 8; ++k)
        table.push_back(row<R, T>(QString::fromLatin1(name) + QString::number(k + 1), Slot<R, T>::template in<Array>(k),
                                  firstLine ? firstLine + k : 0));
}

} // namespace

const std::vector<Field<Character>>& characterFields()
{
    using C = Character;
    // The lambda runs once, on the first call; C++ makes that initialisation thread-safe.
    static const std::vector<Field<C>> table = [] {
        std::vector<Field<C>> t = {
            // identity and place; a class code outside 1 to 4 is a character without a class
            field("pclass", &C::pclass, 1), field("pclassname", &C::pclassname, 2), field("pspare", &C::pspare, 4),
            field("pname", &C::pname, 5), flag("intown", &C::intown, 8), field("inrealm", &C::inrealm),
            field("prayed", &C::prayed),
            // level and money
            field("plvl", &C::plvl, 6), field("pexp", &C::pexp, 32), field("pnextexp", &C::pnextexp),
            field("pgold", &C::pgold, 33),
            // attributes
            field("pstr", &C::pstr, 24), field("pwis", &C::pwis, 25), field("pdex", &C::pdex, 26),
            field("pagi", &C::pagi, 27), field("pcon", &C::pcon, 28), field("psta", &C::psta, 29),
            field("pspeed", &C::pspeed, 30), field("pattr8", &C::pattr8, 31),
            // pools and ratings
            field("php", &C::php, 9), field("pmaxhp", &C::pmaxhp, 10), field("pmp", &C::pmp, 11),
            field("pmaxmp", &C::pmaxmp, 12), field("pabi", &C::pabi, 13), field("pmaxabi", &C::pmaxabi, 14),
            field("patk", &C::patk, 15), field("pdef", &C::pdef, 16), field("pac", &C::pac),
            field("resv1", &C::resv1, 17), field("resv2", &C::resv2, 18),
            // equipment
            field("parmor", &C::parmor, 19), field("parmorname", &C::parmorname, 36), field("pmelee", &C::pmelee, 20),
            field("pmeleename", &C::pmeleename, 34), field("pranged", &C::pranged, 21),
            field("prangedname", &C::prangedname, 35), field("poffspell", &C::poffspell, 22),
            field("poffspellname", &C::poffspellname, 37), field("pdefspell", &C::pdefspell, 23),
            field("pdefspellname", &C::pdefspellname, 38),
            // potions
            field("predpot", &C::predpot, 39), field("pbluepot", &C::pbluepot, 40),
            field("pgreenpot", &C::pgreenpot, 41), field("pblackpot", &C::pblackpot, 42),
            field("resv3", &C::resv3, 43), field("resv4", &C::resv4, 44), field("resv5", &C::resv5, 45),
            field("resv6", &C::resv6, 46), field("predmax", &C::predmax, 47), field("pbluemax", &C::pbluemax, 48),
            field("pgreenmax", &C::pgreenmax, 49), field("pblackmax", &C::pblackmax, 50),
            field("resv7", &C::resv7, 51), field("resv8", &C::resv8, 52), field("resv9", &C::resv9, 53),
            field("resv10", &C::resv10, 54),
        };
        slotFields<&C::potname>(t, "potname", 55);
        // the story: special1 the main line, special2 Kelorf's, special3 the Goblin Caves, the rest spare.
        // Every value loads: a strand at a step the story never reaches only meets no story opponent.
        slotFields<&C::special>(t, "special", 63);
        // Appended after the slots and given no line, so shopreturn is not saved.
        t.push_back(field("shopreturn", &C::shopreturn));
        return t;
    }();
    return table;
}

const std::vector<Field<TravelState>>& travelFields()
{
    using T = TravelState;
    static const std::vector<Field<T>> table = [] {
        // Of the travel fields only tier has a save line (7). Its upTo caps hi at Eclipse's code,
        // while lo stays the i16 minimum.
        std::vector<Field<T>> t = {
            field("route", &T::route),
            // entering the realm takes a town of 1 or less to Safe Haven; past Eclipse there is no town
            upTo(field("tier", &T::tier, 7), static_cast<i16>(TownCode::Eclipse), "there is no town past Eclipse"),
            field("destname", &T::destname),
            field("originname", &T::originname), field("placename", &T::placename), field("danger", &T::danger),
            field("traveldist", &T::traveldist), field("travelsub", &T::travelsub),
            field("travelstep", &T::travelstep), field("regentick", &T::regentick), field("msgticks", &T::msgticks),
            field("restcount", &T::restcount),
        };
        return t;
    }();
    return table;
}

const std::vector<Field<MonsterState>>& monsterFields()
{
    using M = MonsterState;
    // No row here has a save line, so the monster state is never saved.
    static const std::vector<Field<M>> table = {
        field("monname", &M::monname),       field("monrank", &M::monrank),     field("monhp", &M::monhp),
        field("monbase", &M::monbase),       field("monatk", &M::monatk),       field("mondef", &M::mondef),
        field("mondist", &M::mondist),       field("monactive", &M::monactive), field("infight", &M::infight),
        field("bossfight", &M::bossfight),   field("storyfight", &M::storyfight), field("storyfoe", &M::storyfoe),
    };
    return table;
}

const std::vector<Field<FightState>>& fightFields()
{
    using F = FightState;
    // No fight field is saved either; each row keeps its type's default range.
    static const std::vector<Field<F>> table = {
        field("pattackval", &F::pattackval),     field("pdamage", &F::pdamage),         field("mattackval", &F::mattackval),
        field("mdamage", &F::mdamage),           field("abilitybonus", &F::abilitybonus), field("shieldbonus", &F::shieldbonus),
        field("defendbonus", &F::defendbonus),   field("strroll", &F::strroll),         field("wisroll", &F::wisroll),
        field("agiroll", &F::agiroll),           field("dexroll", &F::dexroll),         field("rangedshot", &F::rangedshot),
        field("monmove", &F::monmove),
    };
    return table;
}

const std::vector<Field<ShopState>>& shopFields()
{
    using S = ShopState;
    static const std::vector<Field<S>> table = [] {
        std::vector<Field<S>> t = {
            // the category on show and the pending purchase
            field("shopcat", &S::shopcat),         field("buyname", &S::buyname),         field("buyvalue", &S::buyvalue),
            field("buycredit", &S::buycredit),     field("buyallowed", &S::buyallowed),   field("buytoolow", &S::buytoolow),
            field("buyranged", &S::buyranged),     field("buyoffspell", &S::buyoffspell), field("buypotslot", &S::buypotslot),
            field("buypotmax", &S::buypotmax),     field("buypotcount", &S::buypotcount), field("buycost", &S::buycost),
            field("sellprice", &S::sellprice),
        };
        // the town's stock: weaponname1, weaponval1, ... potionval8
        slotFields<&S::weaponname>(t, "weaponname");
        // Each call appends eight rows, so the 13 purchase rows are followed by 64 stock rows in
        // the order the calls run, none of them saved.
        slotFields<&S::weaponval>(t, "weaponval");
        slotFields<&S::armorname>(t, "armorname");
        slotFields<&S::armorval>(t, "armorval");
        slotFields<&S::spellname>(t, "spellname");
        slotFields<&S::spellval>(t, "spellval");
        slotFields<&S::potionname>(t, "potionname");
        slotFields<&S::potionval>(t, "potionval");
        return t;
    }();
    return table;
}

} // namespace dusk
