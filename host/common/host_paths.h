// File names as the host takes them: Unix paths are accepted wherever a file is named, because
// tests and build scripts pass them; under Wine drive Z: is the Unix root.
#pragma once

#include <string>

namespace panelhost {

// "/a/b.gau" -> "Z:\a\b.gau"; any other path is returned unchanged.
inline std::string windowsPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string converted = "Z:" + path;
    for (char& c : converted)
        if (c == '/') c = '\\';
    return converted;
}

}  // namespace panelhost
