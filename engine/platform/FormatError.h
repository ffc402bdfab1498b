#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Thrown when text does not have the form a parser expects; the message names the text and the expected form.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    /// The text in double quotes for an error message: control bytes shown as '?', cut after 64 bytes with "...".
    static std::string Quote(std::string_view text);
};

}  // namespace engine
