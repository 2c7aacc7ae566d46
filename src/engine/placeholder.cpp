#include "engine/placeholder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

namespace {

std::uint32_t name_hash(const std::string& s) {
    std::uint32_t h = 2166136261u;  // FNV-1a: stable across runs and machines
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Moves each channel by up to +-24 so that two props of one kind still differ.
std::uint32_t jitter(std::uint32_t rgb, std::uint32_t h) {
    std::uint32_t out = 0;
    for (int sh = 0; sh < 24; sh += 8) {
        int v = static_cast<int>((rgb >> sh) & 0xFF) + static_cast<int>((h >> sh) % 49) - 24;
        out |= static_cast<std::uint32_t>(std::clamp(v, 0, 255)) << sh;
    }
    return out;
}

std::uint32_t darker(std::uint32_t rgb, double f) {
    std::uint32_t out = 0;
    for (int sh = 0; sh < 24; sh += 8)
        out |= static_cast<std::uint32_t>(((rgb >> sh) & 0xFF) * f) << sh;
    return out;
}

// A bright colour from the name alone, for people and interface parts.
std::uint32_t name_colour(std::uint32_t h) {
    static const std::uint32_t palette[] = {0xC04040, 0x40A040, 0x4060C0, 0xC0A030, 0xA040A0,
                                            0x30A0A0, 0xD07030, 0x8080D0, 0x70B050, 0xB05070};
    return palette[h % (sizeof palette / sizeof palette[0])];
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

struct Parts {
    std::vector<PlaceholderPart>& out;
    void poly(std::vector<std::pair<float, float>> pts, std::uint32_t c, std::uint8_t a, bool stroke = false) {
        out.push_back({std::move(pts), c, a, stroke});
    }
    void rect(float x0, float y0, float x1, float y1, std::uint32_t c, std::uint8_t a = 255, bool stroke = false) {
        poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, a, stroke);
    }
};

}  // namespace

PlaceholderLook placeholder_look(const SpriteInfo& s) {
    std::uint32_t h = name_hash(s.name);
    PlaceholderLook l;
    const std::string& k = s.kind;
    if (k == "wall") {
        l.fill = jitter(0x6E6660, h), l.edge = 0x3A3430;
    } else if (k == "floor") {
        l.fill = jitter(0xA08660, h), l.edge = 0x7A6444;
    } else if (k == "roof") {
        l.fill = jitter(0x7A3A2A, h), l.edge = 0x4A2018;
    } else if (k == "prop") {
        l.fill = jitter(0x8A5A30, h), l.edge = 0x4A2E14;
    } else if (k == "person" || k == "body") {
        l.shape = PlaceholderShape::Ellipse, l.fill = name_colour(h), l.edge = darker(name_colour(h), 0.45);
    } else if (k == "animal") {
        l.shape = PlaceholderShape::Ellipse, l.fill = jitter(0x9A7040, h), l.edge = 0x4A3010;
    } else if (k == "corpse") {
        l.shape = PlaceholderShape::Ellipse, l.fill = jitter(0x6A1A1A, h), l.edge = 0x300808;
    } else if (k == "pickup") {
        l.shape = PlaceholderShape::Diamond, l.fill = 0xE8C030, l.edge = 0x806010;
    } else if (k == "weapon") {
        l.fill = jitter(0x50545A, h), l.edge = 0x202020;
    } else if (k == "effect") {
        l.shape = PlaceholderShape::Ellipse;
        if (has(s.name, "blood")) l.fill = 0xA01010, l.edge = 0x600808;
        else if (has(s.name, "smoke") || has(s.name, "dust")) l.fill = 0xC8C8C8, l.edge = 0x909090, l.fill_alpha = 180;
        else l.fill = 0xE0D0A0, l.edge = 0x908060;
    } else if (k == "solid") {
        // Plain colour sheets, such as the black of the fades: drawn as they are, no outline.
        l.fill = l.edge = has(s.name, "black") ? 0x000000 : 0xFFFFFF;
    } else if (k == "ui") {
        l.shape = PlaceholderShape::Frame, l.fill = name_colour(h), l.edge = name_colour(h), l.fill_alpha = 90;
    } else if (k == "marker") {
        l.shape = PlaceholderShape::Diamond, l.fill = 0x30C0E0, l.edge = 0x106080;
    } else if (k == "portrait" || k == "picture") {
        l.fill = jitter(0xC09070, h), l.edge = darker(name_colour(h), 0.6);
    } else {
        l.fill = 0xC040C0, l.edge = 0x602060;  // unknown kinds stand out
    }
    return l;
}

void placeholder_parts(const SpriteInfo& s, int frame, std::vector<PlaceholderPart>& out) {
    PlaceholderLook l = placeholder_look(s);
    Parts m{out};
    const float w = static_cast<float>(std::max(1, s.width)), h = static_cast<float>(std::max(1, s.height));
    // Odd frames a little darker, so that an animation flickers visibly even where the marker is hidden.
    std::uint32_t fill = frame % 2 ? darker(l.fill, 0.85) : l.fill;
    const float cx = w / 2, cy = h / 2;

    switch (l.shape) {
        case PlaceholderShape::Box:
        case PlaceholderShape::Frame:
            m.rect(0, 0, w, h, fill, l.fill_alpha);
            m.rect(0, 0, w, h, l.edge, 255, true);
            if (l.shape == PlaceholderShape::Frame) m.rect(3, 3, w - 3, h - 3, l.edge, 255, true);
            break;
        case PlaceholderShape::Diamond:
            m.poly({{cx, 0}, {w, cy}, {cx, h}, {0, cy}}, fill, l.fill_alpha);
            m.poly({{cx, 0}, {w, cy}, {cx, h}, {0, cy}}, l.edge, 255, true);
            break;
        case PlaceholderShape::Ellipse: {
            // Twelve sides: round enough at play sizes, and cheap for the software renderer.
            std::vector<std::pair<float, float>> ring;
            for (int i = 0; i < 12; ++i) {
                float a = 6.2831853f * static_cast<float>(i) / 12;
                ring.emplace_back(cx + cx * std::cos(a), cy + cy * std::sin(a));
            }
            m.poly(ring, fill, l.fill_alpha);
            m.poly(ring, l.edge, 255, true);
            // A notch on the right: angle 0 faces right, so the notch shows where it looks.
            m.poly({{w * 0.72f, h * 0.38f}, {w, cy}, {w * 0.72f, h * 0.62f}}, l.edge, 255);
            break;
        }
    }
    if (s.frames > 1) {
        // The frame marker walks along the top edge, one slot per frame.
        float slot = w / static_cast<float>(s.frames);
        float x0 = slot * static_cast<float>(frame % s.frames);
        m.rect(x0, 0, x0 + slot, std::max(2.0f, h / 6.0f), 0xF0F0F0, 220);
    }
}

}  // namespace eng
