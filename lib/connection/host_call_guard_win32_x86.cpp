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
//      intact), unless the exception is a rethrow (below);
//   3. puts the stack and frame pointers back to the registering call,
//      which takes its registration out of the chain and returns false.
// Nothing else is stopped: hardware faults, other structured exceptions,
// and anything raised while the handler is unwinding go on to the handlers
// of the host's caller, as if the library were not there. When one of the
// host's handlers below the library takes such an exception, the system
// unwinds through the registration: the handler then runs the call's
// UnwindCleanup.
//
// A rethrow (`throw;`) is raised without an object or a ThrowInfo. The
// object belongs to the runtime whose catch block rethrew it, and that
// runtime destroys it when its catch block is unwound in step 1. Before the
// handler is asked, the host's own frame handler may already have put the
// original object and ThrowInfo into the record (Wine's msvcrt.dll,
// vcruntime140.dll and ucrtbase.dll do; the record then reads as a first
// throw), so the record alone does not tell. The exception as it was
// raised does: a vectored handler, asked before any frame's, notes a
// rethrow's record in the innermost registration of the thread, and the
// frame handler leaves the object of a noted record alone. A first throw
// raised at the same address clears the note.
//
// The handlers are ordinary functions of this module; the module has no
// SafeSEH table, so the system accepts every handler in it.
#include "connection/host_call_guard.h"

#include <windows.h>

#include <cstddef>

#include "connection/microsoft_cxx_exception.h"

namespace {

// The registration record on the registering call's stack: the two fields
// the system reads, then the handler's own.
enum class State : std::uint32_t { Calling, Unwinding };
struct Registration {
    Registration *next;
    void *handler;
    State state;
    std::uint32_t framePointer;
    camdata::GuardedCall *call;
    const EXCEPTION_RECORD *rethrow;  // the vectored handler's note
};
// The assembly below lays it out.
static_assert(sizeof(Registration) == 24 && offsetof(Registration, call) == 16 &&
                  offsetof(Registration, rethrow) == 20,
              "the registration's layout");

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

// How every runtime of the Microsoft ABI raises `throw;`.
bool IsRethrowAsRaised(const EXCEPTION_RECORD &record)
{
    return record.ExceptionInformation[1] == 0 && record.ExceptionInformation[2] == 0;
}

// The newest registration of this module's handler in the thread's chain.
Registration *InnermostRegistration()
{
    Registration *registration = nullptr;
    __asm__("movl %%fs:0, %0" : "=r"(registration));
    const auto handler = reinterpret_cast<void *>(&camdata_host_call_handler);
    while (registration != nullptr &&
           reinterpret_cast<std::uintptr_t>(registration) != 0xFFFFFFFFu) {
        if (registration->handler == handler) {
            return registration;
        }
        registration = registration->next;
    }
    return nullptr;
}

// Asked for every exception of the process before any frame's handler;
// changes nothing but the note, and passes every exception on.
LONG WINAPI NoteRethrow(EXCEPTION_POINTERS *pointers)
{
    const EXCEPTION_RECORD *record = pointers->ExceptionRecord;
    if (record == nullptr || !camdata::IsMicrosoftCxxException(*record)) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    Registration *registration = InnermostRegistration();
    if (registration != nullptr) {
        if (IsRethrowAsRaised(*record)) {
            registration->rethrow = record;
        } else if (registration->rethrow == record) {
            registration->rethrow = nullptr;
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// The vectored handler, registered last of the process's while the module
// is loaded (any one is asked before the frames' handlers).
class RethrowNotes {
public:
    RethrowNotes() : handle_(AddVectoredExceptionHandler(0, &NoteRethrow)) {}
    ~RethrowNotes()
    {
        if (handle_ != nullptr) {
            RemoveVectoredExceptionHandler(handle_);
        }
    }
    RethrowNotes(const RethrowNotes &) = delete;
    RethrowNotes &operator=(const RethrowNotes &) = delete;

private:
    void *handle_;
};

// Made when the module is loaded, not at a first call, so that no call
// waits for another thread to register it.
const RethrowNotes g_rethrowNotes;

// A record without an object or a ThrowInfo has nothing to destroy.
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
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
        // A handler below the library took an exception that this one let
        // pass (its own unwind in step 1 stops short of the registration).
        camdata::RunUnwindCleanup(*registration->call);
        return ExceptionContinueSearch;
    }
    if (registration->state != State::Calling || !camdata::IsMicrosoftCxxException(*record)) {
        return ExceptionContinueSearch;
    }
    registration->state = State::Unwinding;
    const bool rethrown = registration->rethrow == record;
    camdata_unwind_to(registration, record);
    if (!rethrown) {
        DestroyThrownObject(*record);
    }
    camdata_resume_registering_call(registration);
}

// camdata_call_with_frame_handler(trampoline, call): registers a
// Registration for the call on its own stack, calls trampoline(call), takes
// the registration out and returns true. camdata_resume_registering_call comes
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
    "    subl  $24, %esp\n"                     // the Registration
    "    movl  %fs:0, %eax\n"
    "    movl  %eax, 0(%esp)\n"                 // next
    "    movl  $_camdata_host_call_handler, 4(%esp)\n"
    "    movl  $0, 8(%esp)\n"                   // State::Calling
    "    movl  %ebp, 12(%esp)\n"                // framePointer
    "    movl  12(%ebp), %eax\n"
    "    movl  %eax, 16(%esp)\n"                // call
    "    movl  $0, 20(%esp)\n"                  // rethrow
    "    movl  %esp, %fs:0\n"
    "    pushl 12(%ebp)\n"                      // call
    "    call  *8(%ebp)\n"                      // trampoline
    "    addl  $4, %esp\n"
    "    movl  $1, %eax\n"
    "camdata_call_with_frame_handler_leave:\n"
    "    movl  0(%esp), %ecx\n"
    "    movl  %ecx, %fs:0\n"
    "    addl  $24, %esp\n"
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
