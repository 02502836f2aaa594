#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <optional>
#include <vector>

namespace vanto {

// Cuts the long arrays out of a JSON text before it is parsed, in one pass over its bytes as they are read, so that
// a file holding millions of elements costs the parser no more than one holding the first few thousand, and is
// never held whole.
class JsonArrayCut {
public:
    // Every array is to end after its first maximumLength elements (at least 1): from the comma after the last one
    // kept up to the array's closing bracket, the text is dropped.
    JsonArrayCut(std::size_t maximumLength, std::size_t maximumDepth);

    // Reads the next bytes of the text. False once it closes a bracket it did not open or nests deeper than
    // maximumDepth: the rest need not be given then.
    bool add(QByteArrayView part);
    // The text read, cut; none when a string or bracket was left open or add() failed, so that the caller parses
    // the text as it is and the parser reports it as it would anyway. Only strings and brackets are followed: what
    // is dropped is not otherwise checked.
    std::optional<QByteArray> text() const;

private:
    struct Container {
        char closer;
        // In an array, how many of its commas were read (while it is not being cut).
        std::size_t commas = 0;
    };

    std::size_t m_maximumLength;
    std::size_t m_maximumDepth;
    std::vector<Container> m_open;
    QByteArray m_text;
    // How many containers are open around the array being cut, itself included; 0 when none is.
    std::size_t m_cutDepth = 0;
    bool m_inString = false;
    // After a backslash in a string: the next byte, a quote or backslash included, cannot end it.
    bool m_escaped = false;
    bool m_failed = false;
};

}  // namespace vanto
