#pragma once

#include <QByteArray>

#include <cstddef>

namespace vanto {

// Cuts the long arrays out of a JSON text before it is parsed, in one pass over its bytes, so that a file holding
// millions of elements costs the parser no more than one holding the first few thousand.
class JsonArrayCut {
public:
    // The text with every array ending after its first maximumLength elements (from the comma after the last one
    // kept up to the array's closing bracket, dropped). Only strings and brackets are followed: what is dropped is not
    // otherwise checked. The text is returned as it is when nothing is cut, when a string or bracket does not close,
    // or when brackets nest deeper than maximumDepth, so that the parser reports such a text as it would anyway.
    // maximumLength is at least 1.
    static QByteArray cut(const QByteArray& text, std::size_t maximumLength, std::size_t maximumDepth);
};

}  // namespace vanto
