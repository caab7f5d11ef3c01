#include "save_target.h"
#include "core/savefile.h"
#include <cstdio>
#include <cstdlib>

namespace dusk {

namespace {

[[noreturn]] void broken(const char* promise)
{
    std::fprintf(stderr, "save reader: %s\n", promise);
    std::abort();
}

// A character unlike any the game makes, so that a half-done read shows.
Character sentinel()
{
    Character pc;
    pc.pclass = 9;
    pc.pname = QStringLiteral("untouched");
    pc.plvl = 77;
    pc.pexp = 123456;
    pc.php = -5;
    pc.prayed = -1;
    pc.inrealm = -1;
    pc.special[7] = 42;
    return pc;
}

} // namespace

std::string fuzzSave(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Character before = sentinel();
    Character pc = before;
    i16 tier = 33;
    const LoadResult r = readSave(bytes, pc, tier);
    if (!r.ok) {
        if (!(pc == before) || tier != 33) broken("a refused file changed the character");
        if (r.line < 1 || r.line > kSaveLines) broken("a refusal names no line of the file");
        if (r.reason.isEmpty()) broken("a refusal gives no reason");
        return "refused: line " + std::to_string(r.line) + ": " + r.reason.toStdString();
    }
    // the fields a save does not hold are the reader's to leave alone
    if (pc.prayed != before.prayed || pc.inrealm != before.inrealm || pc.pnextexp != before.pnextexp)
        broken("a load changed a field that is not in the file");
    // what loads is saved: saving and loading agree on every limit
    if (!checkSave(pc, tier).ok) broken("a loaded character would not be saved");
    const QByteArray again = writeSave(pc, tier);
    Character back = sentinel();
    i16 tierBack = 0;
    const LoadResult r2 = readSave(again, back, tierBack);
    if (!r2.ok) broken("a loaded character, saved again, does not load");
    if (writeSave(back, tierBack) != again || tierBack != tier) broken("a loaded character, saved again, loads different");
    return "loads whole: " + pc.pname.toStdString() + " the " + pc.pclassname.toStdString() + ", level "
           + std::to_string(pc.plvl) + ", town " + std::to_string(tier);
}

} // namespace dusk
