// Keyboard and mouse state for one step, fed by the window or by a scripted input.
#pragma once

#include <array>

namespace eng {

// Key codes as the game numbers them.
namespace vk {
constexpr int backspace = 8, tab = 9, enter = 13, shift = 16, control = 17, alt = 18;
constexpr int escape = 27, space = 32, left = 37, up = 38, right = 39, down = 40;
constexpr int f1 = 112, f2 = 113, f3 = 114, f4 = 115;
}  // namespace vk

constexpr int mb_left = 1, mb_right = 2, mb_middle = 3;

struct Input {
    std::array<bool, 256> held{}, pressed{}, released{};
    std::array<bool, 4> mheld{}, mpressed{}, mreleased{};
    bool wheel_up = false, wheel_down = false;
    // The pointer in window pixels; a scripted input may instead pin it in room space.
    double window_x = 0, window_y = 0;
    bool room_pinned = false;
    double room_x = 0, room_y = 0;

    void key_down(int k) {
        if (k < 0 || k > 255) return;
        if (!held[k]) pressed[k] = true;
        held[k] = true;
    }
    void key_up(int k) {
        if (k < 0 || k > 255) return;
        if (held[k]) released[k] = true;
        held[k] = false;
    }
    void button_down(int b) {
        if (b < 1 || b > 3) return;
        if (!mheld[b]) mpressed[b] = true;
        mheld[b] = true;
    }
    void button_up(int b) {
        if (b < 1 || b > 3) return;
        if (mheld[b]) mreleased[b] = true;
        mheld[b] = false;
    }
    // Pressed and released last one step.
    void end_step() {
        pressed.fill(false);
        released.fill(false);
        mpressed.fill(false);
        mreleased.fill(false);
        wheel_up = wheel_down = false;
    }
};

}  // namespace eng
