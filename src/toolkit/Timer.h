#pragma once
#include <functional>

#include "toolkit/Component.h"

namespace zelk {

class Application;

// An event-loop timer. The interval counts from enabling; enabling an enabled
// timer does nothing. Ticks go through the application's error box.
class TTimer : public TComponent {
public:
    TTimer(TComponent* owner, std::string name, Application& app, int intervalMs = 1000);
    ~TTimer() override;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    std::function<void()> OnTimer;

private:
    void start();
    void stop();
    Application& app_;
    int interval_;
    bool enabled_ = false;
    int id_ = -1;
};

} // namespace zelk
