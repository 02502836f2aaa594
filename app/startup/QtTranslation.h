#pragma once

namespace vanto::QtTranslation {

// Points core's Localization at Qt's translators (context "Vanto"), so that texts follow the loaded translation.
void install();

}  // namespace vanto::QtTranslation
