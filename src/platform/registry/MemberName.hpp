#pragma once
// The name of a member, read at compile time from the signature the compiler prints for a
// function templated on a pointer to it, so a registration writes each name once:
// memberName<&GameManager::mKestrel>() is "mKestrel". GCC and Clang print the argument as
// "M = &ns::Class::name" (GCC sometimes wraps it in parentheses), which is all this reads.

#include <string_view>

namespace canopy {

namespace detail {

// The parameter must be called M: the reader looks for "M = " in the signature.
template <auto M> constexpr std::string_view signatureOf() {
    return __PRETTY_FUNCTION__;
}

constexpr std::string_view memberNameFromSignature(std::string_view signature) {
    constexpr std::string_view marker = "M = ";
    const auto start = signature.find(marker);
    if (start == std::string_view::npos) {
        return {};
    }
    std::string_view argument = signature.substr(start + marker.size());
    argument = argument.substr(0, argument.find_first_of(";]"));
    while (!argument.empty() && argument.back() == ')') {
        argument.remove_suffix(1);
    }
    const auto scope = argument.rfind("::");
    return scope == std::string_view::npos ? std::string_view{} : argument.substr(scope + 2);
}

template <auto M> constexpr std::string_view memberNameOf() {
    return memberNameFromSignature(signatureOf<M>());
}

} // namespace detail

/// The unqualified name of the member (data member, static variable or function) M points to.
template <auto M> constexpr std::string_view memberName() {
    constexpr std::string_view name = detail::memberNameOf<M>();
    static_assert(!name.empty(), "the compiler's signature format is not one this reader knows");
    return name;
}

} // namespace canopy
