/*
 * Finds paths by index directly, and objects, text sets and rooms by name in a linear scan where
 * the first match wins.
 */
#include "engine/catalogue.h"

namespace eng {

const PathInfo* Catalogue::path(double index) const {
    if (!(index >= 0 && index < static_cast<double>(paths.size()))) return nullptr;  // NaN too
    // The cast drops a fraction, so 2.7 reads slot 2.
    const PathInfo& p = paths[static_cast<std::size_t>(index)];
    return p.index < 0 ? nullptr : &p;
}

int Catalogue::object_named(const std::string& name) const {
    for (const ObjectInfo& o : objects)
        if (o.name == name) return o.index;
    return -1;
}

// The result points into texts, so adding to that vector may invalidate it.
const TextSet* Catalogue::text_set(const std::string& name) const {
    for (const TextSet& t : texts)
        if (t.name == name) return &t;
    return nullptr;
}

int Catalogue::room_named(const std::string& name) const {
    for (const RoomInfo& r : rooms)
        if (r.name == name) return r.index;
    return -1;
}

}  // namespace eng
