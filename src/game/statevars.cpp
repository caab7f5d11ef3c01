/*
 * Builds the script mode's get and set variables from the field tables of the game's five records.
 * Each field's accessor, held in a variant, is visited to choose how its value is written and
 * read: texts through quoted(), cells that may be empty as an empty string or an i16, and other
 * numbers as their own integer type with a range check. The closures hold references into the
 * Game's records, so the list is only good while that Game lives.
 */
#include "statevars.h"
#include "game.h"
#include "playeraction.h"
#include "../core/fields.h"
#include <limits>
#include <type_traits>
#include <variant>

namespace dusk {

QString quoted(const QString& text) { return escapedText(text); }

namespace {

template <typename Int>
bool parseInt(const QString& text, Int& out)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // Reads through a 64-bit value and refuses anything outside Int's range, so 40000 fails for an
    // i16 instead of wrapping.
    if (!ok || v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(v);
    return true;
}

// The variable of one field of a record: numbers plain, texts quoted, empty cells empty; set takes
// any value of the field's type.
template <typename R>
StateVar variable(const Field<R>& f, R& record)
{
    return std::visit(
        [&](const auto& member) -> StateVar {
            using T = typename std::decay_t<decltype(member)>::Value;
            T& field = member.of(record);
            if constexpr (std::is_same_v<T, QString>) {
                return {f.name, [&field] { return quoted(field); },
                        [&field](const QString& v) {
                            // Drops one pair of outer quotes when the value starts and ends with
                            // one, and otherwise takes the value as it stands; a lone double quote
                            // stays a one-character text. Setting a text never fails.
                            field = v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))
                                        ? v.mid(1, v.size() - 2)
                                        : v;
                            return true;
                        }};
            } else if constexpr (std::is_same_v<T, NumberCell>) {
                return {f.name, [&field] { return field.set ? QString::number(field.number) : QString(); },
                        [&field](const QString& v) {
                            // An empty value unsets the cell, which get then prints as empty.
                            if (v.isEmpty()) {
                                field = NumberCell{};
                                return true;
                            }
                            i16 n = 0;
                            if (!parseInt(v, n)) return false;
                            field = n;
                            return true;
                        }};
            } else {
                return {f.name, [&field] { return QString::number(field); },
                        [&field](const QString& v) { return parseInt(v, field); }};
            }
        },
        f.ref);
}

template <typename R>
void addVariables(std::vector<StateVar>& vars, const std::vector<Field<R>>& fields, R& record)
{
    for (const Field<R>& f : fields) vars.push_back(variable(f, record));
}

} // namespace

std::vector<StateVar> stateVars(Game& game)
{
    std::vector<StateVar> v;
    // The variables come in the order character, travel, monster, fight, shop, each in its table's
    // order.
    addVariables(v, characterFields(), game.pc);
    addVariables(v, travelFields(), game.travel);
    addVariables(v, monsterFields(), game.mon);
    addVariables(v, fightFields(), game.fight);
    addVariables(v, shopFields(), game.shop);
    return v;
}

} // namespace dusk
