#pragma once

#include <QIcon>

// The program's own icon, from the resources built into the window library; null if missing.
inline QIcon programIcon()
{
    return QIcon(QStringLiteral(":/orvane/orvane.png"));
}
