#pragma once

#include <string>

namespace vanto {

// A library loaded when a feature first needs it, by the versioned name its headers were written for, rather than
// by every start of the program: large libraries (and all they load in turn) cost each start their loading time
// otherwise. Never unloaded.
class SharedLibrary {
public:
    // "libtesseract", 5: libtesseract.so.5.
    SharedLibrary(const std::string& name, int majorVersion);
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Points `function` at the library's function of that name; leaves it null, and the library unusable, when
    // it is missing.
    template <typename Function>
    void resolve(Function*& function, const char* symbol) {
        function = reinterpret_cast<Function*>(address(symbol));
    }

    // Loaded, and every function asked for was found.
    bool isUsable() const { return m_handle && m_problem.empty(); }
    // What went wrong first, for the log: the loader's own words.
    const std::string& problem() const { return m_problem; }

private:
    void* address(const char* symbol);

    std::string m_name;
    void* m_handle = nullptr;
    std::string m_problem;
};

}  // namespace vanto
