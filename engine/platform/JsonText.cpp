/*
 * Turns JSON text into a document while reporting failures as FormatError. Both parse functions go
 * through one template, which runs the depth check over the raw bytes before the library parses
 * them and rewrites the library's exceptions into short printable messages.
 */
#include "engine/platform/JsonText.h"

#include "engine/platform/FormatError.h"

namespace engine {
namespace {

// The library's message without its "[json.exception.x.N] " prefix, printable and short.
std::string Describe(const nlohmann::json::exception& e) {
    std::string_view message = e.what();
    if (const std::size_t end = message.find("] "); message.rfind("[json.exception", 0) == 0 && end != message.npos)
        message.remove_prefix(end + 2);
    std::string shown;
    for (std::size_t i = 0; i < message.size() && i < 200; ++i) {
        const unsigned char c = static_cast<unsigned char>(message[i]);
        shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (message.size() > 200)
        shown += "...";
    return shown;
}

template <class Document>
Document ParseChecked(std::string_view text) {
    JsonText::CheckDepth(text);
    try {
        return Document::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Every kind of library failure lands here: syntax (parse_error), a number past a double's range
        // (out_of_range), and whatever else a later version may throw.
        throw FormatError("not valid JSON: " + Describe(e));
    }
}

}  // namespace

void JsonText::CheckDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escaped byte is stepped over unseen, so the quote in \" does not end the string
            // and brackets after it are still treated as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 256th open bracket passes and the 257th throws.
            if (++depth > kMaxDepth)
                throw FormatError("not valid JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels at " +
                                  Position(text, i));
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers with nothing open are left for the parser to reject. Counting them would
            // make the depth negative and let later nesting exceed the limit.
            --depth;
        }
    }
}

std::string JsonText::Position(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

nlohmann::ordered_json JsonText::Parse(std::string_view text) {
    return ParseChecked<nlohmann::ordered_json>(text);
}

nlohmann::json JsonText::ParsePlain(std::string_view text) {
    return ParseChecked<nlohmann::json>(text);
}

}  // namespace engine
