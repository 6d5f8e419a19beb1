#pragma once

#include <QString>

class QWidget;

// For the documentation and the start-up test: once the event loop has drawn `window`, saves a
// picture of it as PNG at `path`, with the window's title in the PNG's "Title" text, and quits.
void scheduleScreenshot(QWidget& window, const QString& path);
