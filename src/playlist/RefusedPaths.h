#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

class Application;

// A list file holds one path a line: a path with a line break in it cannot be kept.
bool ListCanHold(std::string_view path);

// What an addition to the list could not take, said in one box once it is done,
// so that a drop or a batch of files raises one box however much failed.
class RefusedPaths {
public:
    void LineBreak(const std::string& path);
    void Unsupported(const std::string& path);
    void Failed(std::string text);
    // The paths the list can hold, in order; the others are noted here.
    std::vector<std::string> Keep(std::vector<std::string> paths);

    bool Empty() const { return lines_.empty(); }
    std::string Text() const;
    // The box, when anything was refused.
    void Tell(Application& app) const;

private:
    std::vector<std::string> lines_;
};

} // namespace zelk
