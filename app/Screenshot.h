#pragma once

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
