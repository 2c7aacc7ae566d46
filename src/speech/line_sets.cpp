#include "speech/line_sets.h"
#include "speech/line_value.h"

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

namespace {

// A set's lines as values, kept per thread for the catalogue they were read
// from. A value's text is never changed in place, so every variable given the
// line shares it: a thought written every tick (an enemy's hunt) costs neither
// the set's search by name nor two copies of the line.
struct KeptLines {
    const char* name = nullptr;  // the caller's text, by its address
    const eng::Catalogue* cat = nullptr;
    const eng::TextSet* sets = nullptr;  // cat->texts as it was when kept
    std::size_t count = 0, at = 0;
    std::vector<eng::Value> lines;
};

}  // namespace

const eng::Value& one_line_value(const char* name) {
    static thread_local std::vector<KeptLines> kept;
    const eng::Catalogue& cat = eng::R().catalogue();
    KeptLines* k = nullptr;
    for (KeptLines& o : kept)
        if (o.name == name) k = &o;
    if (!k) k = &kept.emplace_back(), k->name = name;
    // Still the set the name finds: the same catalogue, its sets where they
    // were (names are unique in the data), the line count unchanged.
    const bool same = k->cat == &cat && k->sets == cat.texts.data() && k->count == cat.texts.size() &&
                      cat.texts[k->at].name == name && k->lines.size() == cat.texts[k->at].lines.size();
    if (!same) {
        const eng::TextSet& set = line_set(name);
        k->cat = &cat, k->sets = cat.texts.data(), k->count = cat.texts.size();
        k->at = static_cast<std::size_t>(&set - cat.texts.data());
        k->lines.assign(set.lines.size(), eng::Value());
        for (std::size_t i = 0; i < set.lines.size(); ++i) k->lines[i] = eng::Value(set.lines[i].text);
    }
    const eng::TextSet& set = cat.texts[k->at];  // never empty: the loader refuses an empty set
    const std::size_t i =
        set.lines.size() == 1 ? 0 : static_cast<std::size_t>(eng::irandom(double(set.lines.size() - 1)));
    // The text as the set holds it now, should a line have been written since.
    if (k->lines[i].str() != set.lines[i].text) k->lines[i] = eng::Value(set.lines[i].text);
    return k->lines[i];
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
