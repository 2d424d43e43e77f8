/*
 * Maps each video language to the fixed English name the pickers show; the codes used in JSON are
 * kept apart, in JsonEnumNames, so a new language needs an entry in both.
 */
#include "model/VideoLanguage.h"

namespace kestrava {

QString languageName(VideoLanguage language)
{
    switch (language) {
    case VideoLanguage::match:
        // Not a language but the choice to follow the website, so the text can't be used as a
        // language name.
        return QStringLiteral("Match website");
    case VideoLanguage::en:
        return QStringLiteral("English");
    case VideoLanguage::tr:
        return QStringLiteral("Turkish");
    case VideoLanguage::de:
        return QStringLiteral("German");
    case VideoLanguage::es:
        return QStringLiteral("Spanish");
    case VideoLanguage::fr:
        return QStringLiteral("French");
    case VideoLanguage::pt:
        return QStringLiteral("Portuguese");
    case VideoLanguage::it:
        return QStringLiteral("Italian");
    case VideoLanguage::nl:
        return QStringLiteral("Dutch");
    case VideoLanguage::ja:
        return QStringLiteral("Japanese");
    case VideoLanguage::ko:
        return QStringLiteral("Korean");
    case VideoLanguage::zh:
        return QStringLiteral("Chinese");
    case VideoLanguage::ar:
        return QStringLiteral("Arabic");
    case VideoLanguage::hi:
        return QStringLiteral("Hindi");
    case VideoLanguage::pl:
        return QStringLiteral("Polish");
    case VideoLanguage::ru:
        return QStringLiteral("Russian");
    case VideoLanguage::sv:
        return QStringLiteral("Swedish");
    }
    // Only a value outside the enum gets here and yields an empty name. Without a default case,
    // compilers that check enum switches can warn about a language that has no name.
    return {};
}

} // namespace kestrava
