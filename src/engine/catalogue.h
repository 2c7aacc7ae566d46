// What the runner knows of the game's assets: plain data, filled by the asset
// loader (src/assets) or by a test's own fixture, and read by every part of the runner.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

enum class MaskShape { Box, Ellipse };

struct SpriteInfo {
    int index = -1;
    std::string name;
    int width = 1, height = 1;
    int xorigin = 0, yorigin = 0;
    int frames = 1;
    MaskShape mask = MaskShape::Box;
    // The mask's box in sprite pixels, right and bottom exclusive; the whole sprite by default.
    // A precise mask with transparent margins collides only over its opaque part.
    int mask_left = 0, mask_top = 0, mask_right = -1, mask_bottom = -1;
    std::string kind;  // placeholder art family: "wall", "floor", "person", "pickup", ...
};

struct SoundInfo {
    int index = -1;
    std::string name;
    bool music = false;
};

struct FontInfo {
    int index = -1;
    std::string name;
    int size = 16;
    bool bold = false;
};

struct BackgroundInfo {
    int index = -1;
    std::string name;
    int width = 1, height = 1;
};

struct PathPoint {
    double x = 0, y = 0, speed = 100;  // speed in percent of the speed given to path_start
};

struct PathInfo {
    int index = -1;
    std::string name;
    std::vector<PathPoint> points;
    bool closed = false;
    bool smooth = false;
    int precision = 4;
};

struct ObjectInfo {
    int index = -1;
    std::string name;
    int parent = -1;
    int sprite = -1;
    int mask = -1;
    double depth = 0;
    bool visible = true;
    bool persistent = false;
    std::vector<double> facts;  // the game's own per-type facts, as its loader orders them; empty: none given
};

struct ViewInfo {
    bool visible = false;
    double xview = 0, yview = 0, wview = 1920, hview = 1080;
    double xport = 0, yport = 0, wport = 1920, hport = 1080;
    double angle = 0;
};

struct Placement {
    int object = -1;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    double angle = 0;
    double blend = 16777215;  // c_white
    double alpha = 1;
    std::string code;  // name of its creation routine, empty for none
};

struct RoomInfo {
    int index = -1;
    std::string name;
    double width = 1024, height = 768;
    double speed = 30;
    bool persistent = false;
    double colour = 0;  // cleared to this outside the drawn things (BGR)
    bool views_enabled = false;
    std::vector<ViewInfo> views;  // views[0] is view 0
    std::vector<Placement> instances;
    std::string code;  // the room's own routine, run after every placed instance's
    std::string file;  // where it was read from, for messages; empty for a room built in code
};

// A named set of lines the game shows (a conversation, a hero's thoughts):
// each line with who says it and the portrait beside it, where it has them.
struct TextLine {
    std::string text;
    std::string speaker;  // empty: nobody named
    int portrait = -1;    // a sprite, -1 none
};

struct TextSet {
    std::string name;
    std::string kind;  // "conversation", "thoughts", "captions" or "pages"
    std::vector<TextLine> lines;
    // A conversation's entries past its last line: a label or a portrait kept
    // in the speaker's lists and never shown (no text, speaker or portrait -1 where not given).
    std::vector<TextLine> unshown;
};

struct Catalogue {
    std::vector<SpriteInfo> sprites;
    std::vector<SoundInfo> sounds;
    std::vector<BackgroundInfo> backgrounds;
    std::vector<FontInfo> fonts;
    std::vector<std::string> shaders;
    std::vector<std::vector<std::string>> shader_uniforms;  // by shader: its float uniforms' names
    std::vector<PathInfo> paths;
    std::vector<ObjectInfo> objects;
    std::vector<RoomInfo> rooms;
    std::vector<TextSet> texts;

    // Asked for at every draw and every animated instance's step: kept inline.
    const SpriteInfo* sprite(double index) const {
        if (!(index >= 0 && index < static_cast<double>(sprites.size()))) return nullptr;  // NaN too
        const SpriteInfo& s = sprites[static_cast<std::size_t>(index)];
        return s.index < 0 ? nullptr : &s;
    }
    const PathInfo* path(double index) const;
    int object_named(const std::string& name) const;  // -1 when unknown
    int room_named(const std::string& name) const;
    const TextSet* text_set(const std::string& name) const;  // null when unknown
};

}  // namespace eng
