#pragma once
// The ground floor reaching up: the fault the check exists for.

#include "platform/scene/World.hpp"
