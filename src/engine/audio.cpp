/*
 * Keeps the list of sounds being played and mixes them into the sound device, making each sound's
 * samples from its name and music flag instead of loading them. A play adds a voice with a fresh
 * handle and an end time on the runner's clock; SDL's callback then adds the voices together on
 * its own thread. Both sides share one AudioState, created on first need and owned by the runner,
 * so changes to the voices are made under the device lock. Whether a sound is playing is judged by
 * the clock and not by what was heard, so the answers do not depend on an open device.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>

#include "engine/api.h"

namespace eng {

namespace {

constexpr std::size_t kMaxVoices = 128;  // past this the lowest priority gives way
constexpr double kForever = std::numeric_limits<double>::infinity();

// FNV-1a: the product wraps at 32 bits, and the same name gives the same number, and so the same
// sound, in every run.
std::uint32_t name_hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

struct Voice {
    double handle = 0;
    int sound = -1;
    double priority = 0;
    // Infinity for a looping play, so that the clock never ends it.
    double end_ms = 0;  // on the runner's clock
    double gain = 1;
    // Mixer side.
    std::shared_ptr<const Placeholder> art;
    std::size_t pos = 0;
    bool repeat = false;  // loops the sample buffer (music phrases, looping sounds)
};

struct AudioState {
    std::vector<Voice> voices;  // guarded by the device lock while a device is open
    std::map<int, std::shared_ptr<const Placeholder>> art;
    std::map<int, double> sound_gain;
    double next_handle = kFirstSoundHandle;
    double listener[6] = {};
    SDL_AudioDeviceID device = 0;
    bool warned = false;
    const Catalogue* cat = nullptr;

    struct Lock {
        SDL_AudioDeviceID d;
        // Device 0 means none is open: there is no callback to hold off, and the lock does
        // nothing.
        explicit Lock(SDL_AudioDeviceID id) : d(id) {
            if (d) SDL_LockAudioDevice(d);
        }
        ~Lock() {
            if (d) SDL_UnlockAudioDevice(d);
        }
    };

    double gain_of(int sound) const {
        auto it = sound_gain.find(sound);
        return it == sound_gain.end() ? 1.0 : it->second;
    }

    // Runs inside SDL's callback, which already holds the device lock. A voice that has run out
    // adds nothing but stays in the list; prune removes it later.
    void mix(float* out, int n) {
        std::fill(out, out + n, 0.0f);
        for (Voice& v : voices) {
            // An empty buffer must be skipped here: a repeating voice would go back to position 0
            // and read a sample that isn't there.
            if (!v.art || v.art->samples.empty()) continue;
            const auto& s = v.art->samples;
            // The play's own gain times its sound's gain: 0.5 and 0.5 give 0.25.
            float g = static_cast<float>(v.gain * gain_of(v.sound));
            for (int i = 0; i < n; ++i) {
                if (v.pos >= s.size()) {
                    if (!v.repeat) break;
                    v.pos = 0;
                }
                out[i] += s[v.pos++] * g;
            }
        }
        // Limited only after all voices are added, so loud ones together flatten at full scale:
        // 0.7 + 0.6 becomes 1.
        for (int i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};

void PartDeleter::operator()(AudioState* p) const {
    // The device is closed before the state is freed, because the callback holds a bare pointer to
    // that state.
    if (p && p->device) SDL_CloseAudioDevice(p->device);
    delete p;
}

namespace {

AudioState& state(Runner& r) {
    if (!r.audio) {
        r.audio.reset(new AudioState);
        r.audio->cat = &r.catalogue();
    }
    return *r.audio;
}

// With no sound card ALSA prints its own lines for every try; our one warning says it all.
extern "C" void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    using Setter = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    // The library SDL itself loads; left open so the handler stays in place.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;
    if (auto set = reinterpret_cast<Setter>(dlsym(lib, "snd_lib_error_set_handler"))) set(alsa_quiet);
}

void callback(void* user, Uint8* stream, int len) {
    static_cast<AudioState*>(user)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

// Drops the plays that have ended by the runner's clock.
void prune(Runner& r, AudioState& a) {
    double now = r.current_time();
    AudioState::Lock l(a.device);
    // A play is over at its very end time: 350 ms started at 1000 is gone at 1350.
    a.voices.erase(std::remove_if(a.voices.begin(), a.voices.end(), [&](const Voice& v) { return v.end_ms <= now; }),
                   a.voices.end());
}

// One number can name a play or a sound: from kFirstSoundHandle up it is a play's handle, below
// that a sound's index.
bool is_handle(double v) { return v >= kFirstSoundHandle; }

}  // namespace

Placeholder make_placeholder(const SoundInfo& s) {
    Placeholder p;
    std::uint32_t h = name_hash(s.name);
    // Made odd so it is never zero, a value xorshift could not leave.
    std::uint32_t noise = h | 1;
    auto rnd = [&] {  // xorshift: the same burst every run
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    };
    auto resize = [&](double seconds) { p.samples.resize(static_cast<std::size_t>(seconds * kAudioRate)); };
    // The first match decides: the music flag goes before the name, and a name with both "explo"
    // and "shot" gets the rumble.
    if (s.music) {
        // A soft phrase of eight notes from a pentatonic scale, repeated for a minute.
        static const double scale[] = {220.0, 246.94, 277.18, 329.63, 369.99, 440.0, 493.88, 554.37};
        const double note = 0.5;
        resize(8 * note);
        for (std::size_t i = 0; i < p.samples.size(); ++i) {
            double t = static_cast<double>(i) / kAudioRate;
            int k = static_cast<int>(t / note);
            // Three bits of the hash pick each note, so the eight notes use its lowest 24 bits.
            double f = scale[(h >> (k * 3)) % 8];
            double u = t - k * note;
            double env = std::min(1.0, u / 0.05) * std::exp(-u * 3);
            p.samples[i] = static_cast<float>(0.12 * env * std::sin(2 * kPi * f * t));
        }
        // The buffer lasts only 4 seconds; the mixer repeats it while the clock counts the full
        // minute.
        p.length_ms = 60000;
    } else if (has(s.name, "explo")) {
        resize(0.9);
        float low = 0;
        for (std::size_t i = 0; i < p.samples.size(); ++i) {
            double t = static_cast<double>(i) / kAudioRate;
            low += (rnd() - low) * 0.08f;  // a rumble: low-passed noise
            p.samples[i] = static_cast<float>(low * 2.5 * std::exp(-t / 0.25));
        }
        p.length_ms = 900;
    } else if (has(s.name, "shoot") || has(s.name, "shot") || has(s.name, "fire")) {
        resize(0.35);
        for (std::size_t i = 0; i < p.samples.size(); ++i) {
            double t = static_cast<double>(i) / kAudioRate;
            p.samples[i] = static_cast<float>(0.6 * rnd() * std::exp(-t / 0.05));
        }
        p.length_ms = 350;
    } else {
        // A falling beep whose pitch (300 to 899 Hz) and length (0.12 to 0.31 s) come from the
        // hash, so that different names mostly sound different.
        double f = 300 + h % 600;
        double len = 0.12 + ((h >> 10) % 20) * 0.01;
        resize(len);
        for (std::size_t i = 0; i < p.samples.size(); ++i) {
            double t = static_cast<double>(i) / kAudioRate;
            double env = std::min(1.0, t / 0.005) * (1 - t / len);
            p.samples[i] = static_cast<float>(0.3 * env * std::sin(2 * kPi * f * t));
        }
        p.length_ms = len * 1000;
    }
    return p;
}

double audio_play_sound(double sound, double priority, bool loop) {
    Runner& r = R();
    AudioState& a = state(r);
    const auto& sounds = r.catalogue().sounds;
    double handle = a.next_handle++;
    // Written as a negated range so that NaN is turned away too, before the cast to an index.
    if (!(sound >= 0 && sound < static_cast<double>(sounds.size())) || sounds[static_cast<std::size_t>(sound)].index < 0)
        return handle;  // nothing to play; the handle simply never plays
    int idx = static_cast<int>(sound);
    const SoundInfo& info = sounds[static_cast<std::size_t>(idx)];
    auto& art = a.art[idx];
    // Made at the first play and shared by later ones; each voice keeps its own position in it.
    if (!art) art = std::make_shared<const Placeholder>(make_placeholder(info));
    prune(r, a);

    Voice v;
    v.handle = handle;
    v.sound = idx;
    v.priority = priority;
    v.end_ms = loop ? kForever : r.current_time() + art->length_ms;
    v.art = art;
    v.repeat = loop || info.music;
    {
        AudioState::Lock l(a.device);
        if (a.voices.size() >= kMaxVoices) {
            auto low = std::min_element(a.voices.begin(), a.voices.end(),
                                        [](const Voice& x, const Voice& y) { return x.priority < y.priority; });
            // An equal priority still gets in, replacing the oldest of the lowest: if the lowest
            // is 5, a new 5 takes its place and a 4 is dropped, its handle never playing.
            if (low->priority > priority) return handle;
            a.voices.erase(low);
        }
        a.voices.push_back(std::move(v));
    }
    r.log("sound", info.name);
    return handle;
}

bool audio_is_playing(double id) {
    Runner& r = R();
    if (!r.audio) return false;
    AudioState& a = *r.audio;
    prune(r, a);
    for (const Voice& v : a.voices)
        if (is_handle(id) ? v.handle == id : v.sound == id) return true;
    return false;
}

void audio_stop_sound(double id) {
    Runner& r = R();
    if (!r.audio) return;
    AudioState& a = *r.audio;
    AudioState::Lock l(a.device);
    a.voices.erase(std::remove_if(a.voices.begin(), a.voices.end(),
                                  [&](const Voice& v) { return is_handle(id) ? v.handle == id : v.sound == id; }),
                   a.voices.end());
}

void audio_stop_all() {
    Runner& r = R();
    if (!r.audio) return;
    AudioState::Lock l(r.audio->device);
    r.audio->voices.clear();
}

void audio_sound_gain(double id, double gain, double) {
    // The fade time is not kept: the game only ever asks for 1 ms.
    AudioState& a = state(R());
    gain = std::clamp(gain, 0.0, 1.0);
    AudioState::Lock l(a.device);
    // A sound's gain is kept for its later plays and also changes those now sounding; a handle's
    // gain touches that one play.
    if (!is_handle(id)) {
        if (id >= 0) a.sound_gain[static_cast<int>(id)] = gain;
        return;
    }
    for (Voice& v : a.voices)
        if (v.handle == id) v.gain = gain;
}

double audio_sound_get_gain(double id) {
    Runner& r = R();
    if (!r.audio) return 1;
    AudioState& a = *r.audio;
    AudioState::Lock l(a.device);
    if (!is_handle(id)) return id >= 0 ? a.gain_of(static_cast<int>(id)) : 1;
    for (const Voice& v : a.voices)
        if (v.handle == id) return v.gain;
    return 1;
}

void audio_listener_position(double x, double y, double z) {
    // Kept for completeness: the game plays no positioned sounds, so nothing reads it.
    double* l = state(R()).listener;
    l[0] = x, l[1] = y, l[2] = z;
}

void audio_listener_velocity(double x, double y, double z) {
    double* l = state(R()).listener;
    l[3] = x, l[4] = y, l[5] = z;
}

bool audio_open_device(Runner& r) {
    AudioState& a = state(r);
    if (a.device) return true;
    auto warn = [&](const char* what) {
        if (!a.warned) std::fprintf(stderr, "frontier: %s (%s); the game runs silent\n", what, SDL_GetError());
        a.warned = true;
        return false;
    };
    quiet_alsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return warn("no sound system");
    SDL_AudioSpec want{}, got{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = &a;
    // No changes to the format are allowed, so SDL converts for the hardware and the callback can
    // count on mono floats at kAudioRate.
    a.device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!a.device) return warn("no audio device");
    // SDL opens a device paused; this starts the callback.
    SDL_PauseAudioDevice(a.device, 0);
    return true;
}

void audio_close_device(Runner& r) {
    if (!r.audio || !r.audio->device) return;
    SDL_CloseAudioDevice(r.audio->device);
    // Zero turns the lock into a no-op and keeps the deleter from closing the device again. The
    // voices stay, and still end by the clock.
    r.audio->device = 0;
}

}  // namespace eng
