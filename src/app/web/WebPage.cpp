/*
 * Wraps the page's C functions for the game, turning their integer flags into bools, four floats
 * into Insets and one newline-separated text into argument strings. No state is kept here, so each
 * question is put to the page anew.
 */
#include "app/web/WebPage.hpp"

#include <cstdlib>
#include <sstream>

// Defined in PageLibrary.js.
extern "C" {
char* canopy_page_query();
void canopy_flush_saved_game();
int canopy_flushing_saved_game();
int canopy_page_hidden();
void canopy_safe_area(float* insets);
void canopy_mark_timeline(const char* name);
void canopy_report_exit(int status);
}

namespace canopy::web {

std::vector<std::string> queryArguments() {
    char* text = canopy_page_query();
    std::vector<std::string> args;
    std::istringstream lines(text);
    // The stream holds its own copy, so the buffer, which this caller owns, can go before the
    // lines are read.
    std::free(text);
    for (std::string line; std::getline(lines, line);) {
        args.push_back(line);
    }
    return args;
}

void flushSavedGame() {
    canopy_flush_saved_game();
}

bool flushingSavedGame() {
    return canopy_flushing_saved_game() != 0;
}

bool pageHidden() {
    return canopy_page_hidden() != 0;
}

Insets safeAreaInsets() {
    float insets[4] = {};
    canopy_safe_area(insets);
    return {.left = insets[0], .top = insets[1], .right = insets[2], .bottom = insets[3]};
}

void markTimeline(const char* name) {
    canopy_mark_timeline(name);
}

void reportExit(int status) {
    canopy_report_exit(status);
}

} // namespace canopy::web
