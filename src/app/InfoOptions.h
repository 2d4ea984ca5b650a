#pragma once
#include <string>

namespace zelk {

// The options that only ask about the program: answered on standard output before
// anything else starts (no display, no settings, no instance socket).
enum class InfoOption { None, Help, Version };

// The first of them on the command line, before a "--" that ends the options.
InfoOption InfoOptionOf(int argc, const char* const* argv);

// What the option prints, ending in a line break.
std::string InfoText(InfoOption option);

} // namespace zelk
