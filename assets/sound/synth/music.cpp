// The tuned sounds: the start-screen flutes, the fanfare, the bell, the chimes and the chords.
#include "recipes.hpp"

namespace sfx {
namespace {

// ---------------------------------------------------------------- the flute

struct Note {
    double midi;
    double beats;
    bool slur = false; // slurred: glide in without tonguing
};

struct FluteStyle {
    double beat;   // seconds per beat
    double breath; // how airy the tone is
    double vibrato;
    std::uint64_t seed;
};

// A wooden flute playing a short phrase: a sine-rich tone whose upper partials grow with
// loudness, breath noise tuned to the note, a soft "chiff" where a note is tongued, vibrato that
// blooms on long notes, and a little hall around it.
Buf flutePhrase(const std::vector<Note>& notes, const FluteStyle& style, double tail)
{
    Rng rng(style.seed);
    std::vector<double> start;
    double clock = 0.10; // a breath before the first note
    for (const Note& n : notes) {
        start.push_back(clock);
        clock += n.beats * style.beat;
    }
    const double end = clock;
    Buf out = silence(end + tail);

    Osc osc;
    Svf breathLow, breathHigh, air, chiffF;
    Wander drift(rng, 3.0); // the player is not a machine
    Wander rateWobble(rng, 1.5);
    double vibPhase = 0.0;
    std::size_t idx = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        while (idx + 1 < notes.size() && t >= start[idx + 1])
            ++idx;
        const Note& n = notes[idx];
        const double s = start[idx];
        const double noteLen = n.beats * style.beat;

        // Pitch: glide from the previous note, a quick one when tongued, a lazier one slurred.
        const double target = midiHz(n.midi);
        double hz = target;
        if (idx > 0) {
            const double from = midiHz(notes[idx - 1].midi);
            hz = glide(t, s, s + (n.slur ? 0.05 : 0.025), from, target);
        }
        // Vibrato blooms after the note has settled, only on notes long enough to carry it.
        const double depth = style.vibrato * (noteLen > 0.3 ? rise(t - s, 0.18, 0.55) : 0.0);
        vibPhase += (5.1 + 0.3 * rateWobble(t)) / kRate;
        const double vib = std::sin(kTwoPi * vibPhase);
        hz *= 1.0 + depth * vib + 0.0015 * drift(t);

        // Loudness: the phrase swells in and dies away; tongued notes dip between them.
        double amp = rise(t, start[0] - 0.02, start[0] + 0.07) * fall(t, end - 0.22, end + 0.02);
        for (std::size_t k = 1; k < notes.size(); ++k)
            if (!notes[k].slur)
                amp *= 1.0 - 0.75 * swell(t, start[k] - 0.035, start[k] + 0.045, 0.42);
        if (noteLen > 0.45) // long notes lean in, then ease off
            amp *= 0.88 + 0.12 * swell(t, s, s + noteLen, 0.35);
        amp *= 1.0 + 0.9 * depth * vib * 8.0; // flutes shake in loudness as much as in pitch
        amp = std::max(amp, 0.0);

        // Tone: brighter when louder and in the lower notes.
        const double p = osc.ph.step(hz);
        const double low = clamp01((1000.0 - target) / 500.0);
        const double h2 = (0.18 + 0.22 * amp) * (0.6 + 0.4 * low);
        const double h3 = 0.07 * amp * amp;
        const double h4 = 0.025 * amp * amp;
        const double tone = std::sin(kTwoPi * p) + h2 * std::sin(2.0 * kTwoPi * p + 0.4) +
                            h3 * std::sin(3.0 * kTwoPi * p + 1.1) + h4 * std::sin(4.0 * kTwoPi * p + 2.0);

        // Breath: noise focused at the note and its octave, plus a thin hiss of air.
        const double w = rng.bi();
        const double breath = 3.6 * breathLow.tick(w, hz, 7.0).band + 2.0 * breathHigh.tick(w, 2.0 * hz, 5.0).band +
                              0.15 * air.tick(w, 5500.0, 0.7).high;

        // Chiff: the tongue releasing air at the start of a tongued note.
        double chiff = 0.0;
        for (std::size_t k = 0; k < notes.size(); ++k)
            if (k == 0 || !notes[k].slur)
                chiff += strikeEnv(t - start[k] + 0.005, 0.006, 0.018);
        const double ch = chiffF.tick(w, 2.7 * target, 1.2).band;

        out[i] = amp * tone + style.breath * std::pow(amp, 0.8) * breath + 0.22 * chiff * ch;
    }
    out = lowpass(out, 7000.0);
    addReverb(out, 0.55, 0.45, 0.45, 0.02);
    shape(out, [&](double t) { return fall(t, end + tail - 0.25, end + tail); });
    return out;
}

// ---------------------------------------------------------------- a brass voice

// One brass note: a sawtooth whose filter opens with the breath, a small scoop up into the pitch
// and a slow vibrato if it is held.
Buf brassNote(double midi, double hold, double loud)
{
    const double hz = midiHz(midi);
    const double len = hold + 0.25;
    Osc a, b;
    Svf filt;
    return render(len, [&](double t) {
        const double env = rise(t, 0.0, 0.025) * (0.8 + 0.2 * std::exp(-t / 0.08)) * fall(t, hold, hold + 0.22);
        const double scoop = 1.0 - 0.025 * std::exp(-t / 0.025);
        const double vib = 1.0 + 0.004 * rise(t, 0.25, 0.5) * std::sin(kTwoPi * 5.5 * t);
        const double f = hz * scoop * vib;
        const double src = 0.6 * a.saw(f) + 0.4 * b.saw(f * 1.003);
        const double bright = 0.5 + 0.5 * std::exp(-t / 0.12);
        const double cut = hz * (1.5 + 7.0 * bright * loud * env);
        return loud * env * filt.tick(src, cut, 0.9).low;
    });
}

// A chime: a tuned bar, its inharmonic overtones dying quickly, the note ringing on.
void chime(Buf& out, double at, double midi, double gain, double ring)
{
    const double hz = midiHz(midi);
    strike(out, at,
           {{hz, 1.0, ring}, {hz * 2.76, 0.35, ring * 0.3}, {hz * 5.40, 0.16, ring * 0.14}, {hz * 8.93, 0.07, ring * 0.07}},
           gain, 0.001, 0.8);
}

// A warm pad voice: detuned harmonics rolling off gently, like soft strings or a choir.
Buf padVoice(double midi, double secs, double attack, double releaseAt, std::uint64_t seed)
{
    Rng rng(seed);
    const double hz = midiHz(midi);
    Osc o[3];
    const double detune[3] = {1.0, 1.0025, 0.9978};
    Wander wob(rng, 2.0);
    Svf filt;
    return render(secs, [&](double t) {
        double v = 0.0;
        for (int k = 0; k < 3; ++k)
            v += o[k].saw(hz * detune[k] * (1.0 + 0.0008 * wob(t)));
        const double env = rise(t, 0.0, attack) * fall(t, releaseAt, secs);
        return env * filt.tick(v / 3.0, std::min(hz * 5.0, 2600.0), 0.6).low;
    });
}

} // namespace

// Start screen, first tune: a lilting D major pentatonic call, like a shepherd on a hillside.
Buf flute1()
{
    const std::vector<Note> tune = {
        {74, 1}, {76, 1, true}, {78, 1}, {81, 3},       {83, 1},
        {81, 1, true}, {78, 1}, {76, 1, true}, {78, 1, true}, {74, 5},
    };
    return flutePhrase(tune, {0.21, 0.10, 0.006, 101}, 0.7);
}

// Start screen, second tune: slower and wistful, E dorian, lower and breathier, with a grace note.
Buf flute2()
{
    const std::vector<Note> tune = {
        {76, 1},   {79, 1, true}, {81, 2}, {83, 1}, {86, 1, true},    {83, 2},
        {81, 1},   {79, 1, true}, {76, 1, true},    {78, 0.25},       {79, 0.75, true}, {81, 4},
    };
    return flutePhrase(tune, {0.23, 0.16, 0.007, 202}, 0.7);
}

// Start screen, third tune: a brighter G major call that climbs, trills and settles home.
Buf flute3()
{
    const std::vector<Note> tune = {
        {79, 1},         {81, 1, true},    {83, 1},          {86, 1.5},        {88, 0.25, true},
        {86, 0.25, true}, {88, 0.25, true}, {86, 0.75, true}, {84, 1},          {83, 1, true},
        {81, 1},         {79, 5},
    };
    return flutePhrase(tune, {0.18, 0.11, 0.005, 303}, 0.7);
}

// A monster falls: a short bright fanfare, three quick pickups into a held major chord, a
// timpani under it and a glint of cymbal.
Buf killmon()
{
    Rng rng(404);
    Buf out = silence(1.45);
    const double step = 0.095;
    mix(out, brassNote(67, 0.07, 0.8), 0.0);      // G4
    mix(out, brassNote(72, 0.07, 0.85), step);    // C5
    mix(out, brassNote(76, 0.07, 0.9), 2 * step); // E5
    const double hit = 3 * step;
    mix(out, brassNote(79, 0.75, 1.0), hit); // G5 held, with the chord under it
    mix(out, brassNote(76, 0.75, 0.6), hit);
    mix(out, brassNote(72, 0.75, 0.6), hit);
    mix(out, brassNote(60, 0.75, 0.5), hit);
    // Timpani on C: a pitched thump that sags slightly.
    Osc timp;
    Buf drum = render(0.8, [&](double t) {
        return strikeEnv(t, 0.003, 0.22) * timp.sine(65.4 * (1.0 + 0.06 * std::exp(-t / 0.04)));
    });
    mix(out, drum, hit, 0.7);
    // A cymbal glint: bright noise fading fast.
    Buf cym = highpass(whiteNoise(0.6, rng), 6000.0);
    shape(cym, [](double t) { return strikeEnv(t, 0.002, 0.12); });
    mix(out, cym, hit, 0.12);
    addReverb(out, 0.6, 0.4, 0.5);
    shape(out, [](double t) { return fall(t, 1.25, 1.45); });
    return out;
}

// Death: one stroke of a great low bell, its hum and tierce beating slowly as it dies away.
Buf death()
{
    Rng rng(505);
    const double f = 98.0; // G2, the strike note
    Buf out = silence(2.95);
    strike(out, 0.01,
           {{f * 0.5, 0.55, 2.6},
            {f * 1.0, 0.75, 1.9},
            {f * 1.183, 0.6, 1.5}, // the minor tierce that makes bells sound sad
            {f * 1.506, 0.3, 1.1},
            {f * 2.0, 0.8, 1.3},
            {f * 2.514, 0.35, 0.8},
            {f * 2.662, 0.25, 0.7},
            {f * 3.011, 0.3, 0.55},
            {f * 4.166, 0.18, 0.4},
            {f * 5.433, 0.16, 0.28},
            {f * 6.796, 0.12, 0.2},
            {f * 8.2, 0.08, 0.12},
            {f * 9.75, 0.05, 0.09}},
           1.0, 0.002, 0.6);
    noiseBurst(out, 0.01, 0.05, 700.0, 0.8, 0.6, rng); // the clapper's thunk
    addReverb(out, 0.88, 0.5, 0.7, 0.03);
    shape(out, [](double t) { return fall(t, 2.2, 2.95); });
    return out;
}

// Level up: chimes climbing a C major arpeggio over a rising shimmer, landing on a bright chord.
Buf levelup()
{
    Rng rng(606);
    Buf out = silence(2.0);
    const double notes[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k)
        chime(out, 0.02 + 0.085 * k, notes[k], 0.7 + 0.1 * k, 0.7);
    chime(out, 0.38, 100, 0.5, 0.9); // the top E over the held C
    chime(out, 0.38, 96, 0.5, 0.9);
    // A soft sweep up underneath, like the air brightening.
    Osc sw;
    Buf sweep = render(0.5, [&](double t) {
        return swell(t, 0.0, 0.5, 0.7) * sw.sine(glide(t, 0.0, 0.5, 523.0, 2093.0));
    });
    mix(out, sweep, 0.0, 0.18);
    // Sparkles: tiny high pings scattered after the arpeggio lands.
    for (double t = 0.4; t < 1.3; t += rng.wait(14.0))
        strike(out, t, {{rng.range(3000.0, 7000.0), 1.0, 0.04}}, 0.12 * std::exp(-(t - 0.4) / 0.5));
    addReverb(out, 0.75, 0.3, 0.6);
    shape(out, [](double t) { return fall(t, 1.6, 2.0); });
    return out;
}

// Healing: a warm F major chord swelling in and held, with a slow shimmer of high harmonics.
Buf heal()
{
    Rng rng(707);
    const double len = 2.7;
    Buf out = silence(len);
    const double chord[] = {53, 60, 65, 69, 72}; // F3 C4 F4 A4 C5
    for (int k = 0; k < 5; ++k)
        mix(out, padVoice(chord[k], len, 0.35, 1.9, 710 + static_cast<std::uint64_t>(k)), 0.0, 0.55);
    // Shimmer: pure high tones two octaves up, each trembling at its own slow rate.
    const double high[] = {89, 93, 96, 101};
    for (int k = 0; k < 4; ++k) {
        Osc o;
        const double hz = midiHz(high[k]);
        const double rate = 3.0 + 1.3 * k;
        const double phase = rng.uni();
        Buf s = render(len, [&](double t) {
            const double trem = 0.5 + 0.5 * std::sin(kTwoPi * (rate * t + phase));
            return rise(t, 0.25, 0.9) * fall(t, 1.8, 2.6) * trem * o.sine(hz);
        });
        mix(out, s, 0.0, 0.05);
    }
    // And a few soft sparkles, falling like motes of light.
    for (double t = 0.3; t < 2.0; t += rng.wait(9.0))
        strike(out, t, {{rng.range(2500.0, 5000.0), 1.0, 0.08}}, 0.05);
    addReverb(out, 0.8, 0.5, 0.6);
    shape(out, [&](double t) { return fall(t, 2.3, len); });
    return out;
}

// The character sheet opens: two soft notes a fourth apart, mellow as a wooden bar, over quickly.
Buf look()
{
    Buf out = silence(0.75);
    const auto bar = [&](double at, double midi) {
        const double hz = midiHz(midi);
        strike(out, at, {{hz, 1.0, 0.22}, {hz * 2.0, 0.12, 0.08}, {hz * 3.98, 0.05, 0.03}}, 1.0, 0.006);
    };
    bar(0.0, 76); // E5
    bar(0.09, 81); // A5
    out = lowpass(out, 4000.0);
    addReverb(out, 0.5, 0.5, 0.35);
    shape(out, [](double t) { return fall(t, 0.55, 0.75); });
    return out;
}

} // namespace sfx
