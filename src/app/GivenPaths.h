#pragma once
#include <string>
#include <vector>

namespace zelk {

// The paths a start was given, after Qt has taken its own options out: those
// that name something that exists, made absolute (a later start hands them to
// a first one that runs in another folder). Anything else is passed over.
std::vector<std::string> GivenPaths(int argc, const char* const* argv);

} // namespace zelk
