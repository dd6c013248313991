#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// A small state file of "key=value" lines of our own, as a module keeps
// beside the settings: "[section]", ";" and "#" lines are passed over, and so
// is a key that no field reads (a later version's). The file is refused
// whole when it is not a regular file or is larger than maxBytes.

struct KeyValueField
{
    QString key;
    // Takes the value; false when it cannot be read (the field keeps its default).
    std::function<bool(const QString &value)> read;
};

struct KeyValueReading
{
    bool found = false;      // the file exists
    bool readWhole = true;   // false: refused whole, every field kept its default
    QString error;           // why, when not read whole
    QStringList badKeys;     // the fields whose value could not be read, in their order
};

KeyValueReading readKeyValueFile(const QString &path, qint64 maxBytes, const std::vector<KeyValueField> &fields);
