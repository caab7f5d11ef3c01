// Spells, abilities, and the sounds of failing at them.
#include "recipes.hpp"

namespace sfx {

// Fireball. It holds the game while it plays, so it stays under a second: a gout of flame that
// roars up bright, flickers and crackles, and thins out as it flies.
Buf spell1()
{
    Rng rng(3001);
    const double len = 0.95;
    Buf out = silence(len);
    const auto env = [](double t) { return rise(t, 0.0, 0.12) * std::exp(-std::max(0.0, t - 0.15) / 0.33); };
    Wander flicker(rng, 22.0);
    Buf flame = lowpass(whiteNoise(len, rng), Line{{0.0, 300.0}, {0.15, 4500.0}, {0.5, 2000.0}, {0.95, 700.0}}, 0.9);
    shape(flame, [&](double t) { return env(t) * (0.7 + 0.3 * flicker(t)); });
    mix(out, flame, 0.0, 1.0);
    Buf roar = lowpass(brownNoise(len, rng), 260.0);
    shape(roar, [&](double t) { return rise(t, 0.0, 0.18) * std::exp(-std::max(0.0, t - 0.2) / 0.4); });
    scale(roar, 1.0 / std::max(peakOf(roar), 1e-9));
    mix(out, roar, 0.0, 0.6);
    // The rush of air the fire rides on: a pitched sweep up and away.
    Buf rush = bandpass(whiteNoise(len, rng), Line{{0.0, 600.0}, {0.2, 2600.0}, {0.95, 800.0}}, 3.0);
    shape(rush, env);
    mix(out, rush, 0.0, 0.5);
    // Crackles: tiny sharp pops thrown off the flame.
    for (double t = 0.05; t < 0.8; t += rng.wait(45.0)) {
        const double level = rng.range(0.3, 0.8);
        noiseBurst(out, t, 0.005, rng.range(2500.0, 6500.0), 0.8, level * env(t), rng);
    }
    saturate(out, 1.3);
    shape(out, [&](double t) { return fall(t, 0.82, len); });
    return out;
}

// Shield: a shimmering wall of light rising into place, a bright A major cluster that beats
// softly against itself, sprinkled with sparkles.
Buf spell2()
{
    Rng rng(3002);
    const double len = 2.4;
    Buf out = silence(len);
    // The rising sweep as the shield draws itself up.
    Buf sweep = bandpass(whiteNoise(0.6, rng), [](double t) { return glide(t, 0.0, 0.45, 400.0, 6000.0); }, 4.0);
    shape(sweep, [](double t) { return swell(t, 0.0, 0.6, 0.7); });
    mix(out, sweep, 0.0, 0.6);
    // The held shimmer: each tone a pair of slightly different pitches beating.
    const double tones[] = {880.0, 1108.7, 1318.5, 1760.0, 2217.5};
    for (int k = 0; k < 5; ++k) {
        Osc a, b;
        const double hz = tones[k];
        const double beat = 2.0 + 1.1 * k;
        const double trem = 5.0 + 1.7 * k;
        Buf tone = render(len, [&](double t) {
            const double env = rise(t, 0.12 + 0.05 * k, 0.55 + 0.05 * k) * fall(t, 1.5, 2.35);
            return env * (0.75 + 0.25 * std::sin(kTwoPi * trem * t)) * (a.sine(hz) + b.sine(hz + beat));
        });
        mix(out, tone, 0.0, 0.13 / (1.0 + 0.3 * k));
    }
    // A soft low hum for body.
    Osc hum;
    mix(out, render(len, [&](double t) { return rise(t, 0.1, 0.5) * fall(t, 1.4, 2.3) * hum.sine(220.0); }), 0.0, 0.12);
    // The shield locking into place: a long, bright metallic "shing".
    strike(out, 0.45, {{2960.0, 0.5, 0.6}, {4410.0, 0.35, 0.4}, {6230.0, 0.2, 0.25}}, 0.12, 0.003, 1.5);
    for (double t = 0.2; t < 1.9; t += rng.wait(22.0))
        strike(out, t, {{rng.range(4000.0, 9000.0), 1.0, 0.05}}, 0.07);
    addReverb(out, 0.85, 0.4, 0.7);
    shape(out, [&](double t) { return fall(t, 2.0, len); });
    return out;
}

// Out of mana: the spell starts to rise, sputters and collapses into a fizz of dying sparks.
Buf nomana()
{
    Rng rng(3003);
    const double len = 0.85;
    Buf out = silence(len);
    Osc o;
    Wander sputter(rng, 18.0);
    Buf tone = render(len, [&](double t) {
        const double hz = t < 0.12 ? glide(t, 0.0, 0.12, 500.0, 900.0) : glide(t, 0.12, 0.55, 900.0, 120.0);
        const double choke = t < 0.12 ? 1.0 : std::max(0.0, 0.5 + 0.8 * sputter(t));
        const double env = rise(t, 0.0, 0.03) * (t < 0.12 ? 1.0 : std::exp(-(t - 0.12) / 0.18));
        const double p = o.ph.step(hz);
        return env * choke * (std::sin(kTwoPi * p) + 0.3 * std::sin(3.0 * kTwoPi * p));
    });
    mix(out, tone, 0.0, 0.6);
    Wander hissing(rng, 35.0);
    Buf fizz = bandpass(bandpass(whiteNoise(len, rng), 5000.0, 1.5), 5000.0, 1.5);
    shape(fizz, [&](double t) { return rise(t, 0.06, 0.13) * std::exp(-std::max(0.0, t - 0.13) / 0.2) * std::max(0.0, hissing(t)); });
    mix(out, fizz, 0.0, 1.2);
    for (double t = 0.12; t < 0.6; t += rng.wait(30.0))
        noiseBurst(out, t, 0.004, rng.range(3000.0, 7000.0), 1.0, 0.5 * std::exp(-(t - 0.12) / 0.2), rng);
    Buf puff = lowpass(whiteNoise(len, rng), 800.0);
    shape(puff, [](double t) { return swell(t, 0.08, 0.4, 0.3); });
    mix(out, puff, 0.0, 0.5);
    shape(out, [&](double t) { return fall(t, 0.7, len); });
    return out;
}

// Too tired for the ability: a soft tone sagging an octave, its vibrato slowing as it gives out,
// over a sigh.
Buf noability()
{
    Rng rng(3004);
    const double len = 1.0;
    Buf out = silence(len);
    Osc o;
    double vib = 0.0;
    Buf tone = render(len, [&](double t) {
        const double x = std::min(t / 0.9, 1.0);
        vib += (6.0 - 3.0 * x) / kRate;
        const double hz = 440.0 * std::pow(2.0, -std::pow(x, 1.5)) * (1.0 + 0.012 * (1.0 - x) * std::sin(kTwoPi * vib));
        const double env = rise(t, 0.0, 0.04) * (1.0 - 0.7 * x) * fall(t, 0.7, 0.97);
        const double p = o.ph.step(hz);
        return env * (std::sin(kTwoPi * p) + 0.12 * std::sin(3.0 * kTwoPi * p) + 0.05 * std::sin(5.0 * kTwoPi * p));
    });
    mix(out, tone, 0.0, 0.8);
    Buf sigh = bandpass(whiteNoise(len, rng), Line{{0.0, 1100.0}, {1.0, 700.0}}, 0.8);
    shape(sigh, [](double t) { return swell(t, 0.05, 0.95, 0.3); });
    mix(out, sigh, 0.0, 0.3);
    out = lowpass(out, 3000.0);
    addReverb(out, 0.4, 0.6, 0.25);
    return out;
}

// Deadeye: the aim narrows. Two pure tones climb together while their beating slows to stillness,
// and lock on with a small clear ping.
Buf deadeye()
{
    const double len = 1.35;
    const double lock = 1.0;
    Buf out = silence(len);
    Osc a, b, c;
    Buf tone = render(len, [&](double t) {
        const double x = std::min(t / lock, 1.0);
        const double hz = glide(t, 0.0, lock, 440.0, 1320.0);
        const double d = 0.04 * (1.0 - x) * (1.0 - x); // the gap between the tones closes
        const double env = rise(t, 0.0, 0.15) * (0.55 + 0.45 * x) * fall(t, lock + 0.05, len - 0.02);
        return env * (a.sine(hz * (1.0 + d)) + b.sine(hz * (1.0 - d)) + 0.25 * x * x * c.sine(2.0 * hz));
    });
    mix(out, tone, 0.0, 0.5);
    strike(out, lock, {{2640.0, 1.0, 0.15}, {5280.0, 0.2, 0.05}}, 0.45, 0.002);
    addReverb(out, 0.5, 0.4, 0.3);
    return out;
}

} // namespace sfx
