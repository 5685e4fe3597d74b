// The frame-based handler around each call into the host, 32-bit Windows.
//
// A C++ exception of the Microsoft ABI is raised with RaiseException: code
// 0xE06D7363, three parameters (a magic number of the compiler's, the
// thrown object, its ThrowInfo). The system's dispatch offers it to the
// handlers registered in the thread's chain at FS:[0], newest first, so a
// handler registered by the library just before it calls the host is asked
// before any frame of the library's or of the host's caller. On such an
// exception the handler
//   1. unwinds with RtlUnwind up to its own registration: the handlers of
//      the host's frames run their cleanups, and their registrations leave
//      the chain;
//   2. destroys the thrown object with the ThrowInfo's destructor, as the
//      host's own runtime would after a catch block (the object lives in
//      the throwing frame, below the handler's own stack, so it is still
//      intact);
//   3. puts the stack and frame pointers back to the registering call,
//      which takes its registration out of the chain and returns false.
// Nothing else is stopped: hardware faults, other structured exceptions,
// and anything raised while the handler is unwinding go on to the handlers
// of the host's caller, as if the library were not there.
//
// The handler is an ordinary function of this module; the module has no
// SafeSEH table, so the system accepts every handler in it.
#include "records/host_call_guard.h"

#include <windows.h>

#include "records/microsoft_cxx_exception.h"

namespace {

// The registration record on the registering call's stack: the two fields
// the system reads, then the handler's own.
enum class State : std::uint32_t { Calling, Unwinding };
struct Registration {
    Registration *next;
    void *handler;
    State state;
    std::uint32_t framePointer;
};

// The start of a Microsoft-ABI ThrowInfo: attributes, then the destructor
// of the thrown object (thiscall: the object in ECX; may be null).
struct ThrowInfoHead {
    std::uint32_t attributes;
    void *destroy;
};

}  // namespace

extern "C" {
// In the assembly below.
bool camdata_call_with_frame_handler(void (*trampoline)(camdata::GuardedCall *),
                                     camdata::GuardedCall *call);
void camdata_unwind_to(Registration *registration, EXCEPTION_RECORD *record);
[[noreturn]] void camdata_resume_registering_call(Registration *registration);
void camdata_call_thiscall(void *function, void *object);

EXCEPTION_DISPOSITION camdata_host_call_handler(EXCEPTION_RECORD *record, void *frame,
                                                CONTEXT *context, void *dispatcher);
}

namespace {

// A record without an object or a ThrowInfo (how a rethrow is raised,
// `throw;`, before the runtime that caught the exception first puts the
// original back) has nothing to destroy.
void DestroyThrownObject(const EXCEPTION_RECORD &record)
{
    void *object = reinterpret_cast<void *>(record.ExceptionInformation[1]);
    const auto *info = reinterpret_cast<const ThrowInfoHead *>(record.ExceptionInformation[2]);
    if (object != nullptr && info != nullptr && info->destroy != nullptr) {
        camdata_call_thiscall(info->destroy, object);
    }
}

}  // namespace

extern "C" EXCEPTION_DISPOSITION camdata_host_call_handler(EXCEPTION_RECORD *record, void *frame,
                                                           CONTEXT * /*context*/,
                                                           void * /*dispatcher*/)
{
    auto *registration = static_cast<Registration *>(frame);
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0 ||
        registration->state != State::Calling || !camdata::IsMicrosoftCxxException(*record)) {
        return ExceptionContinueSearch;
    }
    registration->state = State::Unwinding;
    camdata_unwind_to(registration, record);
    DestroyThrownObject(*record);
    camdata_resume_registering_call(registration);
}

// camdata_call_with_frame_handler(trampoline, call): registers a
// Registration on its own stack, calls trampoline(call), takes the
// registration out and returns true. camdata_resume_registering_call comes
// back into it with the stack as it was at the call and returns false.
//
// camdata_unwind_to(registration, record): RtlUnwind up to the
// registration. RtlUnwind does not keep EBX, ESI and EDI, so they are kept
// here.
//
__asm__(
    "    .text\n"
    "    .globl _camdata_call_with_frame_handler\n"
    "    .def _camdata_call_with_frame_handler; .scl 2; .type 32; .endef\n"
    "_camdata_call_with_frame_handler:\n"
    "    pushl %ebp\n"
    "    movl  %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    subl  $16, %esp\n"                     // the Registration
    "    movl  %fs:0, %eax\n"
    "    movl  %eax, 0(%esp)\n"                 // next
    "    movl  $_camdata_host_call_handler, 4(%esp)\n"
    "    movl  $0, 8(%esp)\n"                   // State::Calling
    "    movl  %ebp, 12(%esp)\n"                // framePointer
    "    movl  %esp, %fs:0\n"
    "    pushl 12(%ebp)\n"                      // call
    "    call  *8(%ebp)\n"                      // trampoline
    "    addl  $4, %esp\n"
    "    movl  $1, %eax\n"
    "camdata_call_with_frame_handler_leave:\n"
    "    movl  0(%esp), %ecx\n"
    "    movl  %ecx, %fs:0\n"
    "    addl  $16, %esp\n"
    "    popl  %edi\n"
    "    popl  %esi\n"
    "    popl  %ebx\n"
    "    popl  %ebp\n"
    "    ret\n"
    "\n"
    "    .globl _camdata_resume_registering_call\n"
    "    .def _camdata_resume_registering_call; .scl 2; .type 32; .endef\n"
    "_camdata_resume_registering_call:\n"
    "    movl  4(%esp), %eax\n"
    "    movl  %eax, %esp\n"
    "    movl  12(%esp), %ebp\n"
    "    xorl  %eax, %eax\n"
    "    jmp   camdata_call_with_frame_handler_leave\n"
    "\n"
    "    .globl _camdata_unwind_to\n"
    "    .def _camdata_unwind_to; .scl 2; .type 32; .endef\n"
    "_camdata_unwind_to:\n"
    "    pushl %ebp\n"
    "    movl  %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    pushl $0\n"                            // ReturnValue
    "    pushl 12(%ebp)\n"                      // ExceptionRecord
    "    pushl $camdata_unwind_to_return\n"     // TargetIp
    "    pushl 8(%ebp)\n"                       // TargetFrame
    "    call  *__imp__RtlUnwind@16\n"
    "camdata_unwind_to_return:\n"
    "    leal  -12(%ebp), %esp\n"
    "    popl  %edi\n"
    "    popl  %esi\n"
    "    popl  %ebx\n"
    "    popl  %ebp\n"
    "    ret\n"
    "\n"
    // camdata_call_thiscall(function, object): function with the object in
    // ECX and no arguments on the stack; it returns straight to our caller.
    "    .globl _camdata_call_thiscall\n"
    "    .def _camdata_call_thiscall; .scl 2; .type 32; .endef\n"
    "_camdata_call_thiscall:\n"
    "    movl  8(%esp), %ecx\n"
    "    jmp   *4(%esp)\n");

namespace camdata {

bool CallWithFrameHandler(void (*trampoline)(GuardedCall *), GuardedCall *call) noexcept
{
    return camdata_call_with_frame_handler(trampoline, call);
}

}  // namespace camdata
