// The smallest valid data folder, file by file: the broken-data tests and the
// data folder's fuzzer each replace one file of it.
#pragma once

#include <map>
#include <string>

namespace small_data {

// Builds the whole folder in memory as a map from relative path to file text, made afresh on each
// call, so a caller can overwrite one entry without touching another caller's copy. Writing the
// files to disk, subfolders such as "rooms" included, is left to the caller.
inline std::map<std::string, std::string> folder() {
    // The entries refer to each other by name, so a rename must be followed through: s_a is used
    // by o_base and by the portrait in talk_a. hero_place counts from 0, so 1 picks the second
    // instance, o_player at (5, 6); putting an instance before it shifts that number.
    return {
        {"sprites.json", R"([{"index": 0, "name": "s_a", "width": 8, "height": 8, "mask_box": [1, 1, 6, 6]},
                            {"index": 1, "name": "s_b", "width": 8, "height": 8, "mask": "ellipse"}])"},
        {"sounds.json", R"([{"index": 0, "name": "snd_a", "kind": "effect"}])"},
        {"backgrounds.json", R"([{"index": 0, "name": "bg_a", "width": 4, "height": 4}])"},
        {"fonts.json", R"([{"index": 0, "name": "font_a", "size": 12}])"},
        {"shaders.json", R"([{"index": 0, "name": "shd_a", "uniforms": []}])"},
        {"paths.json", R"([{"index": 0, "name": "path_a", "points": [[0, 0, 100], [10, 0]]}])"},
        {"objects.json", R"([{"index": 0, "name": "o_base", "parent": null, "sprite": "s_a"},
                            {"index": 1, "name": "o_child", "parent": "o_base", "sprite": null},
                            {"index": 2, "name": "o_player", "parent": null, "sprite": "s_b"}])"},
        {"rooms/00_rm_a.json", R"({"index": 0, "name": "rm_a", "width": 64, "height": 64, "speed": 30,
            "hero_place": 1,
            "instances": [{"object": "o_child", "x": 1, "y": 2}, {"object": "o_player", "x": 5, "y": 6}]})"},
        {"dialogs/talk.json", R"([{"name": "talk_a", "kind": "conversation",
            "lines": [{"text": "Здравствуй.", "speaker": " Бармен: ", "portrait": "s_a"}]},
            {"name": "think_a", "kind": "thoughts", "lines": ["Пора валить"]}])"},
    };
}

}  // namespace small_data
