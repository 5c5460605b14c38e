#include "pictures.h"

namespace picgen {

std::vector<ModulePictures> enginePictures() { return {}; }

}  // namespace picgen
