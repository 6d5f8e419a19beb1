#include "app/WineFonts.h"

// Wine runs only the Windows build; here the platform's own font engine stays.
void useFreeTypeUnderWine() {}
