// Birds, wind, water, wings and stone.
#include "recipes.hpp"

namespace sfx {
namespace {

// ---------------------------------------------------------------- birdsong

// One syllable of song: a whistle that follows `pitch` (Hz, given the fraction 0..1 of the way
// through), warbled by a fast wobble, with a trace of the octave above. Birds are nearly pure.
template <class P>
void syllable(Buf& out, double at, double dur, const P& pitch, double gain, double wobbleHz = 0.0,
              double wobbleDepth = 0.0)
{
    Osc o;
    Buf s = render(dur, [&](double t) {
        const double x = t / dur;
        const double env = std::pow(std::sin(kPi * x), 0.6) * (x < 0.5 ? 1.0 : 1.0 - 0.3 * (x - 0.5));
        const double hz = pitch(x) * (1.0 + wobbleDepth * std::sin(kTwoPi * wobbleHz * t));
        const double p = o.ph.step(hz);
        return env * (std::sin(kTwoPi * p) + 0.08 * std::sin(2.0 * kTwoPi * p));
    });
    mix(out, s, at, gain);
}

// A warbler: a rambling phrase of short notes, swooping up and down around `base`.
double warble(Buf& out, double at, double base, double gain, int notes, Rng& rng)
{
    double t = at;
    for (int k = 0; k < notes; ++k) {
        const double dur = rng.range(0.045, 0.11);
        const double a = base * rng.range(0.75, 1.35);
        const double b = base * rng.range(0.75, 1.45);
        const double peak = base * rng.range(1.1, 1.6);
        const int kind = rng.below(3);
        const double wob = rng.chance(0.5) ? rng.range(35.0, 70.0) : 0.0;
        const double loud = gain * rng.range(0.6, 1.0);
        if (kind == 0) // a straight swoop
            syllable(out, t, dur, [=](double x) { return a * std::pow(b / a, x); }, loud, wob, 0.05);
        else if (kind == 1) // an arch
            syllable(out, t, dur, [=](double x) { return lerp(a, peak, std::sin(kPi * x)); }, loud, wob, 0.04);
        else // a quick down-slur from high
            syllable(out, t, dur, [=](double x) { return peak * std::pow(a / peak, std::sqrt(x)); }, loud, wob, 0.03);
        t += dur + rng.range(0.018, 0.055);
    }
    return t;
}

// A trill: the same little down-chirp repeated fast, swelling and fading.
double trill(Buf& out, double at, double base, double gain, int count, double rate)
{
    for (int k = 0; k < count; ++k) {
        const double x = static_cast<double>(k) / std::max(1, count - 1);
        const double loud = gain * (0.5 + 0.5 * std::sin(kPi * (0.2 + 0.8 * x)));
        syllable(out, at + k / rate, 0.03, [=](double y) { return base * std::pow(0.6, y) * 1.3; }, loud);
    }
    return at + count / rate;
}

// "Tee-yoo": a clear held note, then one sliding down.
double whistle(Buf& out, double at, double base, double gain)
{
    syllable(out, at, 0.2, [=](double x) { return base * (1.12 + 0.04 * x); }, gain);
    syllable(out, at + 0.26, 0.32, [=](double x) { return base * std::pow(0.72, x); }, gain);
    return at + 0.58;
}

// A "tsip": a tiny high up-flick, the contact call of a small bird in the leaves.
void tsip(Buf& out, double at, double base, double gain)
{
    syllable(out, at, 0.022, [=](double x) { return base * (0.85 + 0.3 * x); }, gain);
}

// A wood pigeon far off: soft low hoots with a gentle tremble.
void coo(Buf& out, double at, double gain)
{
    const double lens[] = {0.22, 0.32, 0.2};
    const double pitch[] = {560.0, 600.0, 540.0};
    double t = at;
    for (int k = 0; k < 3; ++k) {
        const double p = pitch[k];
        syllable(out, t, lens[k], [=](double x) { return p * (1.0 + 0.05 * std::sin(kPi * x)); }, gain, 9.0, 0.01);
        t += lens[k] + 0.09;
    }
}

// ---------------------------------------------------------------- wind, leaves and water

// Wind: broad noise whose colour and strength wander in gusts, with a faint whistle riding on it.
Buf wind(double secs, Rng& rng)
{
    Wander colour(rng, 0.9), gust(rng, 0.8), whine(rng, 0.6);
    Svf body, sing;
    Buf raw = whiteNoise(secs, rng);
    Buf out(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = timeAt(i);
        const double g = 0.55 + 0.45 * gust(t);
        const double b = body.tick(raw[i], 480.0 + 300.0 * colour(t) + 250.0 * g, 0.8).band;
        const double s = sing.tick(raw[i], 950.0 + 220.0 * whine(t) + 200.0 * g, 14.0).band;
        out[i] = g * g * (b + 0.7 * s);
    }
    return lowpass(out, 2500.0);
}

// Leaves stirring: bursts of soft bright hiss that come and go.
Buf rustle(double secs, Rng& rng)
{
    Wander bursts(rng, 7.0), sway(rng, 0.7);
    Buf raw = bandpass(whiteNoise(secs, rng), 3800.0, 0.7);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = timeAt(i);
        const double b = std::max(0.0, bursts(t));
        raw[i] *= b * b * (0.6 + 0.4 * sway(t));
    }
    return raw;
}

// One bubble in water: a short tone whose pitch rises as it reaches the surface.
void bubble(Buf& out, double at, double hz, double tau, double gain)
{
    const std::size_t start = samplesFor(at);
    const std::size_t n = samplesFor(tau * 6.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = timeAt(i);
        const double f = hz * (1.0 + 0.25 * t / tau);
        phase += f / kRate;
        out[start + i] += gain * strikeEnv(t, 0.0015, tau) * std::sin(kTwoPi * phase);
    }
}

// A brook: many tiny bubbles of every size over a soft wash of moving water.
Buf brook(double secs, Rng& rng)
{
    Buf out = silence(secs);
    for (double t = rng.wait(160.0); t < secs; t += rng.wait(160.0)) {
        const double hz = 450.0 * std::pow(6.0, rng.uni()); // 450 Hz to 2.7 kHz
        const double tau = 18.0 / hz + 0.004;
        const double level = rng.range(0.05, 0.35);
        bubble(out, t, hz, tau, level * std::pow(rng.uni(), 1.5));
    }
    Wander surge(rng, 2.5);
    Buf wash = bandpass(whiteNoise(secs, rng), 1100.0, 0.6);
    for (std::size_t i = 0; i < wash.size(); ++i)
        wash[i] *= 0.09 * (0.8 + 0.2 * surge(timeAt(i)));
    mix(out, wash);
    mix(out, lowpass(brownNoise(secs, rng), 300.0), 0.0, 0.4);
    return out;
}

} // namespace

// The village: a warbler singing near, a second bird answering from across the green.
Buf bird()
{
    Rng rng(1001);
    Buf near = silence(2.7);
    double t = warble(near, 0.05, 3300.0, 1.0, 7, rng);
    warble(near, t + 0.45, 3300.0, 0.9, 4, rng);
    Buf far = silence(2.7);
    whistle(far, 1.05, 2500.0, 0.6);
    far = lowpass(far, 3500.0);
    addReverb(far, 0.6, 0.5, 1.2);
    mix(near, far);
    addReverb(near, 0.45, 0.5, 0.35);
    shape(near, [](double x) { return fall(x, 2.4, 2.7); });
    return near;
}

// The deep forest: several birds at different distances, a pigeon far off, leaves stirring.
Buf birdforest()
{
    Rng rng(1002);
    const double len = 2.9;
    Buf near = silence(len);
    trill(near, 0.15, 4300.0, 0.8, 11, 16.0);
    warble(near, 1.0, 2900.0, 0.9, 6, rng);
    for (double t = 0.3; t < 2.6; t += rng.wait(2.5))
        tsip(near, t, rng.range(6500.0, 7800.0), 0.35);
    Buf far = silence(len);
    whistle(far, 0.45, 2300.0, 0.7);
    trill(far, 1.9, 3600.0, 0.5, 8, 13.0);
    coo(far, 1.35, 0.25);
    far = lowpass(far, 3000.0);
    addReverb(far, 0.55, 0.6, 0.9, 0.02);
    mix(near, far);
    mix(near, rustle(len, rng), 0.0, 0.35);
    addReverb(near, 0.7, 0.6, 0.4);
    shape(near, [&](double t) { return rise(t, 0.0, 0.15) * fall(t, len - 0.35, len); });
    return near;
}

// Birds on a windy height: gusting wind with a thin whistle in it, birds singing through it.
Buf windbird()
{
    Rng rng(1003);
    const double len = 2.9;
    Buf out = wind(len, rng);
    scale(out, 1.0 / std::max(peakOf(out), 1e-9));
    Buf birds = silence(len);
    double t = warble(birds, 0.35, 3100.0, 1.0, 5, rng);
    whistle(birds, t + 0.25, 2700.0, 0.7);
    warble(birds, 2.05, 3500.0, 0.7, 4, rng);
    addReverb(birds, 0.4, 0.5, 0.3);
    mix(out, birds, 0.0, 1.1);
    shape(out, [&](double x) { return rise(x, 0.0, 0.3) * fall(x, len - 0.4, len); });
    return out;
}

// Birds by a stream: water chuckling over stones, a bird singing above it.
Buf waterbird()
{
    Rng rng(1004);
    const double len = 2.9;
    Buf out = brook(len, rng);
    scale(out, 0.8 / std::max(peakOf(out), 1e-9));
    Buf birds = silence(len);
    double t = warble(birds, 0.3, 3400.0, 1.0, 6, rng);
    trill(birds, t + 0.35, 4000.0, 0.7, 9, 15.0);
    whistle(birds, 2.0, 2600.0, 0.55);
    addReverb(birds, 0.5, 0.5, 0.35);
    mix(out, birds, 0.0, 0.9);
    shape(out, [&](double x) { return rise(x, 0.0, 0.2) * fall(x, len - 0.35, len); });
    return out;
}

// Wings: a bat or a big bird bursting up, hard beats at first, then fainter as it flies off.
Buf wingflap()
{
    Rng rng(1005);
    const double len = 1.35;
    Buf out = silence(len);
    double t = 0.01;
    for (int k = 0; k < 10; ++k) {
        const double loud = std::exp(-0.2 * k) * (k < 2 ? 1.0 : 0.9);
        const double bright = 1600.0 * std::exp(-0.09 * k);
        // The downstroke: a push of air, noise through a low-pass that closes as it passes.
        Buf whump = lowpass(whiteNoise(0.16, rng), [=](double x) { return bright * std::exp(-x / 0.05) + 350.0; }, 0.9);
        shape(whump, [](double x) { return strikeEnv(x, 0.012, 0.035); });
        mix(out, whump, t, 1.6 * loud);
        // Feathers: a brief papery flutter as the wing folds.
        Buf flutter = bandpass(whiteNoise(0.08, rng), 2600.0, 1.2);
        shape(flutter, [](double x) { return strikeEnv(x, 0.004, 0.018) * (0.6 + 0.4 * std::sin(kTwoPi * 95.0 * x)); });
        mix(out, flutter, t + 0.045, 0.5 * loud);
        // The body of the beat, felt more than heard.
        Osc thump;
        Buf low = render(0.15, [&](double x) { return strikeEnv(x, 0.008, 0.04) * thump.sine(85.0); });
        mix(out, low, t, 0.5 * loud);
        t += k < 2 ? 0.12 : 0.105 + 0.004 * k;
    }
    out = lowpass(out, [](double x) { return 6000.0 * std::exp(-x / 0.8) + 900.0; }, 0.7);
    shape(out, [&](double x) { return fall(x, len - 0.2, len); });
    return out;
}

// A rockfall: a deep rumble under stones of every size tumbling, knocking and bouncing.
Buf rockfall()
{
    Rng rng(1006);
    const double len = 2.9;
    Buf out = silence(len);
    // The rumble: deep noise rising quickly, rolling on, dying away.
    Wander roll(rng, 6.0);
    Buf rumble = lowpass4(brownNoise(len, rng), 160.0);
    shape(rumble, [&](double t) { return rise(t, 0.0, 0.25) * fall(t, 1.2, 2.7) * (0.75 + 0.25 * roll(t)); });
    scale(rumble, 1.0 / std::max(peakOf(rumble), 1e-9));
    mix(out, rumble, 0.0, 0.6);
    // The stones: most fall early, a few stragglers clatter on after.
    for (double t = 0.02; t < 2.4; t += rng.wait(38.0 * std::exp(-t / 0.9) + 3.0)) {
        const double size = std::pow(rng.uni(), 2.0); // mostly small stones
        const double hz = 2600.0 * std::pow(0.12, size);
        const double loud = (0.15 + 0.6 * size) * rng.range(0.5, 1.0) * std::exp(-t / 1.4);
        // A stone bounces two or three times, each hop shorter and softer.
        double hop = rng.range(0.06, 0.16), at = t, g = loud;
        const int bounces = 1 + rng.below(3);
        for (int b = 0; b < bounces && at < len; ++b) {
            noiseBurst(out, at, 0.03 + 0.05 * size, hz, 1.4, g, rng);
            strike(out, at, {{hz * 0.9, 0.6, 0.012 + 0.02 * size}, {hz * 1.73, 0.3, 0.008}}, 0.4 * g);
            at += hop;
            hop *= 0.6;
            g *= 0.5;
        }
        if (size > 0.6) { // boulders land with a thud
            Osc o;
            const double f = rng.range(55.0, 90.0);
            Buf thud = render(0.3, [&](double x) { return strikeEnv(x, 0.004, 0.07) * o.sine(f * (1.0 + 0.3 * std::exp(-x / 0.02))); });
            mix(out, thud, t, 1.4 * loud);
        }
    }
    scale(out, 1.0 / std::max(peakOf(out), 1e-9));
    saturate(out, 1.5); // grit
    addReverb(out, 0.7, 0.6, 0.5, 0.03);
    shape(out, [&](double t) { return fall(t, 2.4, len); });
    return out;
}

} // namespace sfx
