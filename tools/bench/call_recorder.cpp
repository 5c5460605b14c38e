/*
 * Puts a recorder in front of each GDI32 import named in its routine table, keeps a list of the
 * calls made while recording is on, prints that list with handles renamed, and plays it back. Each
 * table row pairs a routine's name with a recorder and a replay function. A row's position is its
 * slot: attach stores the import entry it replaced in forwardTo at that slot, and both the
 * recorder and the replay call through it. The recording flag and the call list live at namespace
 * level, so every CallRecorder object shares them. The order of use is attach, start, the drawing
 * to record, stop, then describe or replay.
 */
#include "call_recorder.h"

#include "import_patcher.h"

#include <cstring>
#include <map>
#include <type_traits>
#include <utility>

namespace gaugebench {
namespace {

// Packs an argument or result into a 32-bit word; pointers, handles included, go through uintptr_t
// first.
template <typename T>
uint32_t toWord(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
    } else {
        return static_cast<uint32_t>(value);
    }
}

// Inverse of toWord for the replay: the word becomes the parameter's own type again, a pointer by
// way of uintptr_t.
template <typename T>
T fromWord(uint32_t word) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<uintptr_t>(word));
    } else {
        return static_cast<T>(word);
    }
}

// Replay state: handles from the recording mapped to the ones the replay made.
using HandleMap = std::map<uint32_t, uint32_t>;

// Gives this replay's handle for a recorded one; a word not in the map, such as 0 or a pointer no
// recorded call returned, passes through unchanged.
uint32_t mapped(const HandleMap& handles, uint32_t word) {
    auto it = handles.find(word);
    return it == handles.end() ? word : it->second;
}

// One row of the routine table; its index in routines is the slot its recorder and replay read
// from forwardTo.
struct Routine {
    const char* name;
    void* recorder;
    uint32_t (*replay)(const RecordedCall& call, HandleMap& handles);
};

// Where each recorder forwards to: the host's hook, read from the import table at attach.
void* forwardTo[32] = {};
// Set by start and cleared by stop; while it is false the recorders only forward.
bool recording = false;
std::vector<RecordedCall> recorded;

template <int Slot, typename Result, typename... Arguments>
struct Hook {
    using Function = Result(WINAPI*)(Arguments...);

    // Forwards first, so the host's result can be stored with the call, then, while recording,
    // copies each argument into one word of the call.
    static Result WINAPI record(Arguments... arguments) {
        const Result result = reinterpret_cast<Function>(forwardTo[Slot])(arguments...);
        if (recording) {
            RecordedCall call;
            call.routine = Slot;
            // The trailing 0 keeps the array from having zero size for a routine without
            // arguments; memcpy copies only one word per argument, so it is never stored. words
            // holds 12, and the longest rows here, Arc and BitBlt, have 9.
            const uint32_t words[] = {toWord(arguments)..., 0};
            std::memcpy(call.words, words, sizeof(uint32_t) * sizeof...(Arguments));
            call.wordCount = static_cast<int>(sizeof...(Arguments));
            call.result = toWord(result);
            call.handleWords = handleWordMask();
            call.handleResult = std::is_pointer_v<Result>;
            recorded.push_back(std::move(call));
        }
        return result;
    }

    // Bit i is set when argument i has pointer type; for CreateFontIndirectA, whose one argument
    // is a LOGFONTA pointer, the mask is 1.
    static uint32_t handleWordMask() {
        const bool isHandle[] = {std::is_pointer_v<Arguments>..., false};
        uint32_t mask = 0;
        for (size_t i = 0; i < sizeof...(Arguments); ++i)
            if (isHandle[i]) mask |= 1u << i;
        return mask;
    }

    template <size_t... I>
    static uint32_t replayWith(const RecordedCall& call, HandleMap& handles,
                               std::index_sequence<I...>) {
        // Handle arguments (pointer types) follow the map; numbers are passed as recorded.
        const Result result = reinterpret_cast<Function>(forwardTo[Slot])(fromWord<Arguments>(
            std::is_pointer_v<Arguments> ? mapped(handles, call.words[I]) : call.words[I])...);
        // Only routines that return a pointer can create a handle. The recorded result is mapped
        // to the one this replay got, so later calls that used the old handle reach the new one. A
        // recorded result of 0 is not mapped, so a failed creation keeps passing 0.
        if constexpr (std::is_pointer_v<Result>) {
            if (call.result != 0) handles[call.result] = toWord(result);
        }
        return toWord(result);
    }

    // Expands one index per argument so that each recorded word is converted back to its
    // parameter's type.
    static uint32_t replay(const RecordedCall& call, HandleMap& handles) {
        return replayWith(call, handles, std::index_sequence_for<Arguments...>{});
    }
};

// TextOutA must stay the first row of routines, since attach fills forwardTo by row index.
constexpr int TextOutSlot = 0;

// TextOutA keeps a copy of its text: a label's detail line lives on the module's stack.
BOOL WINAPI recordTextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    using Function = BOOL(WINAPI*)(HDC, int, int, LPCSTR, int);
    const BOOL result = reinterpret_cast<Function>(forwardTo[TextOutSlot])(dc, x, y, text, length);
    if (recording) {
        RecordedCall call;
        call.routine = TextOutSlot;
        call.words[0] = toWord(dc);
        call.words[1] = toWord(x);
        call.words[2] = toWord(y);
        // Word 3, the text pointer, stays 0: the replay passes the copied text instead, and
        // describe prints it quoted after the arguments.
        call.words[4] = toWord(length);
        call.wordCount = 5;
        call.result = toWord(result);
        // Only argument 0, the DC, is a handle.
        call.handleWords = 1u;
        if (text != nullptr && length > 0) call.text.assign(text, static_cast<size_t>(length));
        recorded.push_back(std::move(call));
    }
    return result;
}

// Maps the DC through this replay's handles and passes the stored copy of the text; the int
// arguments go as recorded.
uint32_t replayTextOutA(const RecordedCall& call, HandleMap& handles) {
    using Function = BOOL(WINAPI*)(HDC, int, int, LPCSTR, int);
    return toWord(reinterpret_cast<Function>(forwardTo[TextOutSlot])(
        fromWord<HDC>(mapped(handles, call.words[0])), fromWord<int>(call.words[1]),
        fromWord<int>(call.words[2]), call.text.c_str(), fromWord<int>(call.words[4])));
}

// One row of the routine table: the routine's name, its recorder and its replay.
template <int Slot, typename Result, typename... Arguments>
Routine routine(const char* name) {
    using Recorder = Hook<Slot, Result, Arguments...>;
    // The recorder's address is stored untyped, as the patcher takes a void pointer.
    return {name, reinterpret_cast<void*>(&Recorder::record), &Recorder::replay};
}

// Each row's slot number must equal its position, because Hook reads forwardTo[Slot] while attach
// writes forwardTo[i] for row i.
const Routine routines[] = {
    {"TextOutA", reinterpret_cast<void*>(&recordTextOutA), &replayTextOutA},
    routine<1, COLORREF, HDC, int, int, COLORREF>("SetPixel"),
    routine<2, COLORREF, HDC, COLORREF>("SetTextColor"),
    routine<3, int, HDC, int>("SetBkMode"),
    routine<4, HGDIOBJ, HDC, HGDIOBJ>("SelectObject"),
    routine<5, HGDIOBJ, int>("GetStockObject"),
    routine<6, BOOL, HDC, int, int, int, int>("Rectangle"),
    routine<7, BOOL, HDC, int, int, int, int, int, int, int, int>("Arc"),
    routine<8, HFONT, const LOGFONTA*>("CreateFontIndirectA"),
    routine<9, HRGN, int, int, int, int>("CreateRectRgn"),
    routine<10, HDC, HDC>("CreateCompatibleDC"),
    routine<11, BOOL, HDC>("DeleteDC"),
    routine<12, BOOL, HGDIOBJ>("DeleteObject"),
    routine<13, BOOL, HDC, int, int, int, int, HDC, int, int, DWORD>("BitBlt"),
    routine<14, BOOL, HDC, int, int, LPPOINT>("MoveToEx"),
    routine<15, BOOL, HDC, int, int>("LineTo"),
    routine<16, HPEN, int, int, COLORREF>("CreatePen"),
    routine<17, HBITMAP, HDC, int, int>("CreateCompatibleBitmap"),
    routine<18, UINT, HDC, UINT>("SetTextAlign"),
    routine<19, BOOL, HDC, int, int, int, int>("Ellipse"),
};
constexpr int RoutineCount = static_cast<int>(sizeof routines / sizeof *routines);
// forwardTo has 32 entries, so a table longer than that fails to compile.
static_assert(RoutineCount <= static_cast<int>(sizeof forwardTo / sizeof *forwardTo));

}  // namespace

CallRecorder::CallRecorder() = default;
CallRecorder::~CallRecorder() = default;

// Restores any earlier patch first, then offers each row's recorder for that row's import in the
// module.
int CallRecorder::attach(HMODULE module) {
    detach();
    patcher_ = std::make_unique<panelhost::ImportPatcher>(module);
    int patched = 0;
    for (int i = 0; i < RoutineCount; ++i) {
        void* previous = patcher_->patch("gdi32", routines[i].name, routines[i].recorder);
        // A null previous entry means the import was not patched; it is not counted, and forwardTo
        // keeps what it held.
        if (previous == nullptr) continue;
        forwardTo[i] = previous;
        ++patched;
    }
    return patched;
}

void CallRecorder::detach() {
    if (patcher_) patcher_->restore();
    patcher_.reset();
}

void CallRecorder::start() {
    // Clears the shared list before setting the flag, so calls from an earlier run never mix with
    // this one.
    recorded.clear();
    recording = true;
}

void CallRecorder::stop() { recording = false; }

const std::vector<RecordedCall>& CallRecorder::calls() const { return recorded; }

std::string CallRecorder::routineName(int routine) const {
    // A routine index outside the table yields a question mark.
    return routine >= 0 && routine < RoutineCount ? routines[routine].name : "?";
}

std::string CallRecorder::describe() const {
    std::map<uint32_t, int> names;
    // The first nonzero handle word seen, in arguments or results, becomes h1, the next new one
    // h2, and a repeat reuses its name: words 500, 700, 500 print h1 h2 h1. emplace leaves an
    // existing entry alone, so the number offered for a repeat is dropped. Zero prints as 0 and
    // takes no number.
    auto handleName = [&](uint32_t word) {
        if (word == 0) return std::string("0");
        auto it = names.emplace(word, static_cast<int>(names.size()) + 1).first;
        return "h" + std::to_string(it->second);
    };
    std::string text;
    for (const RecordedCall& call : recorded) {
        text += routineName(call.routine);
        for (int i = 0; i < call.wordCount; ++i) {
            text += ' ';
            const uint32_t word = call.words[i];
            // Other words print as signed 32-bit, so a recorded 0xFFFFFFFF reads -1.
            text += (call.handleWords >> i) & 1u ? handleName(word)
                                                 : std::to_string(static_cast<int32_t>(word));
        }
        if (!call.text.empty()) text += " \"" + call.text + "\"";
        text += " -> ";
        text += call.handleResult ? handleName(call.result)
                                  : std::to_string(static_cast<int32_t>(call.result));
        text += '\n';
    }
    return text;
}

// Each replay starts with an empty map, so handles from one replay never carry into the next.
// Calls run in recorded order, because a handle must be created before it can be mapped.
int CallRecorder::replay() const {
    HandleMap handles;
    for (const RecordedCall& call : recorded) routines[call.routine].replay(call, handles);
    return static_cast<int>(recorded.size());
}

}  // namespace gaugebench
