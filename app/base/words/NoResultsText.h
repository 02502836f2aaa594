#pragma once

#include "core/search/SearchQuery.h"

#include <QString>

namespace vanto::NoResultsText {

// The sentence that takes the list's place while a search finds nothing, also spoken for an empty search result:
// the free text when there is some, else the kind filters and applications searched for ("No images or links from
// Mail").
QString title(const SearchQuery& search);
// Under it, when the search had free text and some item is longer than what is searched of it: the reason text
// past that point was not found.
QString partlySearchedNote();

}  // namespace vanto::NoResultsText
