// Blows, bows, grunts and roars.
#include "recipes.hpp"

namespace sfx {
namespace {

// A throat: a buzzing sawtooth at the pitch curve `hz`, roughened by jitter and a growl (a fast
// flutter of loudness), with breath noise mixed in. Formants then turn it into a vowel.
template <class P>
Buf throat(double secs, const P& hz, double growlHz, double growlDepth, double breath, Rng& rng, double sub = 0.0)
{
    Osc main, low;
    Wander jitter(rng, 40.0), rough(rng, 11.0);
    Svf soften;
    return render(secs, [&](double t) {
        const double f = param(hz, t) * (1.0 + 0.018 * jitter(t));
        double v = main.saw(f);
        if (sub > 0.0)
            v += sub * low.saw(0.5 * f); // a second, lower rattle in the throat
        const double growl = 1.0 - growlDepth * (0.5 + 0.5 * std::sin(kTwoPi * growlHz * t + 2.0 * rough(t)));
        v = soften.tick(v, 1800.0, 0.6).low; // the glottis is a soft source, not a buzzer
        return growl * v + breath * rng.bi();
    });
}

// A whoosh: noise through a band-pass sweeping along `centre`, swelling with `env`.
template <class C, class E>
Buf whoosh(double secs, const C& centre, double q, const E& env, Rng& rng)
{
    Buf b = bandpass(whiteNoise(secs, rng), centre, q);
    shape(b, env);
    return b;
}

// A war drum or a body blow: a pitched thump that sags as the skin (or the belly) settles.
Buf thump(double hz, double tau, double sag)
{
    Osc o;
    return render(tau * 7.0, [&](double t) {
        return strikeEnv(t, 0.002, tau) * o.sine(hz * (1.0 + sag * std::exp(-t / 0.025)));
    });
}

} // namespace

// Sword: the blade swings through the air and bites, a heavy thud with a short ring of steel.
Buf attack()
{
    Rng rng(2001);
    Buf out = silence(0.85);
    const double hit = 0.21;
    mix(out,
        whoosh(0.3, Line{{0.0, 400.0}, {0.2, 2300.0}, {0.3, 1500.0}}, 1.8,
               [&](double t) { return std::pow(swell(t, 0.0, hit + 0.03, 0.8), 1.5); }, rng),
        0.0, 0.9);
    mix(out, whoosh(0.3, Line{{0.0, 300.0}, {0.2, 1600.0}}, 9.0, [&](double t) { return swell(t, 0.05, hit + 0.02, 0.85); }, rng),
        0.0, 0.35); // the thin whistle of the edge
    mix(out, thump(110.0, 0.06, 0.9), hit, 1.0);
    noiseBurst(out, hit, 0.03, 2500.0, 0.5, 0.9, rng); // the crack of contact
    Buf crunch = lowpass(whiteNoise(0.2, rng), 1200.0);
    shape(crunch, [](double t) { return strikeEnv(t, 0.002, 0.04); });
    mix(out, crunch, hit, 0.8);
    strike(out, hit,
           {{1870.0, 0.5, 0.25}, {2730.0, 0.4, 0.18}, {4120.0, 0.3, 0.12}, {5650.0, 0.2, 0.08}, {7310.0, 0.1, 0.05}},
           0.22, 0.0008, 3.0); // the blade ringing
    saturate(out, 1.2);
    addReverb(out, 0.4, 0.5, 0.3);
    return out;
}

// Bow: the string twangs against the bracer and the arrow whooshes away, falling in pitch as it goes.
Buf rattack()
{
    Rng rng(2002);
    Buf out = silence(0.9);
    Buf twang = pluck(150.0, 0.6, 0.55, 0.985, rng);
    shape(twang, [](double t) { return fall(t, 0.3, 0.6); });
    mix(out, twang, 0.0, 1.6);
    noiseBurst(out, 0.0, 0.02, 1200.0, 1.0, 0.6, rng);                      // the string slapping leather
    strike(out, 0.0, {{320.0, 0.5, 0.05}, {710.0, 0.3, 0.03}}, 0.5, 0.001); // the bow's wood
    Wander flutter(rng, 30.0);
    mix(out,
        whoosh(0.8, [](double t) { return glide(t, 0.0, 0.55, 3200.0, 900.0); }, 2.5,
               [&](double t) {
                   return rise(t, 0.0, 0.05) * std::exp(-std::max(0.0, t - 0.05) / 0.17) *
                          (0.75 + 0.25 * std::sin(kTwoPi * 55.0 * t + flutter(t)));
               },
               rng),
        0.03, 1.0);
    addReverb(out, 0.35, 0.5, 0.25);
    return out;
}

// A miss: the swing whiffs through empty air, low and full, with nothing at the end of it.
Buf miss()
{
    Rng rng(2003);
    Buf out = silence(0.45);
    const auto env = [](double t) { return std::pow(swell(t, 0.0, 0.42, 0.42), 1.6); };
    mix(out, whoosh(0.45, Line{{0.0, 350.0}, {0.17, 1500.0}, {0.42, 600.0}}, 1.4, env, rng));
    Buf body = lowpass(whiteNoise(0.45, rng), 500.0);
    shape(body, env);
    mix(out, body, 0.0, 0.6);
    return out;
}

// Evade: a quick bright swish of a body twisting aside, with a flick of cloth.
Buf evade()
{
    Rng rng(2004);
    Buf out = silence(0.32);
    mix(out, whoosh(0.32, [](double t) { return glide(t, 0.0, 0.2, 1200.0, 5200.0); }, 2.2,
                    [](double t) { return std::pow(swell(t, 0.0, 0.27, 0.55), 1.4); }, rng));
    Wander flap(rng, 70.0);
    Buf cloth = lowpass(whiteNoise(0.32, rng), 1500.0);
    shape(cloth, [&](double t) { return swell(t, 0.02, 0.22, 0.4) * (0.5 + 0.5 * flap(t)); });
    mix(out, cloth, 0.0, 0.45);
    return out;
}

// Pain: a dull thud on the body and a short grunt forced out by it.
Buf pain()
{
    Rng rng(2005);
    Buf out = silence(0.6);
    mix(out, thump(95.0, 0.07, 0.9), 0.0, 1.0);
    Buf knock = lowpass(whiteNoise(0.1, rng), 600.0);
    shape(knock, [](double t) { return strikeEnv(t, 0.001, 0.015); });
    mix(out, knock, 0.0, 0.8);
    // The grunt, "uh", pitch dropping as the air is pushed out.
    const double len = 0.34;
    Buf voice = throat(len, Line{{0.0, 135.0}, {0.08, 125.0}, {0.34, 92.0}}, 24.0, 0.2, 0.08, rng);
    voice = formants(voice, {{600.0, 5.0, 1.0}, {1050.0, 6.0, 0.5}, {2400.0, 8.0, 0.25}}, 1.0);
    shape(voice, [&](double t) { return rise(t, 0.0, 0.03) * fall(t, 0.12, len); });
    scale(voice, 1.0 / std::max(peakOf(voice), 1e-9));
    saturate(voice, 1.5);
    mix(out, voice, 0.025, 0.75);
    addReverb(out, 0.3, 0.6, 0.2);
    return out;
}

// A monster appears and roars. It holds the game while it plays, so it is kept under a second:
// a low double-throated growl opening to "aaah" and closing off, driven hard.
Buf getmon()
{
    Rng rng(2006);
    const double len = 0.95;
    Buf src = throat(len, Line{{0.0, 70.0}, {0.22, 118.0}, {0.6, 100.0}, {0.95, 62.0}}, 27.0, 0.55, 0.35, rng, 0.7);
    Buf roar = formants(src, {{720.0, 4.0, 1.0}, {1150.0, 6.0, 0.9}, {2500.0, 8.0, 0.6}, {3400.0, 8.0, 0.3}},
                        Line{{0.0, 0.8}, {0.2, 1.0}, {0.55, 0.95}, {0.95, 0.7}});
    mix(roar, lowpass(src, 300.0), 0.0, 0.7); // chest
    shape(roar, [&](double t) { return rise(t, 0.0, 0.09) * fall(t, 0.62, len - 0.01); });
    scale(roar, 1.0 / std::max(peakOf(roar), 1e-9));
    saturate(roar, 2.6);
    shape(roar, Line{{0.0, 0.7}, {0.3, 1.0}, {0.6, 0.85}, {0.95, 0.5}}); // the drive flattens it; give it a shape back
    addReverb(roar, 0.45, 0.5, 0.3);
    shape(roar, [&](double t) { return fall(t, 0.85, len); });
    return roar;
}

// Berserk: a war drum struck and a roaring shout over it, raw and distorted.
Buf bezerk()
{
    Rng rng(2007);
    const double len = 1.4;
    Buf out = silence(len);
    // The drum: a deep skin with a slap of noise and an overtone.
    mix(out, thump(60.0, 0.25, 1.0), 0.0, 1.0);
    strike(out, 0.0, {{95.4, 0.35, 0.12}, {141.0, 0.15, 0.07}}, 1.0, 0.002);
    Buf slap = lowpass(whiteNoise(0.1, rng), 2000.0);
    shape(slap, [](double t) { return strikeEnv(t, 0.001, 0.02); });
    mix(out, slap, 0.0, 0.9);
    // The shout, "aaargh": the pitch leaps, holds shaking, and sags at the end.
    const double shoutLen = 1.3;
    Buf src = throat(shoutLen, Line{{0.0, 150.0}, {0.15, 210.0}, {0.9, 232.0}, {1.3, 185.0}}, 32.0, 0.35, 0.25, rng, 0.25);
    Buf shout = formants(src, {{800.0, 5.0, 1.0}, {1250.0, 6.0, 0.7}, {2600.0, 8.0, 0.4}, {3500.0, 8.0, 0.2}},
                         Line{{0.0, 0.85}, {0.15, 1.0}, {1.0, 1.0}, {1.3, 0.85}});
    shape(shout, [&](double t) { return rise(t, 0.0, 0.06) * fall(t, 0.9, shoutLen); });
    scale(shout, 1.0 / std::max(peakOf(shout), 1e-9));
    saturate(shout, 3.5);
    mix(out, shout, 0.07, 0.65);
    addReverb(out, 0.5, 0.5, 0.3);
    shape(out, [&](double t) { return fall(t, 1.2, len); });
    return out;
}

} // namespace sfx
