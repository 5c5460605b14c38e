#include "pictures.h"

namespace picgen {

std::vector<ModulePictures> trafficPictures() { return {}; }

}  // namespace picgen
