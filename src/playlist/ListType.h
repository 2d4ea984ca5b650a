#pragma once

namespace zelk {

class Application;

// Declares the play-list file type with this executable as its handler, at
// every start of a portable player. A failure is skipped silently.
void RegisterListType(Application& app);

} // namespace zelk
