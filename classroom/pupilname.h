#pragma once

#include <QString>

#include <functional>
#include <optional>

// A pupil's first name as the class shows it: always as text, never as markup.

inline constexpr int MaxPupilNameLength = 20;

// The name typed, trimmed and in Unicode's composed form; nullopt when it is
// empty, longer than MaxPupilNameLength characters, or holds a character
// that is not meant to be seen: a control character, a line or paragraph
// break, a direction override that would turn the text around on the
// teacher's screen, or a broken surrogate.
std::optional<QString> pupilNameFrom(const QString &typed);

// The name, or when it is taken already the first of "name 2", "name 3"...
// that is not.
QString uniquePupilName(const QString &name, const std::function<bool(const QString &)> &taken);
