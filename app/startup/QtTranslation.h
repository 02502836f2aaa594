#pragma once

namespace vanto::QtTranslation {

// Points core's Localization at Qt's translators (context "Vanto"), so that texts follow the loaded translation,
// and tells the search the session's language.
void install();

}  // namespace vanto::QtTranslation
