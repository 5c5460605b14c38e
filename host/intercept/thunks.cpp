#include "thunks.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

namespace panelhost {
namespace {

// Each thunk owns a slot: its code, then the data its code reads or writes.
constexpr size_t CodeBytes = 96;
constexpr size_t SlotBytes = 128;
static_assert(CodeBytes + sizeof(CheckedCounters) <= SlotBytes, "data fits after the code");
// A checking thunk takes 41 bytes besides its 3-byte pushes, one per argument word.
static_assert(41 + 3 * (MaxCheckedArgumentBytes / 4) <= CodeBytes, "code fits its slot");

uint32_t addressOf(const void* p) { return reinterpret_cast<uint32_t>(p); }

// Appends instruction bytes and little-endian words to a thunk's code.
class CodeWriter {
public:
    explicit CodeWriter(uint8_t* code) : code_(code) { std::memset(code, 0xCC, CodeBytes); }
    CodeWriter& bytes(std::initializer_list<uint8_t> values) {
        for (uint8_t value : values) code_[at_++] = value;
        return *this;
    }
    CodeWriter& word(uint32_t value) {
        std::memcpy(code_ + at_, &value, 4);
        at_ += 4;
        return *this;
    }
    CodeWriter& half(uint16_t value) {
        std::memcpy(code_ + at_, &value, 2);
        at_ += 2;
        return *this;
    }
    uint8_t* here() const { return code_ + at_; }

private:
    uint8_t* code_;
    size_t at_ = 0;
};

}  // namespace

ThunkEmitter::ThunkEmitter(size_t capacity) {
    if (capacity == 0) return;
    memory_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, SlotBytes * capacity,
                                                 MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    if (memory_) capacity_ = capacity;
}

ThunkEmitter::~ThunkEmitter() {
    if (memory_) VirtualFree(memory_, 0, MEM_RELEASE);
}

bool ThunkEmitter::owns(const void* address) const {
    const auto* at = static_cast<const uint8_t*>(address);
    return memory_ && at >= memory_ && at < memory_ + SlotBytes * capacity_;
}

uint8_t* ThunkEmitter::next() {
    if (!memory_ || count_ >= capacity_) return nullptr;
    return memory_ + SlotBytes * count_++;
}

void* ThunkEmitter::forwarding(uint32_t index, ThunkNoteRoutine note, const void* real,
                               uint32_t failResult, uint16_t argumentBytes) {
    uint8_t* slot = next();
    if (!slot) return nullptr;
    auto* realSlot = reinterpret_cast<const void**>(slot + CodeBytes);
    *realSlot = real;
    //     push index              ; the note routine pops it and keeps ebx, esi, edi, ebp
    //     call note
    //     test eax, eax
    //     jnz  fail
    //     jmp  [realSlot]         ; the real routine returns straight to the caller
    // fail:
    //     mov  eax, failResult
    //     ret  argumentBytes
    CodeWriter code(slot);
    code.bytes({0x68}).word(index);
    code.bytes({0xE8});
    const uint32_t callEnd = addressOf(code.here()) + 4;
    code.word(addressOf(reinterpret_cast<const void*>(note)) - callEnd);
    code.bytes({0x85, 0xC0, 0x75, 0x06});
    code.bytes({0xFF, 0x25}).word(addressOf(realSlot));
    code.bytes({0xB8}).word(failResult);
    code.bytes({0xC2}).half(argumentBytes);
    FlushInstructionCache(GetCurrentProcess(), slot, CodeBytes);
    return slot;
}

void* ThunkEmitter::checking(const void* real, uint16_t argumentBytes, CheckedCounters*& counters) {
    if (argumentBytes % 4 != 0 || argumentBytes > MaxCheckedArgumentBytes) return nullptr;
    uint8_t* slot = next();
    if (!slot) return nullptr;
    auto* d = reinterpret_cast<CheckedCounters*>(slot + CodeBytes);
    *d = CheckedCounters{0, 0, 0, addressOf(real)};
    counters = d;
    //     inc  dword [calls]
    //     push ebp
    //     mov  ebp, esp
    //     push dword [ebp+8+4i]   ; i = words-1 down to 0: the caller's arguments again
    //     call dword [target]
    //     cmp  esp, ebp
    //     je   done
    //     mov  ecx, ebp
    //     sub  ecx, esp           ; bytes the routine failed to pop
    //     mov  [lastLeftOver], ecx
    //     inc  dword [faults]
    //     mov  esp, ebp
    // done:
    //     pop  ebp
    //     ret  argumentBytes
    // EAX, EDX and st(0), the routine's results, pass through untouched.
    CodeWriter code(slot);
    code.bytes({0xFF, 0x05}).word(addressOf(&d->calls));
    code.bytes({0x55, 0x89, 0xE5});
    for (int i = argumentBytes / 4 - 1; i >= 0; --i)
        code.bytes({0xFF, 0x75, static_cast<uint8_t>(8 + 4 * i)});
    code.bytes({0xFF, 0x15}).word(addressOf(&d->target));
    code.bytes({0x39, 0xEC, 0x74, 0x12});
    code.bytes({0x89, 0xE9, 0x29, 0xE1});
    code.bytes({0x89, 0x0D}).word(addressOf(&d->lastLeftOver));
    code.bytes({0xFF, 0x05}).word(addressOf(&d->faults));
    code.bytes({0x89, 0xEC, 0x5D});
    code.bytes({0xC2}).half(argumentBytes);
    FlushInstructionCache(GetCurrentProcess(), slot, CodeBytes);
    return slot;
}

}  // namespace panelhost
