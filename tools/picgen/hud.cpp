#include "pictures.h"

namespace picgen {

std::vector<ModulePictures> hudPictures() { return {}; }

}  // namespace picgen
