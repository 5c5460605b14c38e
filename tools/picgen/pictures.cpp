/*
 * Gathers the module pictures of the four gauge families into one list, in a fixed family order.
 */
#include "pictures.h"

namespace picgen {

std::vector<ModulePictures> allPictures() {
    std::vector<ModulePictures> all;
    // Each family returns its vector by value, so its modules are moved out of that temporary
    // rather than copied.
    for (auto family : {markerPictures, hudPictures, enginePictures, trafficPictures})
        for (ModulePictures& m : family()) all.push_back(std::move(m));
    return all;
}

}  // namespace picgen
