// Synthesises the machine's seventeen sounds and writes them as RIFF WAVE
// files (uncompressed PCM) into the directory given on the command line:
//
//     synth <directory>
//
// Every sound is rendered at 44100 Hz in floating point from a few small
// instruments and a note list, then band-limited down to its own rate,
// faded at both ends, normalised to a -3 dBFS peak and quantised. The output
// is the same on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 44100.0;    // the rendering rate of every sound
constexpr double kPeak = 0.70794578; // -3 dBFS

using Signal = std::vector<double>;

// ---------------------------------------------------------------------------
// Building blocks

// White noise in -1..1 from a hash of the sample number: no state, so every
// drum hit and every run comes out the same.
double whiteNoise(std::int64_t n, std::uint32_t seed) {
    auto x = static_cast<std::uint32_t>(n) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x / 2147483648.0 - 1.0;
}

// Noise whose spectrum reaches up to about `rate` / 2: white noise drawn at
// `rate` and joined by straight lines.
double smoothNoise(double t, double rate, std::uint32_t seed) {
    const double pos = t * rate;
    const auto i = static_cast<std::int64_t>(std::floor(pos));
    const double frac = pos - static_cast<double>(i);
    return whiteNoise(i, seed) * (1 - frac) + whiteNoise(i + 1, seed) * frac;
}

// The bright part of smoothNoise: its change from one of its own steps to the next.
double hissNoise(double t, double rate, std::uint32_t seed) {
    return 0.5 * (smoothNoise(t, rate, seed) - smoothNoise(t - 1 / rate, rate, seed));
}

// Rises over `attack` along a quarter sine, decays exponentially with time
// constant `decay` (0: it holds), and after `len` falls to zero over
// `release`. Zero before the start and after the release, so no note clicks.
double envelope(double t, double attack, double decay, double len, double release) {
    if (t < 0 || t >= len + release)
        return 0;
    double e = 1;
    if (t < attack) {
        const double s = std::sin(kPi / 2 * t / attack);
        e = s * s;
    }
    if (decay > 0)
        e *= std::exp(-t / decay);
    if (t > len) {
        const double c = std::cos(kPi / 2 * (t - len) / release);
        e *= c * c;
    }
    return e;
}

// Phase in radians of a tone of frequency f with a vibrato of `depth` (a
// fraction of f) at `speed` Hz that fades in over its first `onset` seconds.
double vibratoPhase(double t, double f, double depth, double speed, double onset) {
    const double ramp = onset > 0 ? std::min(1.0, t / onset) : 1.0;
    return 2 * kPi * f * t + ramp * depth * f / speed * std::sin(2 * kPi * speed * t);
}

// An instrument: one note's waveform (envelope included) at time t after the
// note starts, for frequency f and written length len; and how long the note
// still sounds after its length.
struct Instrument {
    double (*sample)(double t, double f, double len);
    double release;
};

// ---------------------------------------------------------------------------
// Instruments

// Glockenspiel bell: FM at an inharmonic ratio, bright at the strike.
double bellWave(double t, double f, double len) {
    const double index = 0.5 + 1.5 * std::exp(-t / 0.08);
    const double w = 2 * kPi * f * t;
    return envelope(t, 0.002, 0.5, len, 0.3) * std::sin(w + index * std::sin(3.5 * w));
}

// Brass lead: FM at ratio 1 whose brightness follows the loudness.
double brassWave(double t, double f, double len) {
    const double env = envelope(t, 0.025, 1.5, len, 0.07);
    const double phase = vibratoPhase(t, f, 0.005, 5.5, 0.3);
    const double index = 0.7 + 1.8 * envelope(t, 0.04, 0.5, len, 0.07);
    return env * std::sin(phase + index * std::sin(phase));
}

// Muted trombone: darker brass with a "wah" opening and a vibrato that grows
// on held notes.
double tromboneWave(double t, double f, double len) {
    const double env = envelope(t, 0.03, 0, len, 0.06);
    const double depth = 0.025 * std::clamp((t - 0.2) / 0.2, 0.0, 1.0);
    const double phase = vibratoPhase(t, f, depth, 6.0, 0);
    const double index = 0.4 + 1.4 * envelope(t, 0.06, 0.15, len, 0.06);
    return env * std::sin(phase + index * std::sin(phase));
}

// Steel drum: strong octave and twelfth that die away faster than the
// fundamental.
double steelpanWave(double t, double f, double len) {
    const double w = 2 * kPi * f * t;
    const double body = std::sin(w) + 0.55 * std::exp(-t / 0.3) * std::sin(2 * w) +
                        0.25 * std::exp(-t / 0.15) * std::sin(3 * w) +
                        0.1 * std::exp(-t / 0.06) * std::sin(4.07 * w);
    return envelope(t, 0.003, 0.55, len, 0.15) * body;
}

// Marimba: a soft bar with a short bright overtone.
double marimbaWave(double t, double f, double len) {
    const double w = 2 * kPi * f * t;
    const double body = std::sin(w) + 0.35 * std::exp(-t / 0.025) * std::sin(3.93 * w);
    return envelope(t, 0.002, 0.3, len, 0.08) * body;
}

// Electric piano for the chord stabs: FM at ratio 1 with a short bright attack.
double pianoWave(double t, double f, double len) {
    const double w = 2 * kPi * f * t;
    const double index = 0.3 + 1.0 * std::exp(-t / 0.15);
    return envelope(t, 0.004, 0.6, len, 0.05) * std::sin(w + index * std::sin(w));
}

// Plucked bass: fundamental and two harmonics, the harmonics fading first.
double bassWave(double t, double f, double len) {
    const double w = 2 * kPi * f * t;
    const double bright = std::exp(-t / 0.25);
    const double body =
        std::sin(w) + 0.5 * bright * std::sin(2 * w) + 0.25 * bright * bright * std::sin(3 * w);
    return envelope(t, 0.006, 0.8, len, 0.05) * body;
}

// Band-limited square wave for the refusal buzz, a second one slightly out of
// tune beside it to make it rasp.
double buzzWave(double t, double f, double len) {
    double v = 0;
    for (const double g : {f, f * 1.06}) {
        for (int k = 1; k * g < 18000; k += 2)
            v += std::sin(2 * kPi * k * g * t) / k;
    }
    return envelope(t, 0.006, 0, len, 0.04) * v;
}

// Kick: a sine that falls from 150 Hz to 50 Hz.
double kickWave(double t, double, double len) {
    const double phase = 2 * kPi * (50 * t + 100 * 0.03 * (1 - std::exp(-t / 0.03)));
    return envelope(t, 0.001, 0.12, len, 0.12) * std::sin(phase);
}

// Snare: a short drum tone under a burst of noise.
double snareWave(double t, double, double len) {
    const double tone = 0.5 * std::exp(-t / 0.04) * std::sin(2 * kPi * 190 * t);
    const double rattle = std::exp(-t / 0.07) * smoothNoise(t, 9000, 11);
    return envelope(t, 0.001, 0, len, 0.1) * (tone + rattle);
}

// Closed hi-hat or shaker: a tick of bright noise.
double hatWave(double t, double, double len) {
    return envelope(t, 0.001, 0.025, len, 0.05) * hissNoise(t, 16000, 23);
}

// Crash cymbal: bright noise with a long ring.
double crashWave(double t, double, double len) {
    const double ring = 0.3 * std::sin(2 * kPi * 3150 * t + 2 * std::sin(2 * kPi * 4730 * t));
    return envelope(t, 0.002, 0.5, len, 0.4) * (hissNoise(t, 16000, 37) + ring);
}

// Woodblock: a hollow knock at a high pitch.
double woodblockWave(double t, double, double len) {
    const double w = 2 * kPi * 1050 * t;
    const double body = std::sin(w) + 0.4 * std::exp(-t / 0.01) * std::sin(2.7 * w);
    return envelope(t, 0.0008, 0.03, len, 0.06) * body;
}

// Reel-stop knock: a dull thump under the resonances of a wooden case.
double knockWave(double t, double, double len) {
    const double thump = std::exp(-t / 0.035) * std::sin(2 * kPi * 105 * t);
    const double wood = 0.7 * std::exp(-t / 0.03) * std::sin(2 * kPi * 620 * t) +
                        0.35 * std::exp(-t / 0.018) * std::sin(2 * kPi * 1480 * t) +
                        0.15 * std::exp(-t / 0.01) * std::sin(2 * kPi * 2350 * t);
    const double scrape = 0.3 * std::exp(-t / 0.003) * smoothNoise(t, 8000, 51);
    return envelope(t, 0.0008, 0, len, 0.12) * (thump + wood + scrape);
}

// Button tick: a very short bright snap.
double tickWave(double t, double, double len) {
    const double snap = std::exp(-t / 0.0015) * hissNoise(t, 20000, 67);
    const double ring = 0.6 * std::exp(-t / 0.005) * std::sin(2 * kPi * 3400 * t) +
                        0.35 * std::exp(-t / 0.009) * std::sin(2 * kPi * 1700 * t);
    return envelope(t, 0.0003, 0, len, 0.04) * (snap + ring);
}

const Instrument bell{bellWave, 0.35};
const Instrument brass{brassWave, 0.07};
const Instrument trombone{tromboneWave, 0.06};
const Instrument steelpan{steelpanWave, 0.15};
const Instrument marimba{marimbaWave, 0.08};
const Instrument piano{pianoWave, 0.05};
const Instrument bass{bassWave, 0.05};
const Instrument buzz{buzzWave, 0.04};
const Instrument kick{kickWave, 0.12};
const Instrument snare{snareWave, 0.1};
const Instrument hat{hatWave, 0.05};
const Instrument crash{crashWave, 0.4};
const Instrument woodblock{woodblockWave, 0.06};
const Instrument knock{knockWave, 0.12};
const Instrument tick{tickWave, 0.04};

// ---------------------------------------------------------------------------
// Scores

// A sound being rendered: one or two channels at kRate and the tempo of its
// note lists. A looping mix wraps what sounds past its end round to its start.
struct Mix {
    Mix(int channelCount, double seconds, double secondsPerBeat, bool looping = false)
        : channels(static_cast<std::size_t>(channelCount),
                   Signal(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0)),
          beat(secondsPerBeat), loop(looping) {}
    std::vector<Signal> channels;
    double beat;
    bool loop;
};

// How one note list is played.
struct Part {
    Instrument instrument;
    double amp = 1;
    double pan = 0;    // -1 left .. 1 right; stereo sounds only
    double atBeat = 0; // where the list starts
    int transpose = 0; // semitones
};

// Adds one note of `part` at `beat`, `beats` long.
void note(Mix& mix, const Part& part, double beat, double beats, double freq) {
    const auto size = static_cast<std::int64_t>(mix.channels[0].size());
    const auto start = static_cast<std::int64_t>(std::lround(beat * mix.beat * kRate));
    const double len = beats * mix.beat;
    const auto count = static_cast<std::int64_t>((len + part.instrument.release) * kRate) + 1;
    const double angle = (part.pan + 1) * kPi / 4;
    const double gains[2] = {std::cos(angle), std::sin(angle)};
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t at = start + i;
        if (mix.loop)
            at %= size;
        else if (at >= size)
            break;
        const double v = part.amp * part.instrument.sample(i / kRate, freq, len);
        if (mix.channels.size() == 1)
            mix.channels[0][static_cast<std::size_t>(at)] += v;
        else
            for (std::size_t c = 0; c < 2; ++c)
                mix.channels[c][static_cast<std::size_t>(at)] += gains[c] * v;
    }
}

// Frequency of a note name such as "C5", "F#4" or "Bb3" (A4 = 440 Hz).
double frequency(const std::string& name, int transpose) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note " + name);
    int semitone = steps[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b'))
        semitone += name[i++] == '#' ? 1 : -1;
    const int octave = std::stoi(name.substr(i));
    const int midi = 12 * (octave + 1) + semitone + transpose;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A length in beats: "0.5", "2" or a fraction such as "1/3".
double beatsOf(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        return std::stod(text);
    return std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
}

// One event of a note list: its start and length in beats and its notes
// (none for a rest).
struct Event {
    double beat;
    double beats;
    std::vector<std::string> notes;
};

// Reads a note list such as "C5:0.5 E5 G5:1 r:0.5 C4+E4+G4:2 | ...": each word a
// note, a chord of notes joined by '+', or "r" for a rest, with its length in
// beats after ':'; a word without a length keeps the one before. '|' marks a
// bar line for the reader and is skipped.
std::vector<Event> parseScore(const std::string& score) {
    std::vector<Event> events;
    std::string text = score;
    std::replace(text.begin(), text.end(), '|', ' ');
    std::istringstream words(text);
    std::string word;
    double beat = 0, beats = 1;
    while (words >> word) {
        const auto colon = word.find(':');
        if (colon != std::string::npos)
            beats = beatsOf(word.substr(colon + 1));
        Event event{beat, beats, {}};
        std::istringstream notes(word.substr(0, colon));
        std::string name;
        while (std::getline(notes, name, '+'))
            if (name != "r")
                event.notes.push_back(name);
        events.push_back(event);
        beat += beats;
    }
    return events;
}

// Plays a note list.
void play(Mix& mix, const Part& part, const std::string& score) {
    for (const Event& e : parseScore(score))
        for (const std::string& name : e.notes)
            note(mix, part, part.atBeat + e.beat, e.beats, frequency(name, part.transpose));
}

// Plays a chord list as short off-beat stabs: each chord of the list is
// struck on every half beat after a beat for as long as it lasts.
void stabs(Mix& mix, const Part& part, const std::string& chords) {
    for (const Event& e : parseScore(chords))
        for (double b = 0.5; b < e.beats; b += 1)
            for (const std::string& name : e.notes)
                note(mix, part, part.atBeat + e.beat + b, 0.3, frequency(name, part.transpose));
}

// A drum pattern, one character per step of `step` beats: k kick, s snare,
// h hat, H accented hat, w woodblock, x crash with a kick, '.' nothing.
// Spaces and '|' are skipped.
void drums(Mix& mix, const std::string& pattern, double step, double amp, double atBeat = 0) {
    double beat = atBeat;
    for (const char c : pattern) {
        if (c == ' ' || c == '|')
            continue;
        switch (c) {
        case 'k':
            note(mix, {kick, amp}, beat, 0.05 / mix.beat, 0);
            break;
        case 's':
            note(mix, {snare, 0.6 * amp}, beat, 0.05 / mix.beat, 0);
            break;
        case 'h':
            note(mix, {hat, 0.25 * amp}, beat, 0.02 / mix.beat, 0);
            break;
        case 'H':
            note(mix, {hat, 0.45 * amp}, beat, 0.03 / mix.beat, 0);
            break;
        case 'w':
            note(mix, {woodblock, 0.35 * amp}, beat, 0.03 / mix.beat, 0);
            break;
        case 'x':
            note(mix, {kick, amp}, beat, 0.05 / mix.beat, 0);
            note(mix, {crash, 0.4 * amp}, beat, 0.3 / mix.beat, 0);
            break;
        case '.':
            break;
        default:
            throw std::invalid_argument(std::string("bad drum ") + c);
        }
        beat += step;
    }
}

// ---------------------------------------------------------------------------
// The recordings, smallest win first. Sound effects give their note lists in
// seconds (one beat a second) unless they set a tempo.

// Button click: a crisp 60 ms tick.
void buttonClick(Mix& mix) {
    note(mix, {tick}, 0, 0.02, 0);
}

// Reel-stop click: a short woody knock.
void reelStop(Mix& mix) {
    note(mix, {knock}, 0, 0.05, 0);
}

// Refusal buzz: a low square-wave buzz.
void refusalBuzz(Mix& mix) {
    note(mix, {buzz}, 0, 0.3, 110);
}

// Colour-loss sound: a falling "wah wah wah wahhh".
void colourLoss(Mix& mix) {
    play(mix, {trombone}, "G4:0.18 r:0.02 F#4:0.18 r:0.02 F4:0.18 r:0.02 E4:0.5");
}

// Small-win blip: two rising bell notes.
void smallWin(Mix& mix) {
    play(mix, {bell}, "C6:0.07 G6:0.25");
}

// Collect chime: three rising bell notes.
void collectChime(Mix& mix) {
    play(mix, {bell}, "G5:0.09 C6 E6:0.3");
    play(mix, {marimba, 0.4}, "r:0.18 C5+G5:0.3");
}

// Win jingle: a rising major arpeggio landing on a ringing chord.
void winJingle(Mix& mix) {
    play(mix, {marimba}, "C5:1 E5 G5 C6:2 G5:1 C5+E5+G5+C6:9");
    play(mix, {bell, 0.6}, "r:1 E6:1 G6 C7:2 G6:1 E6+C7:9");
    play(mix, {bass, 0.6}, "r:6 C3:9");
}

// Red chime: a quick bright strum of a C major chord sweeping left to right.
void redChime(Mix& mix) {
    const char* notes[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i)
        play(mix, {bell, 1, -0.6 + 0.4 * i, 0.022 * i}, std::string(notes[i]) + ":0.12");
    play(mix, {bell, 0.25, 0, 0.09}, "E7:0.1");
}

// Black chime: a G major arpeggio sweeping right to left over a soft low note.
void blackChime(Mix& mix) {
    const char* notes[] = {"G5", "B5", "D6", "G6"};
    for (int i = 0; i < 4; ++i)
        play(mix, {bell, 1, 0.6 - 0.4 * i, 0.055 * i}, std::string(notes[i]) + ":0.25");
    play(mix, {marimba, 0.6}, "G4:0.3");
}

// First-wild stop: the reel's knock and a bell.
void firstWild(Mix& mix) {
    note(mix, {knock, 0.8}, 0, 0.05, 0);
    play(mix, {bell, 1, 0, 0.01}, "G5:0.1");
}

// Second-wild stop: the knock and two bells, higher than the first.
void secondWild(Mix& mix) {
    note(mix, {knock, 0.8}, 0, 0.05, 0);
    play(mix, {bell, 1, 0, 0.01}, "C6:0.07 E6:0.18");
    play(mix, {marimba, 0.5, 0, 0.08}, "C5+G5:0.15");
}

// Third-wild stop: the knock and a short fanfare, free spins are coming.
void thirdWild(Mix& mix) {
    note(mix, {knock, 0.8}, 0, 0.05, 0);
    play(mix, {brass, 0.8, 0, 0.01}, "G5:0.08 C6 E6 G6:0.55");
    play(mix, {brass, 0.45, 0, 0.25}, "C5+E5:0.55");
    play(mix, {bell, 0.5, 0, 0.25}, "C7:0.06 E7 G7 C7+E7:0.35");
    drums(mix, "s s s x", 0.08, 0.5, 0.01);
}

// Award jingle: a brass fanfare "ta-ta-ta taaa, ta-ta TAAA" with a drum roll
// and a sparkle on the last chord.
void awardJingle(Mix& mix) {
    play(mix, {brass}, "G4:1/3 G4 G4 C5:1 E5:0.5 G5 C6:2.2");
    play(mix, {brass, 0.5}, "E4:1/3 E4 E4 G4:1 C5:0.5 E5 G5:2.2");
    play(mix, {bass, 0.8}, "C3:1/3 C3 C3 C3:2 C2:2.2");
    play(mix, {bell, 0.4, 0, 3}, "C6:0.25 E6 G6 C7 E6 G6 C7:1.2");
    drums(mix, "sss k.. s.. x", 1.0 / 3, 0.7);
}

// Big-win tune, F major: a bouncy two-bar phrase and a ringing final chord.
void bigWin(Mix& mix) {
    play(mix, {brass, 0.9}, "C5:0.5 F5 A5 C6 A5 C6:1.5 | Bb5:0.5 A5 G5 A5 Bb5 C6 D6 E6 | F6:3.5");
    play(mix, {bell, 0.35, 0, 8}, "F6:0.25 A6 C7 F7:3");
    stabs(mix, {piano, 0.35}, "F4+A4+C5:4 Bb3+D4+F4:2 C4+E4+Bb4:2");
    play(mix, {piano, 0.35, 0, 8}, "F4+A4+C5+F5:3.5");
    play(mix, {bass, 0.8}, "F2:1 C3 F2 C3 | Bb2 F2 C3 C2 | F2:3.5");
    drums(mix, "khshkhsh khshksss x", 0.5, 0.55);
}

// Large-win music, G major: a seven-bar tune with a sparkle on its second half.
void largeWin(Mix& mix) {
    const std::string melody = "D5:0.5 G5 B5 D6:1 B5:0.5 D6:1 | E6:1 D6:0.5 C6 B5:1 A5 |"
                               "F#5:0.5 A5 D6 F#6:1 E6:0.5 D6:1 | B5:1.5 A5:0.5 G5:2 |"
                               "G5:0.5 B5 E6 G6:1 F#6:0.5 E6:1 | E6:0.5 D6 C6 B5 C6 D6 E6 F#6 |"
                               "G6:5";
    play(mix, {brass, 0.9}, melody);
    play(mix, {bell, 0.25, 0, 0, 12},
         "r:16 G5:0.5 B5 E6 G6:1 F#6:0.5 E6:1 | E6:0.5 D6 C6 B5 C6 D6 E6 F#6 | G6:5");
    stabs(mix, {piano, 0.35},
          "G3+B3+D4:4 C4+E4+G4:4 D4+F#4+A4:4 G3+B3+D4:4 E4+G4+B4:4 C4+E4+G4:2 D4+F#4+A4:2");
    play(mix, {piano, 0.35, 0, 24}, "G3+B3+D4+G4:5");
    play(mix, {bass, 0.8},
         "G2:1 D3 G2 D3 | C3 G2 C3 G2 | D3 A2 D3 A2 | G2 D3 G2 B2 |"
         "E2 B2 E3 B2 | C3 C3 D3 D3 | G2:5");
    drums(mix, "khshkhsh khshkhsh khshkhsh khshksss khshkhsh kkshksss x", 0.5, 0.55);
}

// Top-win music, C major: a twelve-bar tune (A, B, A') and a final chord.
void topWin(Mix& mix) {
    const std::string a = "C5:0.5 C5 E5 G5 C6:1 G5 | A5:0.5 A5 C6 A5 F5:1 A5 |"
                          "B5:0.5 B5 D6 B5 G5 A5 B5 D6 | C6:1.5 G5:0.5 E5:1 r:1 |";
    const std::string b = "E6:1 D6:0.5 C6 B5 C6 A5:1 | F5:0.5 A5 C6 F6 E6:1 C6 |"
                          "F#5:0.5 A5 C6 D6 F#6:1 D6 | G6:1 F6:0.5 E6 D6 C6 B5 G5 |";
    const std::string a2 = "C5:0.5 C5 E5 G5 C6:1 G5 | A5:0.5 A5 C6 A5 F6:1 E6 |"
                           "D6:0.5 E6 F6 D6 B5 C6 D6:1 | E6:0.5 D6 E6 G6 F6 D6 B5 D6 |";
    const std::string ending = "C6:1/3 E6 G6 C7:4";
    play(mix, {brass, 0.9}, a + b + a2 + ending);
    play(mix, {bell, 0.25, 0, 32, 12}, a2);
    play(mix, {bell, 0.4, 0, 49}, "C6:0.25 E6 G6 C7 E7 G7 C7+E7:2.5");
    stabs(mix, {piano, 0.35},
          "C4+E4+G4:4 F4+A4+C5:4 G3+B3+D4:4 C4+E4+G4:4 |"
          "A3+C4+E4:4 F3+A3+C4:4 F#3+A3+C4+D4:4 G3+B3+D4+F4:4 |"
          "C4+E4+G4:4 F4+A4+C5:4 G3+B3+D4+F4:4 C4+E4+G4:2 G3+B3+D4+F4:2");
    play(mix, {piano, 0.35, 0, 48}, "C4+E4+G4:1 C4+E4+G4+C5:4");
    play(mix, {bass, 0.8},
         "C3:1 G2 C3 G2 | F2 C3 F2 C3 | G2 D3 G2 D3 | C3 G2 C3 C3 |"
         "A2 E3 A2 E3 | F2 C3 F2 C3 | D3 A2 D3 F#2 | G2 D3 G2 B2 |"
         "C3 G2 C3 G2 | F2 C3 F2 C3 | G2 D3 G2 F2 | C3 G2 G2 B2 |"
         "C3:1 C2:4");
    drums(mix,
          "khshkhsh khshkhsh khshkhsh khshkss. | khskkhsh khskkhsh khskkhsh khskksss |"
          "khshkhsh khshkhsh khshkhsh ssssssss | x",
          0.5, 0.55);
}

// Free-spin music: four bars of calypso in C with steel drum, bass, off-beat
// chords and shaker, rendered round a loop so that its end runs into its start.
void freeSpinMusic(Mix& mix) {
    play(mix, {steelpan},
         "G4:0.5 C5 E5 G5:1 E5:0.5 G5 A5 | A5:1 G5:0.5 E5:1 C5:0.5 E5 D5 |"
         "C5:0.5 F5 A5 C6:1 A5:0.5 G5 F5 | G5:1.5 F5:0.5 E5 D5 B4 D5");
    play(mix, {steelpan, 0.3}, "r:1 C5:1 r:2 | r:1 E5:1 r:2 | r:1 F5:1 r:2 | r:1 B4:1 r:2");
    stabs(mix, {marimba, 0.3}, "C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:4 G3+B3+D4+F4:4");
    play(mix, {bass, 0.9},
         "C3:1.5 G2:0.5 C3:1 G2:1 | A2:1.5 E2:0.5 A2:1 E2:1 |"
         "F2:1.5 C3:0.5 F2:1 C3:1 | G2:1.5 D3:0.5 G2:1 B2:1");
    for (int bar = 0; bar < 4; ++bar) {
        drums(mix, "k....... k.......", 0.25, 0.5, 4 * bar);
        drums(mix, "Hhhh Hhhh Hhhh Hhhh", 0.25, 0.5, 4 * bar);
        drums(mix, "...w ..w. ...w ....", 0.25, 0.5, 4 * bar);
    }
}

// ---------------------------------------------------------------------------
// Mastering and writing

// A light room: four damped feedback combs and two all-passes. A looping
// sound runs through it twice and keeps the second pass, so that its tail
// carries over the seam.
void addRoom(Signal& s, double wet, int spread, bool loop) {
    struct Comb {
        std::vector<double> line;
        std::size_t at = 0;
        double low = 0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t at = 0;
    };
    std::vector<Comb> combs;
    for (const int d : {1116, 1188, 1277, 1356})
        combs.push_back({std::vector<double>(static_cast<std::size_t>(d + spread), 0.0)});
    std::vector<AllPass> passes;
    for (const int d : {556, 441})
        passes.push_back({std::vector<double>(static_cast<std::size_t>(d + spread), 0.0)});
    const Signal dry = s;
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass) {
        for (std::size_t i = 0; i < dry.size(); ++i) {
            double out = 0;
            for (Comb& c : combs) {
                const double y = c.line[c.at];
                c.low = y * 0.7 + c.low * 0.3;
                c.line[c.at] = dry[i] * 0.25 + c.low * 0.8;
                c.at = (c.at + 1) % c.line.size();
                out += y;
            }
            for (AllPass& p : passes) {
                const double y = p.line[p.at];
                p.line[p.at] = out + y * 0.5;
                p.at = (p.at + 1) % p.line.size();
                out = y - out;
            }
            s[i] = dry[i] + wet * out;
        }
    }
}

// Down-samples by a whole factor through a windowed-sinc low-pass that keeps
// everything below 90 % of the new Nyquist frequency and nothing above it.
Signal decimate(const Signal& in, int factor, bool loop) {
    if (factor == 1)
        return in;
    const int half = 24 * factor;
    const double cutoff = 0.45 / factor; // of the input rate
    std::vector<double> taps(static_cast<std::size_t>(2 * half + 1));
    double sum = 0;
    for (int k = -half; k <= half; ++k) {
        const double x = 2 * cutoff * k;
        const double sinc = k == 0 ? 1 : std::sin(kPi * x) / (kPi * x);
        const double w =
            0.42 + 0.5 * std::cos(kPi * k / half) + 0.08 * std::cos(2 * kPi * k / half);
        taps[static_cast<std::size_t>(k + half)] = sinc * w;
        sum += sinc * w;
    }
    const auto n = static_cast<std::int64_t>(in.size());
    Signal out(in.size() / static_cast<std::size_t>(factor), 0.0);
    for (std::size_t j = 0; j < out.size(); ++j) {
        double v = 0;
        for (int k = -half; k <= half; ++k) {
            std::int64_t at = static_cast<std::int64_t>(j) * factor + k;
            if (loop)
                at = (at % n + n) % n;
            else if (at < 0 || at >= n)
                continue;
            v += taps[static_cast<std::size_t>(k + half)] * in[static_cast<std::size_t>(at)];
        }
        out[j] = v / sum;
    }
    return out;
}

// Raised-cosine fades over the first `in` and the last `out` seconds.
void fade(Signal& s, int rate, double in, double out) {
    const auto inCount = static_cast<std::size_t>(in * rate);
    const auto outCount = static_cast<std::size_t>(out * rate);
    for (std::size_t i = 0; i < inCount && i < s.size(); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(inCount));
    for (std::size_t i = 0; i < outCount && i < s.size(); ++i)
        s[s.size() - 1 - i] *=
            0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(outCount));
}

void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A RIFF WAVE image: a 16-byte PCM fmt chunk and the data chunk, which gets a
// pad byte when its size is odd.
std::string waveImage(const std::vector<Signal>& channels, int rate, int bits) {
    std::string data;
    const std::size_t frames = channels[0].size();
    for (std::size_t i = 0; i < frames; ++i)
        for (const Signal& c : channels) {
            const double v = std::clamp(c[i], -1.0, 1.0);
            if (bits == 8)
                data += static_cast<char>(128 + std::lround(v * 127));
            else
                put16(data, static_cast<unsigned>(std::lround(v * 32767)) & 0xFFFF);
        }
    const auto channelCount = static_cast<unsigned>(channels.size());
    const unsigned blockAlign = channelCount * static_cast<unsigned>(bits) / 8;
    const bool pad = data.size() % 2 != 0;
    std::string out = "RIFF";
    put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size() + (pad ? 1 : 0)));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channelCount);
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<unsigned>(bits));
    out += "data";
    put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    if (pad)
        out += '\0';
    return out;
}

struct Recording {
    int number;     // RESOURCE_ID_<number>.wav
    int bits;       // 8 or 16
    int channels;   // 1 or 2
    int rate;       // Hz
    double seconds; // length
    double beat;    // seconds per beat of its note lists
    void (*compose)(Mix&);
    double room;    // reverb level
    double fadeOut; // seconds; 0 for the looping music
    bool loop;
};

const Recording recordings[] = {
    {101, 8, 1, 11025, 5.3, 0.4, bigWin, 0.25, 0.4, false},
    {102, 8, 1, 11025, 3.0, 0.5, awardJingle, 0.25, 0.3, false},
    {103, 8, 1, 11025, 1.4, 0.08, winJingle, 0.2, 0.25, false},
    {104, 16, 1, 44100, 9.1, 9.1 / 16, freeSpinMusic, 0.2, 0, true},
    {105, 8, 1, 11025, 22.8, 0.42, topWin, 0.25, 0.5, false},
    {106, 8, 1, 11025, 0.7, 1, collectChime, 0.2, 0.15, false},
    {107, 8, 1, 11025, 0.35, 1, refusalBuzz, 0, 0.03, false},
    {108, 8, 1, 11025, 1.2, 1, colourLoss, 0.2, 0.15, false},
    {109, 8, 1, 11025, 0.5, 1, smallWin, 0.2, 0.12, false},
    {110, 16, 2, 44100, 0.34, 1, redChime, 0.2, 0.08, false},
    {111, 16, 2, 44100, 0.57, 1, blackChime, 0.2, 0.12, false},
    {112, 8, 1, 11025, 12.9, 60.0 / 140, largeWin, 0.25, 0.5, false},
    {113, 8, 1, 11025, 0.18, 1, reelStop, 0.1, 0.04, false},
    {119, 16, 1, 22050, 0.06, 1, buttonClick, 0, 0.01, false},
    {120, 8, 1, 11025, 0.24, 1, firstWild, 0.15, 0.06, false},
    {121, 8, 1, 11025, 0.4, 1, secondWild, 0.15, 0.1, false},
    {122, 8, 1, 11025, 1.0, 1, thirdWild, 0.2, 0.2, false},
};

std::string render(const Recording& r) {
    const int factor = static_cast<int>(kRate) / r.rate;
    // Render a whole number of output frames' worth at the rendering rate.
    const double frames = std::round(r.seconds * r.rate);
    Mix mix(r.channels, frames * factor / kRate, r.beat, r.loop);
    r.compose(mix);
    std::vector<Signal> out;
    int spread = 0;
    for (Signal& c : mix.channels) {
        if (r.room > 0)
            addRoom(c, r.room, spread, r.loop);
        spread += 23;
        out.push_back(decimate(c, factor, r.loop));
        if (!r.loop)
            fade(out.back(), r.rate, 0.001, r.fadeOut);
    }
    double peak = 0;
    for (const Signal& c : out)
        for (const double v : c)
            peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (Signal& c : out)
            for (double& v : c)
                v *= kPeak / peak;
    return waveImage(out, r.rate, r.bits);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (const Recording& r : recordings) {
            const auto path = dir / ("RESOURCE_ID_" + std::to_string(r.number) + ".wav");
            std::ofstream file(path, std::ios::binary);
            const std::string image = render(r);
            file.write(image.data(), static_cast<std::streamsize>(image.size()));
            if (!file) {
                std::fprintf(stderr, "synth: cannot write %s\n", path.string().c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
