// The DLL entry point. The library needs no set-up or tear-down of its own:
// records that a caller never released are not freed at unload.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // No per-thread work either: spare the attach and detach calls.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
