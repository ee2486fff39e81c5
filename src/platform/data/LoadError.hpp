#pragma once
// The one error that loading raises: a bad scene, template, asset or configuration file.
// Its message names the file, the object path and the field.

#include <stdexcept>
#include <string>

namespace canopy {

class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& where, const std::string& problem)
        : std::runtime_error(file + (where.empty() ? "" : ": " + where) + ": " + problem),
          file_(file) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

} // namespace canopy
