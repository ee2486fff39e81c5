// Game code may use the platform.
#include "platform/scene/World.hpp"
