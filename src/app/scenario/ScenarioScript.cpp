/*
 * Turns scenario text into numbered lines of tokens, one pass per line, stopping at the first line
 * it cannot split. Blank and comment lines are counted but not stored, so a stored line has at
 * least one token and its first is unquoted; the runner indexes tokens[0] on that basis.
 */
#include "app/scenario/ScenarioScript.hpp"

#include <sstream>

namespace canopy {

namespace {

bool tokenize(const std::string& line, std::vector<ScenarioToken>& tokens, std::string& problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as blank, so files with Windows line endings read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The quoted flag separates "as" the text from as the keyword, and lets "" be a real,
            // empty token.
            ScenarioToken t{{}, true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // Tested before the next character is taken, so a backslash at the line's end
                    // is refused rather than read past.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        problem = "only \\\" and \\\\ may follow a backslash";
                        return false;
                    }
                    t.text += line[i++];
                } else {
                    t.text += d;
                }
            }
            if (!closed) {
                problem = "a text is not closed with a double quote";
                return false;
            }
            tokens.push_back(std::move(t));
        } else {
            ScenarioToken t;
            // A quote ends a word, so ab"cd" gives two tokens. '#' does not: a#b stays whole, and
            // a comment needs a blank or a closed text before it.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '"') {
                t.text += line[i++];
            }
            tokens.push_back(std::move(t));
        }
    }
    return true;
}

} // namespace

std::optional<ScenarioScript> parseScenarioText(const std::string& file, const std::string& text,
                                                std::string& error) {
    ScenarioScript script{file, {}};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        ScenarioLine parsed{number, line, {}};
        std::string problem;
        if (!tokenize(line, parsed.tokens, problem)) {
            error = file + ":" + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        if (!parsed.tokens.empty()) {
            if (parsed.tokens.front().quoted) {
                error = file + ":" + std::to_string(number) + ": a line starts with a command";
                return std::nullopt;
            }
            script.lines.push_back(std::move(parsed));
        }
    }
    return script;
}

} // namespace canopy
