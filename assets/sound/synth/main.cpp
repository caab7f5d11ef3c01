// dusk-sfx OUTDIR NAME... : synthesises the named sound effects into OUTDIR/NAME.wav.
//
// The build runs this with the full list of names (sounds.txt); a name without a recipe below is an
// error, and so is a recipe the list does not name, so the two cannot drift apart silently.
#include "dsp.hpp"
#include "recipes.hpp"

#include <cstdio>
#include <fstream>
#include <string_view>

namespace {

struct Sound {
    const char* name;
    sfx::Buf (*make)();
    double peakDb; // loudness of the finished file: quiet ambience, loud blows
};

// Peaks sit between -12 and -2 dBFS: the game mixes them over music, and nothing may clip.
const Sound kSounds[] = {
    {"flute1", sfx::flute1, -4.0},
    {"flute2", sfx::flute2, -4.0},
    {"flute3", sfx::flute3, -4.0},
    {"bird", sfx::bird, -6.0},
    {"birdforest", sfx::birdforest, -6.0},
    {"windbird", sfx::windbird, -5.0},
    {"waterbird", sfx::waterbird, -5.0},
    {"wingflap", sfx::wingflap, -3.0},
    {"rockfall", sfx::rockfall, -2.0},
    {"attack", sfx::attack, -2.0},
    {"rattack", sfx::rattack, -3.0},
    {"spell1", sfx::spell1, -2.0},
    {"spell2", sfx::spell2, -4.0},
    {"nomana", sfx::nomana, -5.0},
    {"noability", sfx::noability, -5.0},
    {"nopotion", sfx::nopotion, -5.0},
    {"miss", sfx::miss, -4.0},
    {"pain", sfx::pain, -3.0},
    {"getmon", sfx::getmon, -2.0},
    {"killmon", sfx::killmon, -3.0},
    {"death", sfx::death, -3.0},
    {"levelup", sfx::levelup, -4.0},
    {"heal", sfx::heal, -5.0},
    {"look", sfx::look, -9.0},
    {"pay", sfx::pay, -4.0},
    {"bezerk", sfx::bezerk, -2.0},
    {"deadeye", sfx::deadeye, -5.0},
    {"posion", sfx::posion, -5.0}, // the game's own spelling
    {"evade", sfx::evade, -4.0},
    {"bluepotion", sfx::bluepotion, -4.0},
    {"greenpotion", sfx::greenpotion, -4.0},
    {"blackpotion", sfx::blackpotion, -3.0},
};

void put16(std::ofstream& f, unsigned v)
{
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    f.write(b, 2);
}
void put32(std::ofstream& f, unsigned long v)
{
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    f.write(b, 4);
}

} // namespace

bool sfx::writeWav(const std::string& path, const Buf& b)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    const unsigned long rate = static_cast<unsigned long>(kRate);
    const unsigned long dataBytes = static_cast<unsigned long>(b.size()) * 2;
    f.write("RIFF", 4);
    put32(f, 36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, rate);
    put32(f, rate * 2); // bytes per second
    put16(f, 2);        // bytes per frame
    put16(f, 16);       // bits per sample
    f.write("data", 4);
    put32(f, dataBytes);
    for (double x : b) {
        const long v = std::clamp(std::lround(x * 32767.0), -32767L, 32767L);
        put16(f, static_cast<unsigned>(v) & 0xffffu);
    }
    return static_cast<bool>(f);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME...\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    int failures = 0;
    for (const Sound& s : kSounds) {
        bool named = false;
        for (int i = 2; i < argc; ++i) named = named || s.name == std::string_view(argv[i]);
        if (!named) {
            std::fprintf(stderr, "dusk-sfx: the recipe '%s' is not in sounds.txt, so the game never plays it\n", s.name);
            ++failures;
        }
    }
    for (int i = 2; i < argc; ++i) {
        const std::string_view want = argv[i];
        const Sound* sound = nullptr;
        for (const Sound& s : kSounds)
            if (want == s.name)
                sound = &s;
        if (!sound) {
            std::fprintf(stderr, "dusk-sfx: sounds.txt names '%s', and there is no recipe for it\n", argv[i]);
            ++failures;
            continue;
        }
        sfx::Buf b = sound->make();
        // Finishing every sound the same way: no drift, no clicks at the ends, a set peak.
        sfx::removeDc(b);
        sfx::fadeEdges(b, 0.004, 0.03);
        sfx::normalize(b, sound->peakDb);
        const std::string path = dir + "/" + sound->name + ".wav";
        if (!sfx::writeWav(path, b)) {
            std::fprintf(stderr, "dusk-sfx: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
