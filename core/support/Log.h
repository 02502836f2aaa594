#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vanto {

// The application's diagnostics. Core writes lines through one sink that the app installs; copy content is
// never logged, and values marked private reach the sink only as "<private>".
namespace Log {

// The fixed subsystem of every category.
inline constexpr std::string_view subsystem = "app.vanto.Vanto";

enum class Category { app, capture, paste, store, search };
enum class Level { debug, info, defaultLevel, error, fault };

// "app.vanto.Vanto.capture" and so on.
std::string categoryName(Category category);

using Sink = std::function<void(Category, Level, const std::string& message)>;
// Installs the sink; without one, lines go nowhere.
void setSink(Sink sink);

// A value that the log must not reveal (another application's name, a path).
struct Private {
    std::string value;
};

// One line, written to the sink when it goes out of scope.
class Line {
public:
    Line(Category category, Level level) : m_category(category), m_level(level) {}
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    Line& operator<<(std::string_view publicText);
    Line& operator<<(const char* publicText) { return *this << std::string_view(publicText); }
    Line& operator<<(const std::string& publicText) { return *this << std::string_view(publicText); }
    Line& operator<<(const Private&);
    Line& operator<<(long long number);
    Line& operator<<(int number) { return *this << static_cast<long long>(number); }
    Line& operator<<(long number) { return *this << static_cast<long long>(number); }
    Line& operator<<(unsigned long number) { return *this << static_cast<long long>(number); }
    Line& operator<<(double number);
    Line& operator<<(bool value);

private:
    Category m_category;
    Level m_level;
    std::string m_text;
};

inline Line debug(Category c) { return Line(c, Level::debug); }
inline Line info(Category c) { return Line(c, Level::info); }
inline Line notice(Category c) { return Line(c, Level::defaultLevel); }
inline Line error(Category c) { return Line(c, Level::error); }
inline Line fault(Category c) { return Line(c, Level::fault); }

}  // namespace Log
}  // namespace vanto
