#pragma once
// Texts the player typed (a character's name) inside a button caption, where '&' marks the access
// key: the typed part shows every '&' as it was typed and never makes one.
#include <QString>

namespace dusk {

inline QString typedForCaption(QString typed) { return typed.replace(QLatin1Char('&'), QLatin1String("&&")); }

} // namespace dusk
