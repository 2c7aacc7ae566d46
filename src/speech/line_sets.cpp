#include "speech/line_sets.h"

#include "engine/api.h"
#include "shared/game_vars.h"
#include "speech/speech_vars.h"

namespace game {

std::string missing_line_set(const eng::Catalogue& cat) {
    for (const char* name : kLineSets)
        if (!cat.text_set(name)) return std::string("dialogs: no line set named ") + name + " (the code asks for it)";
    return {};
}

const eng::TextSet& line_set(const char* name) {
    const eng::TextSet* set = eng::R().catalogue().text_set(name);
    if (!set) eng::R().fail(std::string("no line set named ") + name + " in the data's dialogs");
    return *set;
}

std::string one_line(const char* name) {
    const eng::TextSet& set = line_set(name);
    if (set.lines.size() == 1) return set.lines[0].text;
    const auto i = static_cast<std::size_t>(eng::irandom(double(set.lines.size() - 1)));
    return set.lines[i].text;
}

void fill_conversation(eng::Instance& speaker, const char* name) {
    speaker[gv::dialog] = eng::ds_list_create();
    speaker[speech_vars::speaker] = eng::ds_list_create();
    speaker[speech_vars::speaker_avatar] = eng::ds_list_create();
    const eng::TextSet& set = line_set(name);
    for (const eng::TextLine& line : set.lines) {
        eng::ds_list_add(speaker[gv::dialog].r(), line.text);
        eng::ds_list_add(speaker[speech_vars::speaker].r(), line.speaker);
        eng::ds_list_add(speaker[speech_vars::speaker_avatar].r(), line.portrait);
    }
    // Past the last line the box never looks, but the lists keep what the set gives.
    for (const eng::TextLine& extra : set.unshown) {
        if (!extra.speaker.empty()) eng::ds_list_add(speaker[speech_vars::speaker].r(), extra.speaker);
        if (extra.portrait >= 0) eng::ds_list_add(speaker[speech_vars::speaker_avatar].r(), extra.portrait);
    }
}

void fill_monologue(eng::Instance& talker, const char* name) { fill_list(talker[speech_vars::talking_list].r(), name); }

void fill_list(double list, const char* name) {
    for (const eng::TextLine& line : line_set(name).lines) eng::ds_list_add(list, line.text);
}

}  // namespace game
