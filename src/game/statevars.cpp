#include "statevars.h"
#include "game.h"
#include "playeraction.h"
#include <limits>

namespace dusk {

QString quoted(const QString& text) { return escapedText(text); }

namespace {

template <typename Int>
bool parseInt(const QString& text, Int& out)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(v);
    return true;
}

template <typename Int>
StateVar number(const QString& name, Int& field)
{
    return {name, [&field] { return QString::number(field); },
            [&field](const QString& v) { return parseInt(v, field); }};
}

StateVar text(const QString& name, QString& field)
{
    return {name, [&field] { return quoted(field); },
            [&field](const QString& v) {
                field = v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')) ? v.mid(1, v.size() - 2) : v;
                return true;
            }};
}

StateVar cell(const QString& name, NumberCell& field)
{
    return {name, [&field] { return field.set ? QString::number(field.number) : QString(); },
            [&field](const QString& v) {
                if (v.isEmpty()) {
                    field = NumberCell{};
                    return true;
                }
                i16 n = 0;
                if (!parseInt(v, n)) return false;
                field = n;
                return true;
            }};
}

} // namespace

std::vector<StateVar> stateVars(Game& game)
{
    Character& c = game.pc;
    TravelState& t = game.travel;
    MonsterState& m = game.mon;
    FightState& f = game.fight;
    ShopState& s = game.shop;
    std::vector<StateVar> v = {
        number("pclass", c.pclass), text("pclassname", c.pclassname), text("pspare", c.pspare),
        text("pname", c.pname), number("intown", c.intown), number("inrealm", c.inrealm),
        number("prayed", c.prayed), number("plvl", c.plvl), number("pexp", c.pexp),
        number("pnextexp", c.pnextexp), number("pgold", c.pgold), number("pstr", c.pstr),
        number("pwis", c.pwis), number("pdex", c.pdex), number("pagi", c.pagi), number("pcon", c.pcon),
        number("psta", c.psta), number("pspeed", c.pspeed), number("pattr8", c.pattr8), number("php", c.php),
        number("pmaxhp", c.pmaxhp), number("pmp", c.pmp), number("pmaxmp", c.pmaxmp), number("pabi", c.pabi),
        number("pmaxabi", c.pmaxabi), number("patk", c.patk), number("pdef", c.pdef), cell("pac", c.pac),
        number("resv1", c.resv1), number("resv2", c.resv2), number("parmor", c.parmor),
        text("parmorname", c.parmorname), number("pmelee", c.pmelee), text("pmeleename", c.pmeleename),
        number("pranged", c.pranged), text("prangedname", c.prangedname), number("poffspell", c.poffspell),
        text("poffspellname", c.poffspellname), number("pdefspell", c.pdefspell),
        text("pdefspellname", c.pdefspellname), number("predpot", c.predpot), number("pbluepot", c.pbluepot),
        number("pgreenpot", c.pgreenpot), number("pblackpot", c.pblackpot), number("resv3", c.resv3),
        number("resv4", c.resv4), number("resv5", c.resv5), number("resv6", c.resv6),
        number("predmax", c.predmax), number("pbluemax", c.pbluemax), number("pgreenmax", c.pgreenmax),
        number("pblackmax", c.pblackmax), number("resv7", c.resv7), number("resv8", c.resv8),
        number("resv9", c.resv9), number("resv10", c.resv10), number("shopreturn", c.shopreturn),
        // the trip
        number("route", t.route), number("tier", t.tier), text("destname", t.destname),
        text("originname", t.originname), text("placename", t.placename), number("danger", t.danger),
        number("traveldist", t.traveldist), number("travelsub", t.travelsub), number("travelstep", t.travelstep),
        number("regentick", t.regentick), number("msgticks", t.msgticks), number("restcount", t.restcount),
        // the monster
        text("monname", m.monname), number("monrank", m.monrank), number("monhp", m.monhp),
        number("monbase", m.monbase), number("monatk", m.monatk), number("mondef", m.mondef),
        number("mondist", m.mondist), number("monactive", m.monactive), number("infight", m.infight),
        number("bossfight", m.bossfight), number("storyfight", m.storyfight),
        number("storyfoe", m.storyfoe),
        // the fight
        number("pattackval", f.pattackval), number("pdamage", f.pdamage), number("mattackval", f.mattackval),
        number("mdamage", f.mdamage), number("abilitybonus", f.abilitybonus), number("shieldbonus", f.shieldbonus),
        number("defendbonus", f.defendbonus), number("strroll", f.strroll), number("wisroll", f.wisroll),
        number("agiroll", f.agiroll), number("dexroll", f.dexroll), number("rangedshot", f.rangedshot),
        number("monmove", f.monmove),
        // the shop's category and the pending purchase
        number("shopcat", s.shopcat), text("buyname", s.buyname), number("buyvalue", s.buyvalue),
        number("buycredit", s.buycredit), number("buyallowed", s.buyallowed), number("buytoolow", s.buytoolow),
        number("buyranged", s.buyranged), number("buyoffspell", s.buyoffspell), number("buypotslot", s.buypotslot),
        number("buypotmax", s.buypotmax), number("buypotcount", s.buypotcount), number("buycost", s.buycost),
        number("sellprice", s.sellprice),
    };
    for (int k = 0; k < 8; ++k) {
        v.push_back(text(QStringLiteral("potname%1").arg(k + 1), c.potname[k]));
        v.push_back(cell(QStringLiteral("special%1").arg(k + 1), c.special[k]));
    }
    // the town's stock: weaponname1, weaponval1, ... potionval8
    for (int k = 0; k < 8; ++k) {
        const QString n = QString::number(k + 1);
        v.push_back(text(QStringLiteral("weaponname") + n, s.weaponname[k]));
        v.push_back(number(QStringLiteral("weaponval") + n, s.weaponval[k]));
        v.push_back(text(QStringLiteral("armorname") + n, s.armorname[k]));
        v.push_back(number(QStringLiteral("armorval") + n, s.armorval[k]));
        v.push_back(text(QStringLiteral("spellname") + n, s.spellname[k]));
        v.push_back(number(QStringLiteral("spellval") + n, s.spellval[k]));
        v.push_back(text(QStringLiteral("potionname") + n, s.potionname[k]));
        v.push_back(number(QStringLiteral("potionval") + n, s.potionval[k]));
    }
    return v;
}

} // namespace dusk
