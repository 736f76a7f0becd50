/*
 * Synthesises effects and music as float buffers and encodes such buffers into three audio
 * formats. Rendering starts from a silent buffer of the final length, mixes tones and noise into
 * it by addition, and scales the sum to a chosen peak at the very end. The random generators have
 * fixed seeds, so a render repeats exactly as long as the order of the draws is kept. The encoders
 * take finished samples and return the whole file in memory.
 */
#include "tools/assetgen/sound.h"

#include "tools/assetgen/shapes.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace assetgen {

namespace {

constexpr double kTau = 2 * kPi;

// Equal temperament: note 69 is 440 Hz and 12 notes double the frequency. Note 84 is 15 steps up,
// so 440 * 2^1.25, about 1046.5 Hz.
double midiFreq(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Attack, then exponential decay, with a short linear release at the end so a tone
// never stops on a non-zero sample.
double envelope(double t, double dur, double attack, double decay) {
    if (t < 0 || t >= dur) {
        return 0;
    }
    // With an attack of 0 the comparison fails for t = 0, so the division is not reached.
    const double a = t < attack ? t / attack : 1.0;
    // Decay is timed from the end of the attack; after another `decay` seconds the level is down
    // to about 0.37. A decay of 0 or less holds the level until the release.
    const double d = decay > 0 ? std::exp(-(t - std::min(t, attack)) / decay) : 1.0;
    constexpr double kRelease = 0.012;
    // Multiplied onto the decay over the last 12 ms: with 6 ms to go the level is halved.
    const double r = dur - t < kRelease ? (dur - t) / kRelease : 1.0;
    return a * d * r;
}

enum class Voice { Sine, Soft, Pluck, Bell, Clink };

// phase is the running phase of the fundamental in radians, and its multiples give the partials. t
// is the age of the tone and only fades the upper partials. The sum may exceed 1, which is
// acceptable because normalise runs after mixing.
double voiceSample(Voice v, double phase, double t) {
    switch (v) {
    case Voice::Sine:
        return std::sin(phase);
    case Voice::Soft: // warm: a few odd harmonics, falling off quickly
        return std::sin(phase) + 0.25 * std::sin(3 * phase) + 0.08 * std::sin(5 * phase);
    case Voice::Pluck: // bright at first, the upper harmonics dying faster
        return std::sin(phase) + 0.5 * std::exp(-t * 18) * std::sin(2 * phase) +
               0.3 * std::exp(-t * 30) * std::sin(3 * phase);
    case Voice::Bell: // inharmonic partials of a small bell
        return std::sin(phase) + 0.45 * std::exp(-t * 6) * std::sin(2.76 * phase) +
               0.25 * std::exp(-t * 10) * std::sin(5.40 * phase);
    case Voice::Clink:
        return std::sin(phase) + 0.7 * std::exp(-t * 25) * std::sin(2.41 * phase) +
               0.5 * std::exp(-t * 35) * std::sin(4.13 * phase);
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

// Times are in seconds. The renderers fill this by position, so reordering the fields would
// silently change the sounds; trailing fields left out, such as vibrato, keep their defaults.
struct Tone {
    double start = 0, dur = 0.2;
    double freq = 440, freqEnd = 0; // freqEnd > 0: glide over the tone
    double gain = 0.5;
    Voice voice = Voice::Sine;
    double attack = 0.004, decay = 0.1;
    double vibrato = 0; // depth in semitones at 6 Hz
};

// Adds a tone; with wrap the buffer is a loop and the tail continues at its start.
void addTone(Samples& out, const Tone& tone, bool wrap = false) {
    const std::size_t n = out.size();
    const long long first = std::llround(tone.start * kSampleRate);
    const long long count = std::llround(tone.dur * kSampleRate);
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        long long at = first + i;
        if (wrap) {
            // Position 705600 in a 16 second loop becomes 0. The buffer must not be empty here,
            // since this divides by its size.
            at %= static_cast<long long>(n);
        } else if (at >= static_cast<long long>(n)) {
            // Without wrapping, whatever passes the end of the buffer is dropped.
            break;
        }
        const double t = double(i) / kSampleRate;
        double f = tone.freq;
        if (tone.freqEnd > 0) {
            // The glide is geometric, so equal times cover equal musical intervals: halfway from
            // 140 to 38 Hz it is at about 73 Hz, not 89.
            f = tone.freq * std::pow(tone.freqEnd / tone.freq, t / tone.dur);
        }
        if (tone.vibrato > 0) {
            // A depth of 0.3 semitones swings the frequency by up to about 1.7 percent either way.
            f *= std::pow(2.0, tone.vibrato * std::sin(kTau * 6 * t) / 12.0);
        }
        // The phase is accumulated step by step instead of computed as frequency times time, so a
        // glide or vibrato bends the pitch without jumps in the waveform.
        phase += kTau * f / kSampleRate;
        out[std::size_t(at)] += float(tone.gain * envelope(t, tone.dur, tone.attack, tone.decay) *
                                      voiceSample(tone.voice, phase, t));
    }
}

// Noise through a one-pole low-pass whose corner moves from cutoff to cutoffEnd.
void addNoise(Samples& out, double start, double dur, double gain, double cutoff, double cutoffEnd,
              double decay, std::uint64_t seed, bool highPass = false) {
    // A generator of its own per call makes the noise depend on the seed alone, not on what was
    // rendered before.
    Rng rng(seed);
    const long long first = std::llround(start * kSampleRate);
    const long long count = std::llround(dur * kSampleRate);
    double low = 0;
    // This loop stops at the end of the buffer and has no wrapping, so noise meant for a loop must
    // end before the seam.
    for (long long i = 0; i < count && first + i < static_cast<long long>(out.size()); ++i) {
        const double t = double(i) / kSampleRate;
        // Both cutoffs must be above zero for this geometric sweep. Equal values give a steady
        // corner.
        const double fc = cutoff * std::pow(cutoffEnd / cutoff, t / dur);
        // Share of the distance to the new input that the filter covers per sample: about 0.35 at
        // 3000 Hz and 0.03 at 200 Hz, where the noise sounds much duller.
        const double k = 1 - std::exp(-kTau * fc / kSampleRate);
        const double white = rng.range(-1, 1);
        low += k * (white - low);
        // Subtracting the low-passed part from the input leaves the high part.
        const double s = highPass ? white - low : low;
        out[std::size_t(first + i)] += float(gain * envelope(t, dur, 0.002, decay) * s);
    }
}

// Scales up as well as down, so gains inside one buffer matter only relative to each other. A
// silent buffer is left alone, which avoids dividing by zero.
void normalise(Samples& s, double peak) {
    float m = 0;
    for (float v : s) {
        m = std::max(m, std::fabs(v));
    }
    if (m > 0) {
        const float k = float(peak / m);
        for (float& v : s) {
            v *= k;
        }
    }
}

Samples silence(double seconds) {
    return Samples(std::size_t(seconds * kSampleRate), 0.0f);
}

} // namespace

// Each case must size its buffer before mixing, because addTone and addNoise write nothing into an
// empty one. Lengthening a tone may therefore also need a longer buffer.
Samples renderEffect(Effect which) {
    Samples s;
    switch (which) {
    case Effect::NoMatch:
        s = silence(0.32);
        // Two falling glides; the first ends at 0.12 s and the second starts at 0.14 s, so they
        // are heard as separate bumps.
        addTone(s, {0.00, 0.12, 330, 260, 0.6, Voice::Soft, 0.005, 0.05});
        addTone(s, {0.14, 0.16, 262, 196, 0.6, Voice::Soft, 0.005, 0.06});
        break;
    case Effect::Match:
        s = silence(0.28);
        addTone(s, {0.0, 0.26, midiFreq(84), 0, 0.6, Voice::Pluck, 0.002, 0.07});
        addTone(s, {0.0, 0.20, midiFreq(91), 0, 0.2, Voice::Sine, 0.002, 0.04});
        break;
    case Effect::Match5:
        s = silence(0.8);
        addTone(s, {0.0, 0.7, 420, 1700, 0.45, Voice::Soft, 0.03, 0.5, 0.3});
        // Notes 84 to 94 in whole-tone steps, 90 ms apart. The last starts at 0.55 s and ends at
        // 0.8 s, exactly the buffer's length.
        for (int i = 0; i < 6; ++i) {
            addTone(
                s, {0.1 + i * 0.09, 0.25, midiFreq(84 + i * 2), 0, 0.22, Voice::Bell, 0.002, 0.08});
        }
        break;
    case Effect::SpecialMade: {
        s = silence(0.55);
        // A major chord climbing to the octave of its first note. The tones start 70 ms apart but
        // last 300 ms, so they overlap into a chord.
        constexpr std::array<int, 4> kArp{72, 76, 79, 84};
        for (std::size_t i = 0; i < kArp.size(); ++i) {
            addTone(s,
                    {0.07 * double(i), 0.3, midiFreq(kArp[i]), 0, 0.45, Voice::Bell, 0.003, 0.1});
        }
        break;
    }
    case Effect::BombExplode:
        s = silence(0.6);
        addTone(s, {0.0, 0.45, 140, 38, 0.9, Voice::Sine, 0.003, 0.15});
        addNoise(s, 0.0, 0.5, 0.7, 3000, 200, 0.12, 51);
        break;
    case Effect::IceBreak: {
        s = silence(0.45);
        addNoise(s, 0.0, 0.25, 0.35, 2500, 1200, 0.05, 61, true);
        Rng rng(62);
        for (int i = 0; i < 7; ++i) {
            // Values in a braced list are evaluated left to right, so the start time is drawn
            // before the frequency on each pass. Swapping or adding draws changes all later
            // tinkles.
            addTone(s, {rng.range(0.0, 0.2), 0.2, rng.range(2400, 4800), 0, 0.25, Voice::Bell,
                        0.001, 0.04});
        }
        break;
    }
    case Effect::ChainBreak:
        s = silence(0.4);
        addTone(s, {0.00, 0.2, 1250, 0, 0.5, Voice::Clink, 0.001, 0.05});
        addTone(s, {0.09, 0.25, 1580, 0, 0.45, Voice::Clink, 0.001, 0.06});
        addNoise(s, 0.0, 0.06, 0.2, 4000, 4000, 0.02, 71, true);
        break;
    case Effect::ObjectCollect:
        s = silence(0.4);
        addTone(s, {0.0, 0.38, midiFreq(88), 0, 0.5, Voice::Bell, 0.002, 0.12});
        addTone(s, {0.05, 0.33, midiFreq(93), 0, 0.35, Voice::Bell, 0.002, 0.1});
        break;
    case Effect::FinalStar1:
    case Effect::FinalStar2:
    case Effect::FinalStar3: {
        // Semitones by which the whole chord is raised: notes 72, 76, 79 for the first star, 76,
        // 80, 83 for the second and 79, 83, 86 for the third.
        const int step = which == Effect::FinalStar1 ? 0 : which == Effect::FinalStar2 ? 4 : 7;
        s = silence(0.75);
        for (int n : {72, 76, 79}) {
            addTone(s, {0.0, 0.7, midiFreq(n + step), 0, 0.3, Voice::Bell, 0.004, 0.25});
        }
        Rng rng(80 + std::uint64_t(step));
        for (int i = 0; i < 5; ++i) {
            // The random factor detunes each sparkle by at most 2 percent, about a third of a
            // semitone.
            addTone(s, {0.05 + i * 0.08, 0.2, midiFreq(96 + step) * rng.range(0.98, 1.02), 0, 0.12,
                        Voice::Sine, 0.002, 0.05});
        }
        break;
    }
    }
    normalise(s, 0.7);
    return s;
}

Samples renderMusic(Music which) {
    // Eight bars of four beats; a chord per bar, bass on the beats, a pad under it and
    // a melody picked from the chord's notes with a fixed seed.
    const bool menu = which == Music::Menu;
    const double beat = menu ? 0.5 : 0.42; // 120 and about 143 beats a minute
    constexpr int kBars = 8;
    // 32 beats: 16 seconds for the menu and 13.44 in play.
    const double length = kBars * 4 * beat;
    Samples s = silence(length);
    const int root = menu ? 60 : 65; // C major for the map, F major in play
    // I vi IV V I vi ii V, as offsets from the key's root.
    constexpr std::array<std::array<int, 3>, kBars> kChords{{{0, 4, 7},
                                                             {9, 12, 16},
                                                             {5, 9, 12},
                                                             {7, 11, 14},
                                                             {0, 4, 7},
                                                             {9, 12, 16},
                                                             {2, 5, 9},
                                                             {7, 11, 14}}};
    // One generator serves the whole melody, so an extra draw anywhere alters every note after it.
    Rng rng(menu ? 1001 : 2002);
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * 4 * beat;
        const auto& chord = kChords[std::size_t(bar)];
        for (int n : chord) {
            // The slow attack of 0.25 s lets each chord swell in, and the long decay keeps it
            // sounding until the next bar.
            addTone(s, {t0, 4 * beat, midiFreq(root + n), 0, 0.07, Voice::Soft, 0.25, 3.0}, true);
        }
        for (int b = 0; b < 4; ++b) {
            // Beats 0 and 2 play the chord's first note two octaves down, beats 1 and 3 its third
            // note an octave lower still. In the menu's first bar that alternates between 36 and
            // 31.
            const int bass = root - 24 + chord[b % 2 == 0 ? 0 : 2] - (b % 2 == 0 ? 0 : 12);
            addTone(s,
                    {t0 + b * beat, beat * 0.9, midiFreq(bass), 0, 0.32, Voice::Pluck, 0.004, 0.25},
                    true);
        }
        const int steps = menu ? 4 : 8;
        // One note per beat in the menu, two per beat in play.
        const double step = 4 * beat / steps;
        for (int i = 0; i < steps; ++i) {
            if (rng.uniform() < (menu ? 0.2 : 0.3)) {
                continue; // rests keep the tune light
            }
            const int pick = int(rng.uniform() * 3);
            // Three notes in ten, on average, jump an octave above the others.
            const int octave = rng.uniform() < 0.3 ? 24 : 12;
            // Each note lasts 1.6 steps and rings into the next one. In the menu the last possible
            // note runs from 15.5 to 16.3 s, so wrapping puts its final 0.3 s at the start of the
            // loop.
            addTone(s,
                    {t0 + i * step, step * 1.6, midiFreq(root + octave + chord[std::size_t(pick)]),
                     0, 0.2, menu ? Voice::Bell : Voice::Pluck, 0.005, menu ? 0.35 : 0.18},
                    true);
        }
        if (!menu) {
            // Light off-beat shaker.
            for (int b = 0; b < 4; ++b) {
                // The last hit ends near 13.29 s, inside the 13.44 s loop, so it needs no
                // wrapping. The seed differs for each of the 32 hits, which keeps them from
                // sounding identical.
                addNoise(s, t0 + (b + 0.5) * beat, 0.06, 0.05, 6000, 6000, 0.02,
                         3000 + std::uint64_t(bar * 4 + b), true);
            }
        }
    }
    // The peak is known only now, since tails folded onto the start add to notes mixed there
    // earlier.
    normalise(s, 0.6);
    return s;
}

// Writes a 44-byte header followed by 16-bit samples. Numbers are split into bytes by shifting, so
// the result is little-endian on any host.
std::vector<unsigned char> encodeWav(const Samples& samples) {
    std::vector<unsigned char> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back((v >> (8 * i)) & 0xff);
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(v & 0xff);
        out.push_back(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(t[i]));
        }
    };
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    // Bytes per second: one channel of two bytes per sample.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float v : samples) {
        // Clamping first keeps the product within -32767 to 32767, so the narrowing below cannot
        // overflow. A sample of 0.7 becomes 22937.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

// Samples pass through three stages: the analysis state cuts them into blocks, each block becomes
// packets, and the Ogg stream packs packets into pages that are appended to the result. If the
// encoder rejects the settings, the result is empty.
std::vector<unsigned char> encodeOgg(const Samples& samples) {
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSampleRate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x15e5); // fixed serial: the same bytes every build

    auto append = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A Vorbis stream must begin with these three packets in this order.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even though the page is not full, so audio data starts on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }

    constexpr std::size_t kChunk = 4096;
    std::size_t at = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input has ended, which lets it
            // finish its last blocks and mark the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, int(n));
            at += n;
        }
        // One chunk may yield several blocks or none, so this drains all that are ready before
        // more input is supplied.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page)) {
                        eos = true;
                    }
                }
            }
        }
        // Guarantees that the outer loop ends after the final input, even if no page carried the
        // end mark.
        if (n == 0 && !eos) {
            // Everything is in; drain whatever is left.
            while (ogg_stream_flush(&stream, &page) != 0) {
                append(page);
            }
            eos = true;
        }
    }
    // Torn down in reverse order of setup, as the later objects refer to the earlier ones.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Failure at setup or while encoding gives an empty vector instead of a partial file, and the
// encoder is closed on each of these paths.
std::vector<unsigned char> encodeMp3(const Samples& samples) {
    std::vector<unsigned char> out;
    lame_global_flags* lame = lame_init();
    if (!lame) {
        return out;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    lame_set_VBR(lame, vbr_off);
    lame_set_quality(lame, 5);
    // Leaves out the extra information frame LAME would otherwise put at the front.
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    constexpr int kChunk = 8192;
    // LAME's worst case for one call is 1.25 times the sample count plus 7200 bytes, here 17440.
    // Raising kChunk enlarges the buffer with it.
    std::vector<unsigned char> buffer(std::size_t(1.25 * kChunk + 7200));
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        const int n = int(std::min<std::size_t>(kChunk, samples.size() - at));
        // The float variant expects samples in the -1 to 1 range, as the renderers produce. The
        // right channel is null because the stream is mono.
        const int written = lame_encode_buffer_ieee_float(lame, samples.data() + at, nullptr, n,
                                                          buffer.data(), int(buffer.size()));
        if (written < 0) {
            lame_close(lame);
            return {};
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // The encoder holds back samples between calls; without the flush the end of the sound would
    // be missing.
    const int tail = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (tail > 0) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
    }
    lame_close(lame);
    return out;
}

} // namespace assetgen
