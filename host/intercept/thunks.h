// Generated x86 thunks in executable memory of their own: the one place the host writes code.
//
// Two kinds, both placed in front of a routine by rewriting the pointer the caller goes through:
// - a forwarding thunk asks a stdcall routine `note(index)` first; on 0 it jumps to the real
//   routine with the caller's arguments untouched (so it fits any signature), otherwise it
//   returns `failResult` and pops `argumentBytes` (the call failed on purpose);
// - a checking thunk counts calls, pushes `argumentBytes` of the caller's arguments itself,
//   calls the real routine and compares the stack pointer after it with the one before: a
//   routine that popped the wrong number of bytes is counted and the stack put right.
// Input: routine addresses and their argument bytes. Output: thunk addresses; the counters of
// checking thunks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace panelhost {

// Asked by a forwarding thunk before each call; nonzero makes the call fail (stdcall, pops 4).
using ThunkNoteRoutine = uint32_t(__stdcall*)(uint32_t index);

// What a checking thunk counts. Lives in the thunk's own memory; written by the thunk.
struct CheckedCounters {
    uint32_t calls;
    uint32_t faults;       // calls after which the stack pointer was not where it started
    int32_t lastLeftOver;  // bytes the last such call left on the stack (negative: took more)
    uint32_t target;       // the routine called
};

constexpr uint16_t MaxCheckedArgumentBytes = 64;

class ThunkEmitter {
public:
    // Reserves executable memory for `capacity` thunks; usable() says whether it was given.
    explicit ThunkEmitter(size_t capacity);
    ~ThunkEmitter();
    ThunkEmitter(const ThunkEmitter&) = delete;
    ThunkEmitter& operator=(const ThunkEmitter&) = delete;

    bool usable() const { return memory_ != nullptr; }
    size_t count() const { return count_; }
    size_t capacity() const { return capacity_; }
    // Whether `address` lies in a thunk of this emitter.
    bool owns(const void* address) const;

    // A forwarding thunk in front of `real`; null when the emitter is full or unusable.
    void* forwarding(uint32_t index, ThunkNoteRoutine note, const void* real, uint32_t failResult,
                     uint16_t argumentBytes);
    // A checking thunk in front of `real` for a routine of `argumentBytes` (a multiple of 4,
    // at most MaxCheckedArgumentBytes); its counters are set in `counters`. Null when full or
    // unusable.
    void* checking(const void* real, uint16_t argumentBytes, CheckedCounters*& counters);

private:
    uint8_t* next();

    uint8_t* memory_ = nullptr;
    size_t capacity_ = 0;
    size_t count_ = 0;
};

}  // namespace panelhost
