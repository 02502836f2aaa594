#pragma once

#include "core/search/SearchQuery.h"

#include <QString>

namespace vanto::NoResultsText {

// The sentence that takes the list's place while a search finds nothing, also spoken for an empty search result:
// the free text when there is some, else the kind filters and applications searched for ("No images or links from
// Mail").
QString title(const SearchQuery& search);

}  // namespace vanto::NoResultsText
