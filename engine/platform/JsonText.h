#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The one way the game turns JSON text from a file or a stored record into a document.
///
/// Every failure of the JSON library (bad syntax, a number too big for a double, anything else it throws) and
/// nesting deeper than kMaxDepth throws FormatError: all of them are damage of the text, never a crash. The
/// depth is checked before the library sees the text, so hostile nesting never reaches code that walks the
/// document recursively.
class JsonText {
public:
    /// Deeper arrays and objects than this are damage; the game's files nest a dozen levels at most.
    static constexpr int kMaxDepth = 256;

    /// Parses `text` keeping the members' order; throws FormatError saying what is wrong and where.
    static nlohmann::ordered_json Parse(std::string_view text);
    /// Parses `text` into a plain document; throws FormatError as Parse does.
    static nlohmann::json ParsePlain(std::string_view text);
    /// Throws FormatError when `text` nests arrays and objects deeper than kMaxDepth (strings are skipped).
    static void CheckDepth(std::string_view text);
    /// The line and column ("line 3, column 7") of byte `offset` of `text`.
    static std::string Position(std::string_view text, std::size_t offset);
};

}  // namespace engine
