// The ini reader and writer: any text the reader takes comes back from the
// writer as it was read, and every key the writer accepts reads back the same.
// The input is a file's text, then (after a 0x01 byte) section, key and value
// triples, each part ended by 0x01.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ini_text.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool same(const eng::IniDoc& a, const eng::IniDoc& b) {
    if (a.sections.size() != b.sections.size()) return false;
    for (std::size_t i = 0; i < a.sections.size(); ++i)
        if (a.sections[i].name != b.sections[i].name || a.sections[i].keys != b.sections[i].keys) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01) parts.emplace_back();
        else parts.back() += static_cast<char>(data[i]);
    }
    eng::IniDoc doc;
    if (!eng::ini_parse(parts[0], doc)) doc = {};
    for (std::size_t p = 1; p + 2 < parts.size(); p += 3) {
        const bool set = doc.set(parts[p], parts[p + 1], parts[p + 2]);
        if (set) check(*doc.find(parts[p], parts[p + 1]) == parts[p + 2]);
    }
    const std::string text = eng::ini_format(doc);
    eng::IniDoc back;
    check(eng::ini_parse(text, back));
    check(same(doc, back));
    check(eng::ini_format(back) == text);
    return 0;
}
