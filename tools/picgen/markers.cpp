#include "pictures.h"

namespace picgen {

std::vector<ModulePictures> markerPictures() { return {}; }

}  // namespace picgen
