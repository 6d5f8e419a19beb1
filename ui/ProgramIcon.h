#pragma once

#include <QIcon>

// The program's own icon, from the resources built into the window library; null if missing.
// Title bars, task bars and the About box show it at 48 pixels or less: the 64-pixel copy
// decodes in a sixteenth of the time of the full picture, which showed in the start-up.
inline QIcon programIcon()
{
    return QIcon(QStringLiteral(":/orvane/orvane-64.png"));
}
