#pragma once

#include <QPointer>

#include <functional>
#include <utility>

namespace vanto {

// `f` as a callback that runs only while `object` exists: the scheduler, the clipboard and the monitor may call back
// after it is gone.
template <typename Object>
std::function<void()> whileAlive(Object* object, std::function<void()> f) {
    return [object = QPointer<Object>(object), f = std::move(f)] {
        if (object) f();
    };
}

}  // namespace vanto
