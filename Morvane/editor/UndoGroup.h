#pragma once

#include <QString>
#include <QUuid>

namespace kestrava {

// The merge group of edits of one field of one scene or region: the field word, then the id in
// upper-case hyphenated form.
inline QString undoGroup(QStringView field, const QUuid& id)
{
    return field.toString() + id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace kestrava
