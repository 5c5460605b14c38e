// Access to the generated pictures for the tests: every picture is drawn once per test
// program, stored as the generator stores it (encoded, then decoded again) and looked up by
// module and id.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "bmp.h"
#include "bmp_reader.h"
#include "pictures.h"

namespace picgen_test {

struct Generated {
    std::map<std::string, std::map<std::uint32_t, DecodedBmp>> byModule;
    std::map<std::string, std::map<std::uint32_t, std::vector<std::uint8_t>>> bytes;
};

inline const Generated& generated() {
    static const Generated g = [] {
        Generated out;
        for (const picgen::ModulePictures& m : picgen::allPictures())
            for (const picgen::Picture& p : m.pictures) {
                auto bytes = picgen::encodeBmp(p.image, p.bitsPerPixel);
                out.byModule[m.module][p.id] = decodeBmp(bytes);
                out.bytes[m.module][p.id] = std::move(bytes);
            }
        return out;
    }();
    return g;
}

// The stored picture, or an empty one with an error text when the generator has none.
inline const DecodedBmp& stored(const std::string& module, std::uint32_t id) {
    static const DecodedBmp missing{"no such picture", 0, 0, 0, 0, 0, 0, {}, {}, {}};
    const auto& all = generated().byModule;
    const auto m = all.find(module);
    if (m == all.end()) return missing;
    const auto p = m->second.find(id);
    return p == m->second.end() ? missing : p->second;
}

inline bool isBlack(picgen::Rgb c) { return c == picgen::Black; }

inline int countColour(const DecodedBmp& d, picgen::Rgb c) {
    int n = 0;
    for (picgen::Rgb p : d.pixels) n += p == c;
    return n;
}

}  // namespace picgen_test
