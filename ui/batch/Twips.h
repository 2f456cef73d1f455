#pragma once

#include <QRect>
#include <QtGlobal>

namespace batch {

// Design positions are in twips: 15 twips make one pixel at 96 dpi; Qt scales for high DPI.
inline int twips(int value)
{
    return qRound(value / 15.0);
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

} // namespace batch
