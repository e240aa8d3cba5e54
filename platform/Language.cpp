/*
 * Spells a language's enumerator through a switch whose cases are generated from the rows of the
 * language table.
 */
#include "platform/Language.h"

namespace zorblent {

std::string_view PlatformLanguageName(PlatformLanguage language) {
#define ZORBLENT_LANGUAGE_NAME_CASE(extra, name, ...) \
    case PlatformLanguage::name:                      \
        return #name;
    switch (language) {
        ZORBLENT_LANGUAGES(ZORBLENT_LANGUAGE_NAME_CASE, )
        case PlatformLanguage::Unknown:
            return "Unknown";
    }
#undef ZORBLENT_LANGUAGE_NAME_CASE
    // A number cast to the enum without a row, such as 11, ends here.
    return "";
}

}  // namespace zorblent
