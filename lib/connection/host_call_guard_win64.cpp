// The handler around each call into the host, 64-bit Windows.
//
// x64 Windows finds handlers in tables, not in a chain on the stack: each
// function's unwind data may name a handler, and the system's dispatch asks
// the handler of every frame from the newest one outwards. The small
// function camdata_call_with_handler_x64 below names
// camdata_host_call_handler_x64 as its handler (.seh_handler, @except and
// @unwind: asked while the system searches and while it unwinds), so it is
// asked after the host's frames and before any frame of the library's or of
// the host's caller.
//
// A C++ exception of the Microsoft ABI is raised with RaiseException: code
// 0xE06D7363, four parameters on x64 (a magic number of the compiler's, the
// thrown object, its ThrowInfo, and the base address of the module that
// threw, to which the ThrowInfo's offsets are relative). On such an
// exception the handler
//   1. destroys the thrown object with the ThrowInfo's destructor, as the
//      host's own runtime does at the end of a catch block. It does so
//      first, while the stack still holds the throwing frame where the
//      object lives: the unwind in step 2 does not come back here, and once
//      it is done the stack below the library's frame is free for reuse.
//      (A catch in the host would destroy it after the cleanups of the
//      frames between; no code in those cleanups can reach the object);
//   2. unwinds with RtlUnwindEx to its own frame, handing on the exception's
//      own record, as the system's handler for __except does: the handlers
//      of the host's frames run their cleanups (a host built with /EHs runs
//      them for C++ exceptions only, so the record must be that of one);
//   3. resumes at the end of camdata_call_with_handler_x64, which returns
//      false.
// Nothing else is stopped: hardware faults, other structured exceptions,
// and C++ exceptions of other runtimes go on to the handlers of the host's
// caller, as if the library were not there. When one of the host's
// handlers below the library takes such an exception, the system unwinds
// through the frame: the handler then runs the call's UnwindCleanup (the
// unwind of step 2 ends at the frame and is told apart by its flag).
//
// A rethrow (`throw;`) is raised without an object or a ThrowInfo; a record
// that still reads so is left alone: the runtime whose catch block rethrew
// it owns the object and destroys it when that block is unwound. Wine's
// msvcrt.dll, vcruntime140.dll and ucrtbase.dll give the handler a record
// that carries the original object and ThrowInfo, and do not destroy the
// object themselves (measured: left alone it is never destroyed), so the
// handler destroys it as a first throw's.
#include "connection/host_call_guard.h"

#include <windows.h>

#include "connection/microsoft_cxx_exception.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The start of a Microsoft-ABI ThrowInfo on x64: attributes, then the
// destructor of the thrown object as an offset from the thrower's image
// base (0: none).
constexpr std::size_t kThrowInfoDestructorOffset = 4;

// Where camdata_call_with_handler_x64 keeps its call: above the callee's
// 32 bytes of home space, in the slot that keeps the stack aligned.
constexpr std::size_t kFrameCallOffset = 32;

}  // namespace

extern "C" {
// In the assembly below.
bool camdata_call_with_handler_x64(void (*trampoline)(camdata::GuardedCall *),
                                   camdata::GuardedCall *call);
extern const unsigned char camdata_call_stopped_x64[];

EXCEPTION_DISPOSITION camdata_host_call_handler_x64(EXCEPTION_RECORD *record, void *frame,
                                                    CONTEXT *context, void *dispatcher);
}

namespace {

// A rethrow (`throw;`) carries no object and no ThrowInfo: the runtime that
// caught the exception first still owns the object and frees it when its
// catch frame is unwound.
void DestroyThrownObject(const EXCEPTION_RECORD &record)
{
    void *object = reinterpret_cast<void *>(record.ExceptionInformation[1]);
    const auto *info = reinterpret_cast<const unsigned char *>(record.ExceptionInformation[2]);
    const ULONG_PTR imageBase = record.ExceptionInformation[3];
    if (object == nullptr || info == nullptr) {
        return;
    }
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < sizeof offset; ++i) {
        offset |= static_cast<std::uint32_t>(info[kThrowInfoDestructorOffset + i]) << (8 * i);
    }
    if (offset == 0) {
        return;
    }
    // A member function: the object is its first argument.
    using Destructor = void (*)(void *);
    const ULONG_PTR address = imageBase + offset;
    Destructor destroy = nullptr;
    static_assert(sizeof destroy == sizeof address, "a code address");
    std::memcpy(&destroy, &address, sizeof destroy);
    destroy(object);
}

}  // namespace

extern "C" EXCEPTION_DISPOSITION camdata_host_call_handler_x64(EXCEPTION_RECORD *record,
                                                               void *frame, CONTEXT *context,
                                                               void *dispatcher)
{
    if ((record->ExceptionFlags & EXCEPTION_UNWIND) != 0) {
        if ((record->ExceptionFlags & EXCEPTION_TARGET_UNWIND) == 0) {
            // The call, saved in the body's frame by the assembly below.
            camdata::GuardedCall *call = nullptr;
            std::memcpy(&call, static_cast<unsigned char *>(frame) + kFrameCallOffset, sizeof call);
            camdata::RunUnwindCleanup(*call);
        }
        return ExceptionContinueSearch;
    }
    if (!camdata::IsMicrosoftCxxException(*record)) {
        return ExceptionContinueSearch;
    }
    DestroyThrownObject(*record);
    // Resumes in camdata_call_with_handler_x64 with RAX 0 (false); does not
    // return here.
    RtlUnwindEx(frame, const_cast<unsigned char *>(camdata_call_stopped_x64), record, nullptr,
                context, static_cast<DISPATCHER_CONTEXT *>(dispatcher)->HistoryTable);
    return ExceptionContinueSearch;
}

namespace camdata {

bool CallWithFrameHandler(void (*trampoline)(GuardedCall *), GuardedCall *call) noexcept
{
    return camdata_call_with_handler_x64(trampoline, call);
}

}  // namespace camdata

// camdata_call_with_handler_x64(trampoline, call): keeps the call at
// kFrameCallOffset of its frame, calls trampoline(call) and returns true;
// its unwind data names the handler (the frame is the stack pointer of the
// body, which the system hands the handler). The unwind that the
// handler starts resumes at camdata_call_stopped_x64 with the stack pointer
// of the body and RAX 0, and the same epilogue returns false.
__asm__(
    "    .text\n"
    "    .p2align 4\n"
    "    .globl camdata_call_with_handler_x64\n"
    "    .def camdata_call_with_handler_x64; .scl 2; .type 32; .endef\n"
    "    .seh_proc camdata_call_with_handler_x64\n"
    "camdata_call_with_handler_x64:\n"
    "    subq  $40, %rsp\n"                 // home space for the callee, and alignment
    "    .seh_stackalloc 40\n"
    "    .seh_endprologue\n"
    "    .seh_handler camdata_host_call_handler_x64, @except, @unwind\n"
    "    movq  %rdx, 32(%rsp)\n"           // kFrameCallOffset
    "    movq  %rcx, %rax\n"
    "    movq  %rdx, %rcx\n"
    "    callq *%rax\n"
    "    movl  $1, %eax\n"
    "    .globl camdata_call_stopped_x64\n"
    "camdata_call_stopped_x64:\n"
    "    addq  $40, %rsp\n"
    "    retq\n"
    "    .seh_endproc\n");
