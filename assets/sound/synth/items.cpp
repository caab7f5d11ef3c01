// Potions, poison and coins.
#include "recipes.hpp"

namespace sfx {
namespace {

// A glass bottle tapped: a bright clink, its few inharmonic modes dying quickly.
void clink(Buf& out, double at, double hz, double gain)
{
    strike(out, at, {{hz, 1.0, 0.12}, {hz * 1.615, 0.6, 0.08}, {hz * 2.497, 0.35, 0.05}, {hz * 3.53, 0.2, 0.03}}, gain,
           0.0004, 2.0);
}

// A bubble of liquid: a short tone rising in pitch as it pops.
void blob(Buf& out, double at, double hz, double tau, double gain)
{
    const std::size_t start = samplesFor(at);
    const std::size_t n = samplesFor(tau * 6.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = timeAt(i);
        phase += hz * (1.0 + 0.3 * t / tau) / kRate;
        out[start + i] += gain * strikeEnv(t, 0.002, tau) * std::sin(kTwoPi * phase);
    }
}

// One swallow: the click of the throat, a hollow "glunk" of liquid rising, a soft low thump and
// the odd bubble after it.
void gulp(Buf& out, double at, double pitch, double gain, Rng& rng)
{
    noiseBurst(out, at, 0.015, 1400.0, 1.5, 0.35 * gain, rng);
    Osc o;
    Buf glunk = render(0.3, [&](double t) {
        const double hz = pitch * (1.0 + 1.3 * (1.0 - std::exp(-t / 0.03)));
        const double p = o.ph.step(hz);
        return strikeEnv(t, 0.004, 0.045) * (std::sin(kTwoPi * p) + 0.2 * std::sin(2.0 * kTwoPi * p));
    });
    mix(out, glunk, at + 0.01, gain);
    Osc low;
    mix(out, render(0.25, [&](double t) { return strikeEnv(t, 0.004, 0.035) * low.sine(75.0); }), at + 0.012, 0.5 * gain);
    const int bubbles = 1 + rng.below(3);
    for (int k = 0; k < bubbles; ++k) {
        const double level = rng.range(0.1, 0.25);
        const double hz = rng.range(300.0, 800.0);
        blob(out, at + rng.range(0.06, 0.16), hz, 0.02, level * gain);
    }
}

// A coin's ring: a thin metal disc, bright and slightly out of tune with itself.
std::vector<Mode> coinModes(Rng& rng)
{
    const double hz = rng.range(2400.0, 4800.0);
    const double ratios[] = {1.0, 1.47, 2.1, 2.63, 3.3};
    const double taus[] = {0.25, 0.15, 0.1, 0.07, 0.05};
    const double amps[] = {1.0, 0.7, 0.5, 0.35, 0.25};
    const double life = rng.range(0.6, 1.2);
    std::vector<Mode> modes;
    for (int k = 0; k < 5; ++k)
        modes.push_back({hz * ratios[k] * rng.range(0.97, 1.03), amps[k], taus[k] * life});
    return modes;
}

// A coin landing on the wooden counter: its ring, a tiny click, a faint knock of wood.
void coinHit(Buf& out, double at, const std::vector<Mode>& modes, double gain, Rng& rng)
{
    strike(out, at, modes, gain, 0.0003);
    noiseBurst(out, at, 0.004, 6000.0, 1.0, 0.4 * gain, rng);
    strike(out, at, {{420.0, 0.5, 0.012}, {950.0, 0.3, 0.008}}, 0.3 * gain, 0.0005);
}

} // namespace

// No potion left: tapping an empty bottle (two clinks), a hollow breath across its neck, and a
// weak fizzle of nothing.
Buf nopotion()
{
    Rng rng(4001);
    const double len = 0.9;
    Buf out = silence(len);
    clink(out, 0.0, 2050.0, 0.8);
    clink(out, 0.14, 2050.0, 0.5);
    Buf hollow = bandpass(whiteNoise(len, rng), 330.0, 18.0);
    shape(hollow, [](double t) { return swell(t, 0.2, 0.6, 0.3); });
    mix(out, hollow, 0.0, 3.0);
    Wander sputter(rng, 25.0);
    Buf fizz = bandpass(whiteNoise(len, rng), 3000.0, 1.0);
    shape(fizz, [&](double t) { return swell(t, 0.25, 0.85, 0.2) * std::max(0.0, sputter(t)); });
    mix(out, fizz, 0.0, 0.35);
    shape(out, [&](double t) { return fall(t, 0.75, len); });
    return out;
}

// Blue potion: three quick light swallows and a small satisfied breath.
Buf bluepotion()
{
    Rng rng(4002);
    const double len = 1.35;
    Buf out = silence(len);
    gulp(out, 0.03, 240.0, 1.0, rng);
    gulp(out, 0.34, 255.0, 0.9, rng);
    gulp(out, 0.65, 232.0, 0.85, rng);
    Buf ahh = lowpass(bandpass(whiteNoise(len, rng), 1100.0, 1.5), 2500.0);
    shape(ahh, [](double t) { return swell(t, 0.95, 1.3, 0.25); });
    mix(out, ahh, 0.0, 0.12);
    addReverb(out, 0.3, 0.6, 0.2);
    return out;
}

// Green potion: two slow, heavy swallows of something thick, gurgling as it goes down.
Buf greenpotion()
{
    Rng rng(4003);
    const double len = 1.25;
    Buf out = silence(len);
    gulp(out, 0.03, 150.0, 1.0, rng);
    gulp(out, 0.55, 140.0, 1.0, rng);
    for (double t = 0.1; t < 1.0; t += rng.wait(18.0)) {
        const double level = rng.range(0.1, 0.3);
        const double tau = rng.range(0.02, 0.05);
        blob(out, t, rng.range(160.0, 420.0), tau, level);
    }
    Wander gurgle(rng, 14.0);
    Buf throatNoise = lowpass(whiteNoise(len, rng), 500.0);
    shape(throatNoise, [&](double t) { return swell(t, 0.05, 1.1, 0.4) * std::max(0.0, gurgle(t)); });
    mix(out, throatNoise, 0.0, 0.5);
    addReverb(out, 0.3, 0.6, 0.2);
    shape(out, [&](double t) { return fall(t, 1.05, len); });
    return out;
}

// Black potion: the bottle shatters: a crack, a crash of glass, and shards skittering and tinkling.
Buf blackpotion()
{
    Rng rng(4004);
    const double len = 1.6;
    Buf out = silence(len);
    const double hit = 0.02;
    noiseBurst(out, hit, 0.02, 3000.0, 0.5, 1.0, rng);
    strike(out, hit, {{120.0, 1.0, 0.03}}, 0.4, 0.001);
    strike(out, hit, {{1650.0, 1.0, 0.15}, {2780.0, 0.7, 0.12}, {4330.0, 0.5, 0.08}, {6100.0, 0.3, 0.05}}, 0.35, 0.0004, 4.0);
    Buf crash = highpass(whiteNoise(len, rng), 2500.0);
    shape(crash, [&](double t) { return strikeEnv(t - hit, 0.001, 0.12); });
    mix(out, crash, 0.0, 0.6);
    for (int k = 0; k < 70; ++k) {
        const double t = hit + 0.01 + rng.wait(4.0);
        if (t > 1.3)
            continue;
        const double hz = rng.range(3000.0, 10000.0);
        const double g = rng.range(0.1, 0.5) * std::exp(-(t - hit) / 0.4);
        const std::vector<Mode> shard = {{hz, 1.0, rng.range(0.01, 0.06)}, {hz * rng.range(1.5, 2.3), 0.5, 0.015}};
        strike(out, t, shard, g, 0.0003);
        if (rng.chance(0.3)) // it skips once more across the floor
            strike(out, t + rng.range(0.04, 0.12), shard, 0.4 * g, 0.0003);
    }
    addReverb(out, 0.45, 0.5, 0.3);
    shape(out, [&](double t) { return fall(t, 1.35, len); });
    return out;
}

// Poison: a sickly brew bubbling and hissing.
Buf posion()
{
    Rng rng(4005);
    const double len = 1.7;
    Buf out = silence(len);
    for (double t = 0.03; t < 1.4; t += rng.wait(30.0)) {
        const double hz = rng.range(180.0, 650.0);
        blob(out, t, hz, 6.0 / hz + 0.008, rng.range(0.2, 0.6));
    }
    Wander flutter(rng, 20.0);
    Buf hiss = lowpass(highpass(whiteNoise(len, rng), 3500.0), 9000.0);
    shape(hiss, [&](double t) { return rise(t, 0.0, 0.25) * fall(t, 1.1, 1.65) * (0.7 + 0.3 * flutter(t)); });
    mix(out, hiss, 0.0, 0.14);
    Buf simmer = lowpass(brownNoise(len, rng), 200.0);
    shape(simmer, [&](double t) { return rise(t, 0.0, 0.2) * fall(t, 1.2, 1.65); });
    mix(out, simmer, 0.0, 0.6);
    shape(out, [&](double t) { return fall(t, 1.45, len); });
    return out;
}

// Paying: a handful of coins dropped on the counter, bouncing and ringing, the last one spinning
// down flat.
Buf pay()
{
    Rng rng(4006);
    const double len = 1.5;
    Buf out = silence(len);
    for (int c = 0; c < 7; ++c) {
        const std::vector<Mode> modes = coinModes(rng);
        double at = 0.02 + rng.range(0.0, 0.18);
        double hop = rng.range(0.06, 0.12);
        double g = rng.range(0.5, 1.0);
        for (int b = 0; b < 4; ++b) {
            coinHit(out, at, modes, g, rng);
            at += hop;
            hop *= 0.55;
            g *= 0.45;
        }
    }
    // The spinner: faster and faster, softer and softer, then still.
    const std::vector<Mode> spinner = coinModes(rng);
    double at = 0.45, gap = 0.06, g = 0.35;
    for (int k = 0; k < 16; ++k) {
        coinHit(out, at, spinner, g, rng);
        at += gap;
        gap *= 0.86;
        g *= 0.9;
    }
    addReverb(out, 0.35, 0.5, 0.2);
    shape(out, [&](double t) { return fall(t, 1.3, len); });
    return out;
}

} // namespace sfx
