// Sound effects and music: short synthesised tones built from a few voices with soft
// envelopes, two music loops rendered around a circle so their end runs into their
// start, and deterministic encoders for WAV (16-bit PCM), Ogg Vorbis and MP3.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1].
using Samples = std::vector<float>;

enum class Effect {
    NoMatch,       // a refused swap: two low soft bumps
    Match,         // a cleared piece: a bright pluck
    Match5,        // the colour bomb: a rising shimmer
    SpecialMade,   // a special piece appears: an upward arpeggio
    BombExplode,   // a special fires: a filtered thump with noise
    IceBreak,      // ice shatters: high noisy tinkles
    ChainBreak,    // chains snap: metallic clinks
    ObjectCollect, // a target counter ticks down: a bell
    FinalStar1,    // the three result stars, rising in pitch
    FinalStar2,
    FinalStar3,
};
Samples renderEffect(Effect which);

enum class Music { Menu, Game };
// A loop whose last sample leads into its first: notes that ring past the end are
// folded back onto the start.
Samples renderMusic(Music which);

std::vector<unsigned char> encodeWav(const Samples& samples);
// Vorbis at a fixed quality with a fixed stream serial number.
std::vector<unsigned char> encodeOgg(const Samples& samples);
// MPEG-1 Layer III, constant bit rate, no ID3 tag.
std::vector<unsigned char> encodeMp3(const Samples& samples);

} // namespace assetgen
