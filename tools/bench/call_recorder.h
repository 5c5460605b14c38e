// Records the GDI calls a module makes during one drawing and replays them alone, so that the
// benchmark can set the time of the traffic map's event 10 beside the time of the GDI work that
// drawing must do anyway.
//
// The recorder sits in front of the panel host's own interception: it rewrites the module's
// import address table entries (which the host already pointed at its hooks) to recorders that
// note the call and forward it to the host's hook. A replay calls the same host hooks with the
// recorded arguments, so both sides pay the host's bookkeeping alike.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace panelhost {
class ImportPatcher;
}

namespace gaugebench {

struct RecordedCall {
    int routine = 0;          // index into the recorder's routine table
    uint32_t words[12] = {};  // the arguments as pushed
    int wordCount = 0;
    uint32_t result = 0;
    std::string text;          // TextOutA: the text, copied (the module's buffer may be gone)
    uint32_t handleWords = 0;  // bit i: argument i is a handle or pointer
    bool handleResult = false;
};

class CallRecorder {
public:
    CallRecorder();
    ~CallRecorder();

    // Puts recorders in front of the module's GDI32 imports that the recorder knows. Returns
    // the number of imports patched.
    int attach(HMODULE module);
    void detach();  // puts the host's hooks back; a replay still goes to them

    void start();  // forgets earlier calls and records from now on
    void stop();
    const std::vector<RecordedCall>& calls() const;
    std::string routineName(int routine) const;
    // The recorded calls as text, one a line: the routine, its arguments and its result, with
    // handles and pointers named h1, h2 ... in order of first appearance, so that the calls of
    // two runs (or two builds of a module) can be compared line by line.
    std::string describe() const;

    // Replays the recorded calls once through the host's hooks; handles the recording made
    // (DCs, fonts, regions) stand for the ones this replay makes. Returns the number of calls.
    int replay() const;

private:
    std::unique_ptr<panelhost::ImportPatcher> patcher_;
};

}  // namespace gaugebench
