/*
 * Calls the page's storage hook if there is one; outside a browser it does nothing.
 */
#include "Platform/Core/SavedFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

void SavedFiles::Changed() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.dataStorage) Module.dataStorage.changed();
    });
#endif
}
