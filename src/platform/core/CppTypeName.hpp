#pragma once
// A C++ type's name as a person reads it ("canopy::GameManager"), for messages about the
// code itself: a type registered twice, a service's timing line.

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeindex>

namespace canopy {

inline std::string cppTypeName(std::type_index type) {
    int status = 0;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : type.name();
    std::free(plain);
    return name;
}

} // namespace canopy
