// Sound as the game's handlers call it. Which sounds play is decided on the
// runner's own clock, so a headless run and the window agree on
// audio_is_playing; the SDL2 device, when open, only makes it heard.
// We ship no sound files: each sound is a short generated placeholder.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runner.h"

namespace eng {

// Handles start far above any sound index, so a global may hold either.
constexpr double kFirstSoundHandle = 1000000;

double audio_play_sound(double sound, double priority, bool loop);
bool audio_is_playing(double sound_or_handle);
void audio_stop_sound(double sound_or_handle);
void audio_stop_all();
// Gain 0..1 over `time_ms`; a sound index sets that sound's gain for every copy, now and later.
void audio_sound_gain(double sound_or_handle, double gain, double time_ms);
// A handle's own gain while it plays, or a sound index's; 1 for anything else.
double audio_sound_get_gain(double sound_or_handle);
void audio_listener_position(double x, double y, double z);
void audio_listener_velocity(double x, double y, double z);
// The old sound calls: the game's options select the newer system, so they do nothing.
inline void sound_play(double) {}
inline void sound_volume(double, double) {}

// For the window: opens the default output device. With none, warns once and
// stays silent; the game runs on unchanged.
bool audio_open_device(Runner& r);
void audio_close_device(Runner& r);

// A sound's placeholder: mono samples at kAudioRate and how long one play lasts.
constexpr int kAudioRate = 44100;
struct Placeholder {
    std::vector<float> samples;  // music: one phrase, repeated for the whole length
    double length_ms = 0;
};
Placeholder make_placeholder(const SoundInfo& s);

}  // namespace eng
