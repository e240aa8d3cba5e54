/*
 * Builds a theme's song and hashes its settings, then each track's levels and notes in order, into
 * the key its kept audio must match; no audio is rendered for this.
 */
#include "engine/audio/synth/ThemeCacheKey.h"

#include "platform/Fnv1a.h"

namespace zorblent::synth {

std::uint64_t SongRecipeHash(const Song& song) {
    Fnv1a h;
    h.Add(song.bpm);
    h.Add(song.measures);
    h.Add(song.delaySteps);
    h.Add(song.delayFeedback);
    h.Add(song.delayReturn);
    h.Add(song.pingPong);
    h.Add(song.outputLowPass);
    h.Add(song.outputHighPass);
    // Counts go in before the items, so a note moved from one track's end to the next track's
    // start changes the hashed data; the cast keeps their width the same on every platform.
    h.Add(static_cast<std::uint64_t>(song.tracks.size()));
    for (const Track& track : song.tracks) {
        h.Add(track.gain);
        h.Add(track.delaySend);
        h.Add(track.duck);
        h.Add(static_cast<std::uint64_t>(track.notes.size()));
        for (const NoteEvent& note : track.notes) {
            h.Add(note.step);
            h.Add(note.length);
            h.Add(note.pitch);
            h.Add(note.velocity);
        }
    }
    return h.Hash();
}

ClipCacheKey ThemeCacheKey(Theme theme) {
    const Song song = ThemeSong(theme);
    return {kSynthVersion, SongRecipeHash(song), LoopFrames(song.bpm, song.measures), true};
}

}  // namespace zorblent::synth
