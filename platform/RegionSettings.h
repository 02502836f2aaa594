#pragma once

namespace vanto {

// The desktop's own settings of language and region. Main thread only.
class RegionSettings {
public:
    virtual ~RegionSettings() = default;

    // This desktop has such settings that we know how to open; looked up afresh on every call.
    virtual bool isAvailable() const = 0;
    // Opens them; nothing happens when they are not available.
    virtual void open() = 0;
};

}  // namespace vanto
