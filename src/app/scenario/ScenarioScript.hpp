#pragma once
// Scenario files: one command per line, '#' starts a comment, texts in double quotes with
// \" and \\ escapes. This reads a file into lines of tokens; the runner gives them meaning.

#include <optional>
#include <string>
#include <vector>

namespace canopy {

struct ScenarioToken {
    std::string text;
    bool quoted = false;
};

struct ScenarioLine {
    int number = 0;
    std::string source; // The line as written, for messages.
    std::vector<ScenarioToken> tokens;
};

struct ScenarioScript {
    std::string file;
    std::vector<ScenarioLine> lines;
};

/// Splits a scenario's text into lines of tokens; on a malformed line returns nullopt and
/// sets `error` to "FILE:LINE: problem".
std::optional<ScenarioScript> parseScenarioText(const std::string& file, const std::string& text,
                                                std::string& error);

} // namespace canopy
