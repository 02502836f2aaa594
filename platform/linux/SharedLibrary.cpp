#include "platform/linux/SharedLibrary.h"

#include <dlfcn.h>

namespace vanto {

SharedLibrary::SharedLibrary(const std::string& name, int majorVersion)
    : m_name(name + ".so." + std::to_string(majorVersion)) {
    m_handle = ::dlopen(m_name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* error = ::dlerror();
        m_problem = error ? error : m_name + " could not be loaded";
    }
}

void* SharedLibrary::address(const char* symbol) {
    if (!m_handle) return nullptr;
    void* found = ::dlsym(m_handle, symbol);
    if (!found && m_problem.empty()) m_problem = m_name + " has no " + symbol;
    return found;
}

}  // namespace vanto
