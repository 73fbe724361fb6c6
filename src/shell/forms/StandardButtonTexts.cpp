// Qt labels the standard buttons of dialogs and message boxes with texts of its own, looked up
// under the context "QPlatformTheme". Listing them here puts them in the program's translations,
// so the buttons speak the interface language even where the system has no Qt translations.
#include <QtGlobal>

namespace veltan {

[[maybe_unused]] constexpr const char* kStandardButtonTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),  QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"),
};

}  // namespace veltan
