#pragma once
// A floor above the ground including it: allowed.

#include "platform/core/Handle.hpp"
