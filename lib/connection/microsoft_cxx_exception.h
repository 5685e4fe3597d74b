// How a C++ exception of the Microsoft ABI shows in the structured
// exception that carries it: code 0xE06D7363, a magic number of the
// compiler's first, then the thrown object and its ThrowInfo (and, on x64,
// the base address of the module that threw, to which the ThrowInfo's
// offsets are relative). Both forms of the host-call handler test records
// with it. Windows only.
#ifndef CAMDATA_CONNECTION_MICROSOFT_CXX_EXCEPTION_H
#define CAMDATA_CONNECTION_MICROSOFT_CXX_EXCEPTION_H

#include <windows.h>

namespace camdata {

constexpr DWORD kMicrosoftCxxException = 0xE06D7363;  // "\xE0msc"
#if defined(_WIN64)
constexpr DWORD kMicrosoftCxxParameters = 4;  // magic, object, ThrowInfo, image base
#else
constexpr DWORD kMicrosoftCxxParameters = 3;  // magic, object, ThrowInfo
#endif
constexpr ULONG_PTR kMicrosoftCxxMagics[] = {0x19930520, 0x19930521, 0x19930522};

inline bool IsMicrosoftCxxException(const EXCEPTION_RECORD &record)
{
    if (record.ExceptionCode != kMicrosoftCxxException ||
        record.NumberParameters != kMicrosoftCxxParameters) {
        return false;
    }
    for (ULONG_PTR magic : kMicrosoftCxxMagics) {
        if (record.ExceptionInformation[0] == magic) {
            return true;
        }
    }
    return false;
}

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_MICROSOFT_CXX_EXCEPTION_H
