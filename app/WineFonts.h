#pragma once

// Under Wine, Qt's Windows font engines leave the text of line edits undrawn (the name and
// counter fields stay blank, while labels and lists show their text). The editor then draws
// all text with Qt's own FreeType engine instead. On Windows itself, and on every other
// system, nothing changes. Call before the application object is made.
void useFreeTypeUnderWine();
