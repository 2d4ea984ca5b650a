#pragma once
#include "core/EndOfList.h"

namespace zelk {

// Where the settings the windows act on are read, at each call; the
// option_values functions go through it.
class OptionSource {
public:
    virtual ~OptionSource() = default;
    virtual int SeekSeconds() = 0;
    virtual int VolumeStep() = 0;
    virtual EndOfList EndOfListChoice() = 0;
    virtual void SetEndOfListChoice(EndOfList choice) = 0;
    virtual bool KeepsTrackPosition() = 0;
    virtual bool PlaysOpenedList() = 0;
    virtual bool StopsForOpenedList() = 0;
    virtual bool KeepsListAttached() = 0;
    virtual bool LoadsLastList() = 0;
};

} // namespace zelk
