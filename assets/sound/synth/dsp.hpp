// The little synthesiser behind Duskwander's sound effects.
//
// Everything here is plain, deterministic arithmetic: our own random generator (never the
// standard library's distributions, whose output differs between library versions), no clocks,
// no threads. The same sources give the same bytes on every build.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

namespace sfx {

constexpr double kRate = 44100.0;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buf = std::vector<double>;

inline std::size_t samplesFor(double seconds)
{
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}
inline double timeAt(std::size_t i) { return static_cast<double>(i) / kRate; }
inline double seconds(const Buf& b) { return static_cast<double>(b.size()) / kRate; }
inline Buf silence(double secs) { return Buf(samplesFor(secs), 0.0); }

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbGain(double db) { return std::pow(10.0, db / 20.0); }
inline double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
inline double lerp(double a, double b, double x) { return a + (b - a) * x; }

// A parameter is either a number or a function of time in seconds (a sweep).
template <class P>
inline double param(const P& p, double t)
{
    if constexpr (std::is_invocable_v<const P&, double>)
        return static_cast<double>(p(t));
    else
        return static_cast<double>(p);
}

// Renders secs of audio from a generator called once per sample with the time in seconds.
template <class F>
Buf render(double secs, F&& gen)
{
    Buf out(samplesFor(secs));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = gen(timeAt(i));
    return out;
}

// Adds src into dst starting at `at` seconds; whatever runs past the end of dst is dropped, so
// every recipe decides its own length up front.
inline void mix(Buf& dst, const Buf& src, double at = 0.0, double gain = 1.0)
{
    const std::size_t start = samplesFor(at);
    for (std::size_t i = 0; i < src.size() && start + i < dst.size(); ++i)
        dst[start + i] += gain * src[i];
}

inline void scale(Buf& b, double g)
{
    for (double& x : b)
        x *= g;
}

// Multiplies b by an envelope given as a function of time.
template <class F>
void shape(Buf& b, const F& env)
{
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] *= env(timeAt(i));
}

inline double peakOf(const Buf& b)
{
    double p = 0.0;
    for (double x : b)
        p = std::max(p, std::abs(x));
    return p;
}

// ---------------------------------------------------------------- random numbers

// splitmix64: small, fast and the same everywhere. Draw one number per statement, never two in the
// arguments of one call or the operands of one operator: the order those are evaluated in is the
// compiler's own (GCC and Clang differ), and the sounds must be the same bytes whoever builds them.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); } // [0,1)
    double bi() { return 2.0 * uni() - 1.0; }                                               // [-1,1)
    double range(double lo, double hi) { return lo + (hi - lo) * uni(); }
    int below(int n) { return static_cast<int>(uni() * n); }
    bool chance(double p) { return uni() < p; }
    // Waiting time of a Poisson process with the given rate (events per second).
    double wait(double rate) { return -std::log(1.0 - uni()) / rate; }

private:
    std::uint64_t state_;
};

// ---------------------------------------------------------------- envelopes

// 0 before t0, 1 after t1, a raised-cosine rise in between.
inline double rise(double t, double t0, double t1)
{
    if (t <= t0)
        return 0.0;
    if (t >= t1)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * (t - t0) / (t1 - t0));
}
// 1 before t0, 0 after t1.
inline double fall(double t, double t0, double t1) { return 1.0 - rise(t, t0, t1); }

// A struck or plucked shape: a short smooth attack, then an exponential decay.
inline double strikeEnv(double t, double attack, double tau)
{
    if (t < 0.0)
        return 0.0;
    if (t < attack)
        return rise(t, 0.0, attack);
    return std::exp(-(t - attack) / tau);
}

// A smooth bump from t0 to t1, peaking at `peak` (a fraction of the way through).
inline double swell(double t, double t0, double t1, double peak = 0.5)
{
    if (t <= t0 || t >= t1)
        return 0.0;
    const double tp = t0 + (t1 - t0) * peak;
    return t < tp ? rise(t, t0, tp) : fall(t, tp, t1);
}

// Straight lines between (time, value) points; flat before the first and after the last.
class Line {
public:
    Line(std::initializer_list<std::pair<double, double>> pts) : pts_(pts) {}
    explicit Line(std::vector<std::pair<double, double>> pts) : pts_(std::move(pts)) {}
    double operator()(double t) const
    {
        if (pts_.empty())
            return 0.0;
        if (t <= pts_.front().first)
            return pts_.front().second;
        for (std::size_t i = 1; i < pts_.size(); ++i) {
            if (t <= pts_[i].first) {
                const auto& [t0, v0] = pts_[i - 1];
                const auto& [t1, v1] = pts_[i];
                return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
            }
        }
        return pts_.back().second;
    }

private:
    std::vector<std::pair<double, double>> pts_;
};

// Exponential glide between two values (for pitch sweeps that sound even to the ear).
inline double glide(double t, double t0, double t1, double from, double to)
{
    const double x = t <= t0 ? 0.0 : t >= t1 ? 1.0 : (t - t0) / (t1 - t0);
    return from * std::pow(to / from, x);
}

// ---------------------------------------------------------------- oscillators

// A phase accumulator; frequency may change every sample without clicks.
struct Phase {
    double p = 0.0;
    double step(double hz)
    {
        const double v = p;
        p += hz / kRate;
        p -= std::floor(p);
        return v;
    }
};

// Band-limiting correction for a jump at phase 0 (polyBLEP).
inline double polyBlep(double p, double dt)
{
    if (p < dt) {
        const double x = p / dt;
        return x + x - x * x - 1.0;
    }
    if (p > 1.0 - dt) {
        const double x = (p - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

struct Osc {
    Phase ph;
    double sine(double hz) { return std::sin(kTwoPi * ph.step(hz)); }
    // A sawtooth without the aliasing whine of a naive one.
    double saw(double hz)
    {
        const double dt = std::min(hz / kRate, 0.5);
        const double p = ph.step(hz);
        return 2.0 * p - 1.0 - polyBlep(p, dt);
    }
    double square(double hz)
    {
        const double dt = std::min(hz / kRate, 0.5);
        const double p = ph.step(hz);
        double v = p < 0.5 ? 1.0 : -1.0;
        v += polyBlep(p, dt);
        double q = p + 0.5;
        q -= std::floor(q);
        v -= polyBlep(q, dt);
        return v;
    }
};

// ---------------------------------------------------------------- noise

inline Buf whiteNoise(double secs, Rng& rng)
{
    Buf b(samplesFor(secs));
    for (double& x : b)
        x = rng.bi();
    return b;
}

// Brown (red) noise: deep rumble, leaky integration of white noise, roughly unit level.
inline Buf brownNoise(double secs, Rng& rng)
{
    Buf b(samplesFor(secs));
    double y = 0.0;
    for (double& x : b) {
        y = 0.997 * y + 0.06 * rng.bi();
        x = y;
    }
    return b;
}

// Random values that wander smoothly: a new target `rate` times a second, eased between.
class Wander {
public:
    Wander(Rng& rng, double rate) : rng_(rng), rate_(rate), a_(rng.bi()), b_(rng.bi()) {}
    double operator()(double t)
    {
        double pos = t * rate_;
        while (pos >= static_cast<double>(seg_ + 1)) {
            a_ = b_;
            b_ = rng_.bi();
            ++seg_;
        }
        const double x = pos - static_cast<double>(seg_);
        return lerp(a_, b_, 0.5 - 0.5 * std::cos(kPi * x));
    }

private:
    Rng& rng_;
    double rate_;
    double a_, b_;
    long seg_ = 0;
};

// ---------------------------------------------------------------- filters

// State-variable filter in the topology-preserving form: stays well behaved while the cut-off
// sweeps every sample, which most of our whooshes do.
struct Svf {
    double ic1 = 0.0, ic2 = 0.0;
    struct Out {
        double low, band, high;
    };
    Out tick(double x, double hz, double q)
    {
        hz = std::clamp(hz, 10.0, 0.45 * kRate);
        const double g = std::tan(kPi * hz / kRate);
        const double k = 1.0 / std::max(q, 0.05);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return {v2, k * v1, x - k * v1 - v2}; // band is scaled to unit gain at the centre
    }
};

// Runs the filter over a buffer, cut-off and q possibly changing with time, keeping one output.
template <class F, class Q>
Buf svfRun(const Buf& x, const F& hz, const Q& q, double Svf::Out::*output)
{
    Svf f;
    Buf y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = timeAt(i);
        y[i] = f.tick(x[i], param(hz, t), param(q, t)).*output;
    }
    return y;
}

template <class F, class Q = double>
Buf lowpass(const Buf& x, const F& hz, const Q& q = 0.7071)
{
    return svfRun(x, hz, q, &Svf::Out::low);
}

template <class F, class Q = double>
Buf highpass(const Buf& x, const F& hz, const Q& q = 0.7071)
{
    return svfRun(x, hz, q, &Svf::Out::high);
}

// Band-pass with unit gain at the centre; q sets how narrow (and how pitched) it sounds.
template <class F, class Q = double>
Buf bandpass(const Buf& x, const F& hz, const Q& q)
{
    return svfRun(x, hz, q, &Svf::Out::band);
}

// Two stacked low-passes: a steeper slope for rumble and muffled distance.
template <class F>
Buf lowpass4(const Buf& x, const F& hz)
{
    return lowpass(lowpass(x, hz, 0.54), hz, 1.31);
}

template <class F>
Buf highpass4(const Buf& x, const F& hz)
{
    return highpass(highpass(x, hz, 0.54), hz, 1.31);
}

// A vocal tract: parallel resonances (formants) over a buzzing source.
struct Formant {
    double hz, q, gain;
};
// `shift` moves every formant by a factor over time (mouth opening and closing).
template <class S>
Buf formants(const Buf& x, const std::vector<Formant>& fs, const S& shift)
{
    Buf y(x.size(), 0.0);
    for (const Formant& f : fs) {
        Svf svf;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double s = param(shift, timeAt(i));
            y[i] += f.gain * svf.tick(x[i], f.hz * s, f.q).band;
        }
    }
    return y;
}

// Removes any slow drift away from zero (a gentle 20 Hz high-pass).
inline void removeDc(Buf& b)
{
    const double a = std::exp(-kTwoPi * 20.0 / kRate);
    double prevX = 0.0, prevY = 0.0;
    for (double& x : b) {
        const double y = a * (prevY + x - prevX);
        prevX = x;
        prevY = y;
        x = y;
    }
}

// Soft saturation; `drive` above 1 adds grit, the output stays within +-1.
inline void saturate(Buf& b, double drive)
{
    const double norm = 1.0 / std::tanh(drive);
    for (double& x : b)
        x = std::tanh(drive * x) * norm;
}

// ---------------------------------------------------------------- struck things

// One resonant mode of a struck body: a decaying sine.
struct Mode {
    double hz, amp, tau;
};

// Strikes a body with the given modes at `at` seconds. Each mode starts at phase zero (no
// click) after a tiny rise; `detune` splits each mode in two for the slow beating of metal.
inline void strike(Buf& out, double at, const std::vector<Mode>& modes, double gain, double attack = 0.0005,
                   double detune = 0.0)
{
    const std::size_t start = samplesFor(at);
    for (const Mode& m : modes) {
        if (m.hz >= 0.45 * kRate)
            continue;
        const double life = std::min(m.tau * 11.0, 8.0); // rings down to -95 dB
        const std::size_t n = samplesFor(life);
        for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
            const double t = timeAt(i);
            const double env = strikeEnv(t, attack, m.tau);
            double v = std::sin(kTwoPi * m.hz * t);
            if (detune > 0.0)
                v = 0.5 * (v + std::sin(kTwoPi * (m.hz + detune) * t));
            out[start + i] += gain * m.amp * env * v;
        }
    }
}

// A short burst of filtered noise: the "tick" of a contact, a crack, a pebble.
inline void noiseBurst(Buf& out, double at, double dur, double hz, double q, double gain, Rng& rng)
{
    const std::size_t start = samplesFor(at);
    const std::size_t n = samplesFor(dur);
    Svf f;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = timeAt(i);
        const double env = strikeEnv(t, std::min(0.0008, dur * 0.1), dur * 0.25);
        out[start + i] += gain * env * f.tick(rng.bi(), hz, q).band;
    }
}

// Karplus-Strong plucked string: a burst of noise circulating in a tuned, damped delay line.
inline Buf pluck(double hz, double secs, double brightness, double sustain, Rng& rng)
{
    Buf out(samplesFor(secs));
    const double period = kRate / hz - 0.5; // the averaging filter adds half a sample of delay
    const std::size_t n = static_cast<std::size_t>(period);
    const double frac = period - static_cast<double>(n);
    std::vector<double> line(n + 2);
    double lp = 0.0;
    for (double& x : line) { // the excitation: noise smoothed by `brightness`
        lp += brightness * (rng.bi() - lp);
        x = lp;
    }
    std::size_t w = 0;
    double last = 0.0;
    for (double& o : out) {
        const std::size_t r0 = (w + line.size() - n) % line.size();
        const std::size_t r1 = (r0 + line.size() - 1) % line.size();
        const double delayed = (1.0 - frac) * line[r0] + frac * line[r1];
        const double y = sustain * 0.5 * (delayed + last);
        last = delayed;
        o = delayed;
        line[w] = y;
        w = (w + 1) % line.size();
    }
    return out;
}

// ---------------------------------------------------------------- space

// A small mono reverb after the classic comb-and-allpass design: `room` (0..1) sets the length
// of the tail, `damp` (0..1) how quickly the highs die away. Returns only the reverberation.
inline Buf reverb(const Buf& x, double room, double damp, double predelay = 0.0)
{
    static const int combLen[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int apLen[4] = {556, 441, 341, 225};
    const double fb = 0.7 + 0.28 * room;
    const std::size_t pre = samplesFor(predelay);
    Buf wet(x.size(), 0.0);
    for (int c = 0; c < 8; ++c) {
        std::vector<double> line(static_cast<std::size_t>(combLen[c]), 0.0);
        std::size_t pos = 0;
        double store = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double in = i >= pre ? x[i - pre] : 0.0;
            const double out = line[pos];
            store = out * (1.0 - damp) + store * damp;
            line[pos] = in + store * fb;
            pos = (pos + 1) % line.size();
            wet[i] += out;
        }
    }
    for (int a = 0; a < 4; ++a) {
        std::vector<double> line(static_cast<std::size_t>(apLen[a]), 0.0);
        std::size_t pos = 0;
        for (double& v : wet) {
            const double buffered = line[pos];
            line[pos] = v + buffered * 0.5;
            v = buffered - v;
            pos = (pos + 1) % line.size();
        }
    }
    scale(wet, 0.06);
    return wet;
}

inline void addReverb(Buf& x, double room, double damp, double wetGain, double predelay = 0.0)
{
    const Buf wet = reverb(x, room, damp, predelay);
    mix(x, wet, 0.0, wetGain);
}

// A single echo line with feedback (a wall or a cliff answering back).
inline void addEcho(Buf& x, double delay, double feedback, double gain, double toneHz)
{
    const std::size_t d = std::max<std::size_t>(1, samplesFor(delay));
    Buf y = x;
    Svf tone;
    for (std::size_t i = d; i < y.size(); ++i)
        y[i] += feedback * tone.tick(y[i - d], toneHz, 0.7071).low;
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] += gain * (y[i] - x[i]);
}

// ---------------------------------------------------------------- finishing

// Short raised-cosine fades so nothing starts or stops with a click.
inline void fadeEdges(Buf& b, double in, double out)
{
    const std::size_t nIn = std::min(b.size(), samplesFor(in));
    const std::size_t nOut = std::min(b.size(), samplesFor(out));
    for (std::size_t i = 0; i < nIn; ++i)
        b[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(nIn));
    for (std::size_t i = 0; i < nOut; ++i)
        b[b.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(nOut));
}

inline void normalize(Buf& b, double peakDb)
{
    const double p = peakOf(b);
    if (p > 0.0)
        scale(b, dbGain(peakDb) / p);
}

// Writes 16-bit mono PCM; returns false if the file cannot be written.
bool writeWav(const std::string& path, const Buf& b);

} // namespace sfx
