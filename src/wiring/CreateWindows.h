#pragma once

namespace zelk {

class Application;

// The six windows, in their fixed order; each is wholly created before the next.
void CreateWindows(Application& app);

} // namespace zelk
