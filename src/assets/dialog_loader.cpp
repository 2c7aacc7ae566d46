/*
 * Turns a folder of JSON files into one flat list of line sets, ordered by file path and then by
 * place in the file. read_dialogs walks the files and their entries and hands each line to
 * read_line and each extra entry to read_unshown. Both look portraits up among the catalogue's
 * sprites, so the sprites must be filled in before this runs. A fault in any entry throws, so the
 * caller gets the whole list or nothing.
 */
#include "assets/dialog_loader.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "assets/json_reader.h"

namespace assets {

namespace {

namespace fs = std::filesystem;

// The sprite an entry's "portrait" names.
int portrait_of(const Entry& e, const eng::Catalogue& cat) {
    const std::string portrait = e.text("portrait");
    for (const eng::SpriteInfo& s : cat.sprites)
        if (s.name == portrait) return s.index;
    // Entry::fail never returns, which is why no return follows it.
    e.fail("portrait \"" + portrait + "\" is not a sprite");
}

// A conversation line says who speaks and shows his portrait; a thought is the hero's own line.
eng::TextLine read_line(const json& j, const std::string& where, const std::string& kind, const eng::Catalogue& cat) {
    eng::TextLine line;
    // The kind of the set decides the JSON form: a set of "thoughts" lists bare strings, while a
    // conversation line must be an object with all three keys.
    if (kind != "conversation") {
        if (!j.is_string()) throw DataError(where + ": a line of " + kind + " is a text");
        line.text = j.get<std::string>();
    } else {
        Entry e(j, where);
        e.allow_only({"text", "speaker", "portrait"});
        line.text = e.text("text");
        line.speaker = e.text("speaker");
        line.portrait = portrait_of(e, cat);
    }
    // Tested once for both forms; only a text of length zero is refused, so a single space passes.
    if (line.text.empty()) throw DataError(where + ": the line is empty");
    return line;
}

// An entry past a conversation's lines: a label, a portrait or both, never a text.
eng::TextLine read_unshown(const json& j, const std::string& where, const eng::Catalogue& cat) {
    Entry e(j, where);
    e.allow_only({"speaker", "portrait"});
    eng::TextLine line;
    // The test is for the key alone, so a speaker given as null reaches text() and is refused as
    // not a text.
    if (j.contains("speaker")) line.speaker = e.text("speaker");
    if (j.contains("portrait")) line.portrait = portrait_of(e, cat);
    // A negative portrait means none was given, since sprite 0 is a valid index. An empty speaker
    // counts as absent, so an entry with "speaker": "" and no portrait fails here.
    if (line.speaker.empty() && line.portrait < 0) e.fail("an unshown entry holds a speaker, a portrait or both");
    return line;
}

}  // namespace

std::vector<eng::TextSet> read_dialogs(const std::string& folder, const eng::Catalogue& cat) {
    if (!fs::is_directory(folder)) throw DataError(folder + ": the dialogs folder is missing");
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.is_regular_file() && f.path().extension() == ".json") files.push_back(f.path().string());
    // The directory iterator promises no order; sorting keeps the result, and which of two
    // duplicates is reported, the same on each run. The order is by character, so "10.json" comes
    // before "2.json".
    std::sort(files.begin(), files.end());
    std::vector<eng::TextSet> out;
    std::map<std::string, std::string> seen;  // name -> where
    for (const std::string& file : files) {
        const json doc = read_json_file(file);
        if (!doc.is_array()) throw DataError(file + ": must hold a list of line sets");
        for (std::size_t k = 0; k < doc.size(); ++k) {
            // Until the name has been read, only the index can locate the entry; `named` below
            // repeats the place with the name added.
            Entry e(doc[k], file + ": entry " + std::to_string(k));
            e.allow_only({"name", "kind", "lines", "unshown"});
            eng::TextSet set;
            set.name = e.name();
            Entry named(doc[k], e.where() + " \"" + set.name + "\"");
            set.kind = named.text("kind");
            if (set.kind != "conversation" && set.kind != "thoughts" && set.kind != "captions" && set.kind != "pages")
                named.fail("kind must be \"conversation\", \"thoughts\", \"captions\" or \"pages\", not \"" + set.kind +
                           "\"");
            const json& lines = named.array("lines");
            if (lines.empty()) named.fail("a set needs at least one line");
            for (std::size_t n = 0; n < lines.size(); ++n)
                set.lines.push_back(read_line(lines[n], named.where() + ": line " + std::to_string(n), set.kind, cat));
            if (doc[k].contains("unshown")) {
                if (set.kind != "conversation") named.fail("only a conversation keeps unshown entries");
                const json& extra = named.array("unshown");
                for (std::size_t n = 0; n < extra.size(); ++n)
                    set.unshown.push_back(read_unshown(extra[n], named.where() + ": unshown " + std::to_string(n), cat));
            }
            // `seen` spans all the files, so a name must be unique in the whole folder. emplace
            // keeps the earlier record on a clash, which lets the message point to the first
            // holder.
            auto [it, fresh] = seen.emplace(set.name, named.where());
            if (!fresh) named.fail("duplicate name (also " + it->second + ")");
            out.push_back(std::move(set));
        }
    }
    return out;
}

}  // namespace assets
