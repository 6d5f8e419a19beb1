#pragma once

#include <QSize>
#include <QString>

class QWidget;
class TOrvaneForm;

// For the documentation and the start-up tests: once `window` is active and drawn, saves a picture
// of it as PNG at `path`, with the window's title in the PNG's "Title" text, and quits.
void scheduleScreenshot(QWidget& window, const QString& path);

// For the documentation's picture: the window at work on the demo profile, with two edits pending
// and the hint of achievement 13 (its counter has reached the target, but it is not ticked) in
// the panel. Only the window's table changes; nothing is saved.
void stageScreenshot(TOrvaneForm& form);

// The picture's size from "WIDTHxHEIGHT", such as "1280x800" for a Steam Deck's screen; invalid for
// anything else, and the window keeps its own size.
QSize screenshotSize(const QString& text);
