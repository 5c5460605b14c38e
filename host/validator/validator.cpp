// The gauge validator's soak, hostile-value sweep and traffic churn, run in this process.
// The sub-commands that spawn one process per module are in validator_main.cpp.
#include "validator.h"

#include "hex_text.h"
#include "import_patcher.h"
#include "panel_host.h"

// After the panel interface's records, which bring in windows.h.
#include <tlhelp32.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "scenario_world.h"
#include "thunks.h"

namespace panelhost {
namespace {

// --- Stack guard ---------------------------------------------------------------------------
//
// Every routine pointer of the module that the host calls is replaced by a checking thunk
// (thunks.h) that pushes the argument words the host's interface defines for that routine
// itself, calls the routine and compares the stack pointer afterwards with the one before the
// pushes. The argument bytes come from the interface's table of routines (ArgumentBytes below),
// not from the module's declarations, so a routine declared with the wrong arguments shows up.
// A mismatch is counted and the stack pointer put right, so the soak goes on.

namespace ArgumentBytes {
// Zero argument bytes are pushed for these routines, so any change of the stack pointer across
// such a call counts as a fault.
constexpr uint16_t ModuleRoutine =
    0;                            // moduleStart, moduleStop, query, initialize, update, draw, kill
constexpr uint16_t Install = 4;   // resource handle
constexpr uint16_t Generate = 4;  // phase
constexpr uint16_t Value = 4;     // icon onValue, slider onValueX/Y: the source record
constexpr uint16_t Text610 = 8;   // two host words
constexpr uint16_t Text800 = 4;   // the element
constexpr uint16_t Mouse = 8;     // point, event flags
constexpr uint16_t Event = 12;    // header, event code, extra word
}  // namespace ArgumentBytes

// Capacity handed to the thunk emitter; once it hands back no thunk, guard() sets unguarded_ and
// leaves the slot holding the module's own routine.
constexpr size_t MaxThunks = 2048;

// Each soak cycle, the hostile sweep and each churn world build their own guard, so its thunks and
// counters cover only that one load of the module.
class StackGuard {
public:
    StackGuard() : thunks_(MaxThunks) {}

    // Puts a thunk in the routine slot at `slot` unless it is empty or already holds one.
    void guard(void* slot, uint16_t argumentBytes, const std::string& role) {
        // The slot holds the routine pointer the module put there; the host later calls through
        // this same slot.
        void* routine = *static_cast<void**>(slot);
        // Skipping slots that already hold one of this emitter's thunks makes guard() safe to
        // repeat after every drawing; without it a thunk would be wrapped in another thunk and
        // each call checked twice.
        if (routine == nullptr || thunks_.owns(routine)) return;
        // Keyed by routine and argument bytes, so a routine sitting in many slots (one onMouse for
        // many areas) gets one thunk and one set of counters, while the same routine called with a
        // different byte count gets its own.
        const auto key = std::make_pair(routine, argumentBytes);
        auto found = guarded_.find(key);
        if (found == guarded_.end()) {
            CheckedCounters* counters = nullptr;
            // checking() also points `counters` at the calls and faults figures the new thunk
            // keeps.
            void* thunk = thunks_.checking(routine, argumentBytes, counters);
            if (!thunk) {
                unguarded_ = true;
                return;
            }
            // The role takes the name of the first slot that needed this thunk; later slots with
            // the same key reuse the thunk, and their faults are reported under that first name.
            roles_.push_back(Role{role, argumentBytes, 0, counters});
            found = guarded_.emplace(key, thunk).first;
        }
        // Put in for new and reused thunks alike, so a second slot holding an already guarded
        // routine is also redirected.
        writeRoutineSlot(static_cast<void**>(slot), found->second);
    }

    // One line per routine that unbalanced the stack since the last call.
    std::vector<std::string> takeFaults(int& count) {
        // Adds to `count` the faults that came since the last report. Each routine with new faults
        // gives one line, however many calls faulted, and the line shows the left-over bytes of
        // its most recent call.
        std::vector<std::string> lines;
        for (Role& role : roles_) {
            const CheckedCounters& d = *role.counters;
            if (d.faults == role.reportedFaults) continue;
            count += static_cast<int>(d.faults - role.reportedFaults);
            role.reportedFaults = d.faults;
            // Worked example: a Value routine (4 bytes pushed) whose last call left 4 bytes on the
            // stack gives popped = 4 - 4 = 0; one that left -4 gives popped 8.
            const int popped = static_cast<int>(role.argumentBytes) - d.lastLeftOver;
            lines.push_back(role.name + " (" + hex(d.target) + ") popped " +
                            std::to_string(popped) + " bytes, the host pushed " +
                            std::to_string(role.argumentBytes));
        }
        return lines;
    }

    // Adds the calls of every role that has this name. With MouseRole that covers every mouse
    // thunk, which the before and after comparison in checkMouseAfterKill relies on.
    uint32_t callsOf(const std::string& name) const {
        uint32_t calls = 0;
        for (const Role& role : roles_)
            if (role.name == name) calls += role.counters->calls;
        return calls;
    }

    bool unguarded() const { return unguarded_; }
    size_t thunkCount() const { return roles_.size(); }

private:
    // One entry per thunk made. reportedFaults is the fault total already passed on by takeFaults,
    // so each fault is counted once.
    struct Role {
        std::string name;
        uint16_t argumentBytes;
        uint32_t reportedFaults;
        // Points at the counters that checking() set for this thunk; they are read, never written,
        // here.
        const CheckedCounters* counters;
    };

    ThunkEmitter thunks_;
    // Thunk already made for each routine and argument size pair, so reused slots share it.
    std::map<std::pair<void*, uint16_t>, void*> guarded_;
    std::vector<Role> roles_;
    bool unguarded_ = false;
};

// --- The module's element tree and mouse list ------------------------------------------------

constexpr int MaxElements = 4096;
// The walk stops below this depth, so a very deep or looping tree cannot recurse without bound.
constexpr int MaxDepth = 64;
constexpr int MaxMouseAreas = 1024;

// Depth-first walk of a children array that ends with a null entry. An element already in `out` is
// skipped, so shared children and cycles are listed once and cannot loop. The walk stops at
// MaxElements elements or past MaxDepth levels.
void collectElements(ElementHeader* element, int depth, std::vector<ElementHeader*>& out) {
    if (!element || depth > MaxDepth || static_cast<int>(out.size()) >= MaxElements) return;
    if (std::find(out.begin(), out.end(), element) != out.end()) return;
    out.push_back(element);
    if (!element->children) return;
    for (int i = 0; i < MaxElements && element->children[i]; ++i)
        collectElements(element->children[i], depth + 1, out);
}

std::vector<ElementHeader*> elementsOf(PanelHost& host) {
    std::vector<ElementHeader*> elements;
    GaugeHeader* gauge = host.gauge();
    // Only the first entry of rootList is walked; a null gauge or root list gives an empty vector.
    if (gauge && gauge->rootList) collectElements(gauge->rootList[0], 0, elements);
    return elements;
}

// The list the module installed through the host comes first. Only a version 800 header carries
// its own list pointer; any other header without an installed list gives null.
MouseArea* mouseListOf(PanelHost& host) {
    if (MouseArea* installed = host.mouseList()) return installed;
    if (host.headerVersion() == HeaderVersion800)
        return reinterpret_cast<GaugeHeader800*>(host.gauge())->mouseList;
    return nullptr;
}

// Scans up to the AreaEnd entry or MaxMouseAreas entries, whichever comes first. It keeps only
// button areas with a routine and a positive size, since clickArea picks a point inside width by
// height.
std::vector<MouseArea*> buttonsOf(PanelHost& host) {
    std::vector<MouseArea*> buttons;
    MouseArea* list = mouseListOf(host);
    for (int i = 0; list && i < MaxMouseAreas && list[i].areaType != AreaEnd; ++i)
        if (list[i].areaType == AreaButton && list[i].onMouse && list[i].width > 0 &&
            list[i].height > 0)
            buttons.push_back(&list[i]);
    return buttons;
}

// One name for every mouse thunk, so callsOf totals the calls of all areas together.
const char* const MouseRole = "onMouse";

// Puts every routine the host may call next behind a thunk.
void guardRoutines(PanelHost& host, StackGuard& guard) {
    // Linkage routines are guarded whenever a linkage record exists, even before a gauge header
    // does.
    if (LinkageRecord* linkage = host.linkage()) {
        guard.guard(&linkage->moduleStart, ArgumentBytes::ModuleRoutine, "moduleStart");
        guard.guard(&linkage->moduleStop, ArgumentBytes::ModuleRoutine, "moduleStop");
    }
    GaugeHeader* gauge = host.gauge();
    if (!gauge) return;
    guard.guard(&gauge->onQuery, ArgumentBytes::ModuleRoutine, "onQuery");
    guard.guard(&gauge->onInstall, ArgumentBytes::Install, "onInstall");
    guard.guard(&gauge->onInitialize, ArgumentBytes::ModuleRoutine, "onInitialize");
    guard.guard(&gauge->onUpdate, ArgumentBytes::ModuleRoutine, "onUpdate");
    guard.guard(&gauge->onGenerate, ArgumentBytes::Generate, "onGenerate");
    guard.guard(&gauge->onDraw, ArgumentBytes::ModuleRoutine, "onDraw");
    guard.guard(&gauge->onKill, ArgumentBytes::ModuleRoutine, "onKill");
    // Version 800 headers lay out icon and string elements differently and add an event routine;
    // slider elements use one layout for both.
    const bool v800 = host.headerVersion() == HeaderVersion800;
    if (v800)
        guard.guard(&reinterpret_cast<GaugeHeader800*>(gauge)->eventRoutine, ArgumentBytes::Event,
                    "eventRoutine");
    // Elements other than icons, sliders and strings have no routine slots guarded here.
    for (ElementHeader* element : elementsOf(host)) {
        if (element->kind == KindIcon) {
            if (v800)
                guard.guard(&reinterpret_cast<IconElement800*>(element)->onValue,
                            ArgumentBytes::Value, "icon onValue");
            else
                guard.guard(&reinterpret_cast<IconElement*>(element)->onValue, ArgumentBytes::Value,
                            "icon onValue");
        } else if (element->kind == KindSlider) {
            auto* slider = reinterpret_cast<SliderElement*>(element);
            guard.guard(&slider->onValueX, ArgumentBytes::Value, "slider onValueX");
            guard.guard(&slider->onValueY, ArgumentBytes::Value, "slider onValueY");
        } else if (element->kind == KindString) {
            if (v800)
                guard.guard(&reinterpret_cast<StringElement800*>(element)->onText,
                            ArgumentBytes::Text800, "string onText");
            else
                guard.guard(&reinterpret_cast<StringElement*>(element)->onText,
                            ArgumentBytes::Text610, "string onText");
        }
    }
    // Every area up to the end marker is guarded, not only the buttons that get clicked, because
    // the host may route a click to any of them.
    MouseArea* list = mouseListOf(host);
    for (int i = 0; list && i < MaxMouseAreas && list[i].areaType != AreaEnd; ++i)
        guard.guard(&list[i].onMouse, ArgumentBytes::Mouse, MouseRole);
}

// --- Process figures -------------------------------------------------------------------------

int threadCount() {
    // The snapshot lists threads of all processes; only those owned by this process are counted. A
    // failed snapshot gives -1.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    const DWORD self = GetCurrentProcessId();
    THREADENTRY32 entry;
    // dwSize must be set before Thread32First, or the walk finds nothing.
    entry.dwSize = sizeof entry;
    int count = 0;
    // Thread32Next returns FALSE after the last entry, which ends the loop.
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == self) ++count;
    CloseHandle(snapshot);
    return count;
}

// --- Findings --------------------------------------------------------------------------------

enum class Category { Gdi, Stack, Buffers, Hostile, Threads, Mouse, Entry, Churn, Other };

// Only this many finding lines are kept per category; Tally::count goes on growing past them.
constexpr size_t FindingsKeptPerCategory = 5;

// A missing terminator counts as hostile only when the caller says so; every other host error
// keeps its category in every phase.
Category categoryOf(const HostError& error, bool hostilePhase) {
    switch (error.kind) {
        case HostErrorKind::MissingTerminator:
            return hostilePhase ? Category::Hostile : Category::Buffers;
        case HostErrorKind::TextOverrun:
        case HostErrorKind::RecordWrite:
            return Category::Buffers;
        case HostErrorKind::GdiMisuse:
            return Category::Gdi;
        case HostErrorKind::ThreadStart:
            return Category::Threads;
        case HostErrorKind::Other:
            break;
    }
    return Category::Other;
}

// count holds how many findings there were; first holds up to FindingsKeptPerCategory lines, each
// prefixed with its phase.
struct Tally {
    int count = 0;
    std::vector<std::string> first;
};

// Everything one module's validation gathers, and the random source of its orders.
struct Run {
    // Held by reference, so the options must outlive the Run.
    const ValidatorOptions& options;
    void (*progress)(const std::string&);
    ValidationReport report;
    // Seeded from options.seed, so the same seed gives the same sequence of shuffles and picks.
    std::mt19937 random;
    std::map<Category, Tally> tallies;
    Scenario scenario;
    // Put in front of every finding line, so each line tells in which cycle or stage it came up.
    std::string phase;
    bool loadFailed = false;  // the module did not load: reported once, not soaked

    Run(const ValidatorOptions& o, void (*p)(const std::string&))
        : options(o), progress(p), random(o.seed) {}

    // A count of 0 adds a line without adding to the count; callers that keep their figure
    // elsewhere, like the stack faults, use it.
    void find(Category category, const std::string& line, int count = 1) {
        Tally& tally = tallies[category];
        tally.count += count;
        if (tally.first.size() < FindingsKeptPerCategory)
            tally.first.push_back(phase + ": " + line);
    }

    // Example: pick(5) gives 0 to 4. A bound of 0 or 1 gives 0 without drawing a number, so such
    // calls leave the random sequence where it was.
    int pick(int bound) {  // 0 .. bound-1
        return bound <= 1 ? 0 : static_cast<int>(random() % static_cast<uint32_t>(bound));
    }

    void say(const std::string& line) {
        if (progress) progress(line);
    }
};

// Host errors since the last look. In the hostile sweep a missing terminator is the hostile
// values' doing unless the same error came up already with ordinary values (`baseline`).
void takeHostErrors(Run& run, PanelHost& host, size_t& seen,
                    const std::set<std::string>* baseline = nullptr) {
    // `seen` is the caller's index into the host's error list, so each error is taken once across
    // many calls.
    const std::vector<HostError>& errors = host.hostErrors();
    for (; seen < errors.size(); ++seen) {
        // Without a baseline no error is hostile; with one, only texts missing from the baseline
        // are.
        const bool hostile = baseline && !baseline->count(errors[seen].text);
        run.find(categoryOf(errors[seen], hostile), errors[seen].text);
    }
}

void takeStackFaults(Run& run, StackGuard& guard) {
    int count = 0;
    // Lines go in uncounted and the total is added after, because one line can stand for several
    // faults: a routine that faulted 3 times since the last look gives one line and a count of 3.
    for (const std::string& line : guard.takeFaults(count)) run.find(Category::Stack, line, 0);
    run.tallies[Category::Stack].count += count;
}

// The ledger once the module is unloaded: nothing alive, no stock deletes.
void checkLedger(Run& run, PanelHost& host) {
    // Called after unload, so any object still alive was left behind by the module.
    const int live = host.liveGdiObjects();
    if (live > 0) {
        run.report.leakedGdiObjects += live;
        std::map<std::string, int> byCreator;
        for (const GdiObjectRecord& object : host.gdiObjects())
            if (!object.createdBy.empty() && object.deletes == 0) ++byCreator[object.createdBy];
        std::string line = std::to_string(live) + " GDI objects alive after unload:";
        for (const auto& [creator, count] : byCreator)
            line += " " + std::to_string(count) + " from " + creator;
        // Added with a count of 0 because the leak figure is kept in report.leakedGdiObjects; the
        // line alone is enough to fail the gdi check.
        run.find(Category::Gdi, line, 0);
    }
    // A stock object counts once it has been deleted at all, even while it is still tracked.
    for (const GdiObjectRecord& object : host.gdiObjects())
        if (object.stock && object.deletes > 0)
            run.find(Category::Gdi, "deleted a stock object: " + hex(object.handle));
}

// --- The traffic world -----------------------------------------------------------------------

// --- One soak cycle -------------------------------------------------------------------------

// One of the events the area answers, drawn at random.
uint32_t clickFlags(Run& run, const MouseArea& area) {
    // Tests each of the 32 mask bits. Shifting past bit 31 makes `bit` zero and ends the loop.
    // Example: mask 0x5 gives bits {1, 4}, and pick(2) chooses one of them.
    std::vector<uint32_t> bits;
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
        if (area.eventMask & bit) bits.push_back(bit);
    return bits.empty() ? 0 : bits[run.pick(static_cast<int>(bits.size()))];
}

void clickArea(Run& run, PanelHost& host, const MouseArea& area) {
    const uint32_t flags = clickFlags(run, area);
    // An area that answers no event is not clicked at all.
    if (flags == 0) return;
    // The point falls inside the area: left plus 0 to width-1, top plus 0 to height-1.
    host.click(area.left + run.pick(area.width), area.top + run.pick(area.height), flags);
}

// After the gauge is killed, its mouse areas must be unregistered and no click may reach them.
void checkMouseAfterKill(Run& run, PanelHost& host, StackGuard& guard,
                         const std::vector<MouseArea>& buttons) {
    // The host's own record of the areas must be gone once killGauge has run.
    if (host.mouseAreasRegistered())
        run.find(Category::Mouse, "mouse areas still registered after the gauge was killed");
    // `buttons` are copies taken before the kill, so the clicks use the coordinates and masks the
    // areas had then, whatever the module does to its list afterwards.
    const uint32_t before = guard.callsOf(MouseRole);
    for (const MouseArea& area : buttons) clickArea(run, host, area);
    // Any call that reached a mouse thunk between the two counts came through an area that should
    // no longer answer.
    const uint32_t reached = guard.callsOf(MouseRole) - before;
    if (reached > 0) {
        run.report.mouseAfterUnregister += static_cast<int>(reached);
        run.find(Category::Mouse,
                 std::to_string(reached) + " mouse routine calls after the areas were unregistered",
                 0);
    }
}

// Counts threads around host.load, which runs the library entry; only an increase is a finding. On
// success the linkage routines are guarded at once.
bool loadModule(Run& run, PanelHost& host, const std::string& path, StackGuard& guard) {
    const int threadsBefore = threadCount();
    std::string error;
    if (!host.load(path, error)) {
        run.find(Category::Entry, error);
        // Makes validateModule stop the soak and skip the hostile sweep, so a file that does not
        // load is reported once.
        run.loadFailed = true;
        return false;
    }
    const int threadsAfter = threadCount();
    if (threadsAfter > threadsBefore)
        run.find(Category::Entry, "the library entry left " +
                                      std::to_string(threadsAfter - threadsBefore) +
                                      " threads running");
    // Only the linkage routines exist at this point; the gauge's routines are guarded again after
    // installGauge.
    guardRoutines(host, guard);
    return true;
}

// One full load-to-unload round: start, install, drawings with every button clicked, kill and a
// click check, a second install with a few drawings, kill, stop and unload, then the ledger and
// thread checks. readsTraffic is set once any cycle sees a traffic call.
void soakCycle(Run& run, const std::string& path, int cycleNumber, bool& readsTraffic) {
    run.phase = "cycle " + std::to_string(cycleNumber);
    const int threadsBefore = threadCount();
    StackGuard guard;
    size_t seen = 0;
    {
        PanelHost host;
        auto world = std::make_unique<ScenarioWorld>(run.scenario);
        // The host takes over the world below; the raw pointer is read only before host.unload()
        // in this block.
        ScenarioWorld* traffic = world.get();
        host.setTrafficWorld(std::move(world));
        if (!loadModule(run, host, path, guard)) return;
        host.moduleStart();
        host.installGauge();
        // The gauge header, its elements and its mouse list exist only after installGauge, so they
        // are guarded here.
        guardRoutines(host, guard);

        // Every button is clicked within the drawings, in an order drawn for this cycle.
        std::vector<MouseArea*> buttons = buttonsOf(host);
        // Positions into `buttons` in a shuffled order. nextClick walks it, and the modulo below
        // wraps it round for the extra clicks.
        std::vector<size_t> order(buttons.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), run.random);
        size_t nextClick = 0;
        const int drawings = run.options.drawingsPerCycle;
        for (int d = 0; d < drawings; ++d) {
            host.cycle();
            // A drawing may put new routine pointers or elements in place, so the guard is run
            // again after each one.
            guardRoutines(host, guard);
            const size_t remaining = order.size() - std::min(order.size(), nextClick);
            const int left = drawings - d;
            // Spreads the remaining clicks over the remaining drawings, rounding up. Example: 7
            // buttons and 3 drawings give 3, then ceil(4/2) = 2, then 2 on the last drawing, which
            // takes all that remain.
            size_t clicks = left <= 1 ? remaining : (remaining + left - 1) / left;
            // Once every button has been clicked, each later drawing clicks 0 or 1 more at random,
            // going round the order again.
            if (remaining == 0 && !order.empty()) clicks = run.pick(2);  // more, at random
            for (size_t c = 0; c < clicks && !order.empty(); ++c, ++nextClick)
                clickArea(run, host, *buttons[order[nextClick % order.size()]]);
            takeHostErrors(run, host, seen);
        }
        // Copied while the areas still belong to an installed gauge, for checkMouseAfterKill.
        std::vector<MouseArea> buttonCopies;
        for (MouseArea* area : buttons) buttonCopies.push_back(*area);
        host.killGauge();
        checkMouseAfterKill(run, host, guard, buttonCopies);

        // A second install on the same load checks that the gauge sets up again after a kill; it
        // gets 1 to 5 drawings.
        host.installGauge();
        guardRoutines(host, guard);
        const int few = 1 + run.pick(5);
        for (int d = 0; d < few; ++d) host.cycle();
        host.killGauge();
        host.moduleStop();
        // The traffic counters are read before unload; any call to either object service marks the
        // module as a traffic reader, which turns on the churn.
        if (traffic->counters().getUserObjectCalls + traffic->counters().getNextObjectCalls > 0)
            readsTraffic = true;
        // Errors and stack faults are collected after unload, so those raised by the module's
        // teardown are included, and the ledger must come last.
        host.unload();
        takeHostErrors(run, host, seen);
        takeStackFaults(run, guard);
        checkLedger(run, host);
    }
    // Compared with the count taken before the load, so threads the module started and left behind
    // are counted.
    const int threadsAfter = threadCount();
    if (threadsAfter > threadsBefore)
        run.find(Category::Threads, std::to_string(threadsAfter - threadsBefore) +
                                        " threads left running after unload");
}

// --- Hostile host values ---------------------------------------------------------------------

struct HostileValue {
    const char* name;
    double value;
};

// Built once on first use and shared by every sweep; each entry is one setting tried on every
// variable.
const std::vector<HostileValue>& hostileValues() {
    static const std::vector<HostileValue> values = {
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"+Inf", std::numeric_limits<double>::infinity()},
        {"-Inf", -std::numeric_limits<double>::infinity()},
        {"-0.0", -0.0},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min()},
        {"+1e300", 1e300},
        {"-1e300", -1e300},
        {"+2^31", 2147483648.0},
        {"-2^31", -2147483648.0},
    };
    return values;
}

// True only if the whole range lies in one committed region whose protection allows reads and that
// is not a guard page; a range crossing into the next region is refused even if that region is
// readable too.
bool readable(const void* address, size_t bytes) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(address, &info, sizeof info) != sizeof info) return false;
    const DWORD readableProtection = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                     PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                     PAGE_EXECUTE_WRITECOPY;
    const uintptr_t end = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    // A guard page is refused because touching it would raise an exception.
    return info.State == MEM_COMMIT && (info.Protect & readableProtection) &&
           !(info.Protect & PAGE_GUARD) && reinterpret_cast<uintptr_t>(address) + bytes <= end;
}

// The ids of every variable the module bound, looked up or named as an element's source.
std::set<uint32_t> variablesOf(PanelHost& host) {
    // The first argument of these two services is taken as a host variable pointer. It is a raw
    // word from the module, so it is checked for readability before varId is read.
    std::set<uint32_t> ids = host.boundVariables();
    for (const ServiceCall& call : host.calls()) {
        if ((call.service != "LookupVariable" && call.service != "InitializeVariable") ||
            call.args.empty())
            continue;
        const auto* variable = reinterpret_cast<const HostVariable*>(call.args[0]);
        if (variable && readable(variable, sizeof *variable)) ids.insert(variable->varId);
    }
    const bool v800 = host.headerVersion() == HeaderVersion800;
    for (ElementHeader* element : elementsOf(host)) {
        // Icon sources are only collected for headers older than 800, whose icon layout has the
        // source field.
        if (element->kind == KindIcon && !v800)
            ids.insert(reinterpret_cast<IconElement*>(element)->source.varId);
        if (element->kind == KindSlider) {
            auto* slider = reinterpret_cast<SliderElement*>(element);
            // A slider source only counts when the slider has a routine for that axis.
            if (slider->onValueX) ids.insert(slider->sourceX.varId);
            if (slider->onValueY) ids.insert(slider->sourceY.varId);
        }
    }
    return ids;
}

std::string elementName(const ElementHeader* element) {
    // The pointer goes through uint32_t, which the language allows only where pointers are 32 bits
    // wide.
    return "element " + hex(reinterpret_cast<uint32_t>(element)) + " (image " +
           hex(element->imageId) + " at " + std::to_string(element->x) + "," +
           std::to_string(element->y) + ")";
}

std::string valueText(double value) {
    char text[40];
    // 17 significant digits are enough to print any double exactly; NaN and infinities come out as
    // text from snprintf.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// What the host cannot use of one drawing's results.
void checkResults(Run& run, PanelHost& host, const std::string& setting) {
    // Judges each icon, slider and string as the host would use it after one drawing; `setting`
    // names the variable and value being tried.
    for (ElementHeader* element : elementsOf(host)) {
        if (element->kind == KindIcon) {
            const double value = host.iconValue(element);
            const uint32_t pictures = reinterpret_cast<IconElement*>(element)->pictureCount;
            // Any negative value is accepted, even -Inf; otherwise the value must be a whole
            // number below pictureCount. With 3 pictures, 2.0 and -0.0 pass but 2.5, 3.0 and NaN
            // fail; +Inf fails because it is not below 3.
            const bool usable =
                !std::isnan(value) && (value < 0 || (value == std::trunc(value) &&
                                                     value < static_cast<double>(pictures)));
            if (!usable)
                run.find(Category::Hostile, setting + ": icon " + elementName(element) + " gave " +
                                                valueText(value) + " of " +
                                                std::to_string(pictures) + " pictures");
        } else if (element->kind == KindSlider) {
            const auto [x, y] = host.sliderValues(element);
            if (!std::isfinite(x) || !std::isfinite(y))
                run.find(Category::Hostile, setting + ": slider " + elementName(element) +
                                                " gave " + valueText(x) + ", " + valueText(y));
        } else if (element->kind == KindString) {
            const auto* string = reinterpret_cast<const StringElement*>(element);
            // A terminator must appear in the first charCount + 1 bytes; a null text pointer is
            // not looked at.
            if (string->text && !std::memchr(string->text, 0, string->charCount + 1))
                run.find(Category::Hostile, setting + ": string " + elementName(element) +
                                                " has no terminator within " +
                                                std::to_string(string->charCount) + " characters");
        }
    }
}

// On a single load, three ordinary drawings first settle which errors the module raises anyway.
// Then every variable it uses gets each hostile value for one drawing, and its results are judged
// after each.
void hostileSweep(Run& run, const std::string& path) {
    run.phase = "hostile values";
    StackGuard guard;
    size_t seen = 0;
    PanelHost host;
    host.setTrafficWorld(std::make_unique<ScenarioWorld>(run.scenario));
    if (!loadModule(run, host, path, guard)) return;
    host.installGauge();
    guardRoutines(host, guard);
    for (int d = 0; d < 3; ++d) host.cycle();
    // The error texts after the ordinary drawings; later missing terminators with these same texts
    // stay under buffers instead of hostile values.
    const std::set<std::string> baseline(host.errors().begin(), host.errors().end());
    // No baseline here, so the warm-up errors keep their ordinary categories.
    takeHostErrors(run, host, seen);
    const std::set<uint32_t> ids = variablesOf(host);
    int settings = 0;
    for (uint32_t id : ids) {
        for (const HostileValue& hostile : hostileValues()) {
            // The old value is put back after the drawing, so each setting is tried alone and the
            // next starts from ordinary values.
            const double kept = host.variable(id);
            host.setVariable(id, hostile.value);
            host.cycle();
            guardRoutines(host, guard);
            checkResults(run, host, "variable " + std::to_string(id) + " = " + hostile.name);
            takeHostErrors(run, host, seen, &baseline);
            host.setVariable(id, kept);
            // Ends as the number of variables times the 9 hostile values.
            ++settings;
        }
    }
    host.killGauge();
    // The ledger and the final error take are done after unload, as in the soak.
    host.unload();
    takeHostErrors(run, host, seen, &baseline);
    takeStackFaults(run, guard);
    checkLedger(run, host);
    run.say("  hostile values: " + std::to_string(ids.size()) + " variables, " +
            std::to_string(settings) + " settings");
}

// --- Traffic churn ---------------------------------------------------------------------------

constexpr int DrawingsPerChurnWorld = 250;  // the world keeps every layout until it goes
// Size of the generated aircraft pool, and the list length picked about 3 times in 100.
constexpr int MaxChurnObjects = 1000;

void churnList(Run& run, Scenario& scenario, const std::vector<Aircraft>& pool) {
    const int roll = run.pick(100);
    // Roll 0 to 4 gives an empty list, 5 to 7 MaxChurnObjects, 8 to 14 a single aircraft, and 15
    // to 99 from 2 to 61. Every count is then capped at the pool size.
    int count = roll < 5 ? 0 : roll < 8 ? MaxChurnObjects : roll < 15 ? 1 : 2 + run.pick(60);
    count = std::min<int>(count, static_cast<int>(pool.size()));
    std::vector<size_t> indexes(pool.size());
    for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
    // A few in front change every time; the rest keep their order, so aircraft come and go.
    for (int i = 0; i < std::min(count, 8); ++i)
        std::swap(indexes[i], indexes[i + run.pick(static_cast<int>(indexes.size()) - i)]);
    scenario.aircraft.clear();
    for (int i = 0; i < count; ++i) {
        Aircraft aircraft = pool[indexes[i]];
        // Each aircraft on its own: 1 in 10 gets texts without a terminator, 1 in 10 loses its leg
        // codes, and 1 in 20 gets a current leg of 1000.
        if (run.pick(10) == 0) aircraft.textsWithoutTerminator = true;
        if (run.pick(10) == 0) aircraft.flightPlan.legCodes.clear();
        if (run.pick(20) == 0) aircraft.flightPlan.currentLeg = 1000;
        scenario.aircraft.push_back(aircraft);
    }
    HostileSwitches& hostile = scenario.hostile;
    // Reset every drawing, so only this drawing's switches apply.
    hostile = HostileSwitches{};
    hostile.listCalls =
        run.pick(2) ? ListCallConvention::CallerPops : ListCallConvention::CalleePops;
    // Keeps the pick bounds at least 1; with 0 or 1 aircraft the index picks are always 0.
    const int count1 = std::max(count, 1);
    // Cases 0 to 4 each arm one switch and cases 5 to 7 arm none; cases 3 and 4 set theirs only 1
    // time in 4.
    switch (run.pick(8)) {
        case 0:
            hostile.firstObjectIdZero = true;
            break;
        case 1:
            hostile.repeatObjectAt = run.pick(count1);
            break;
        case 2:
            hostile.nullAfterObjects = run.pick(count1);
            break;
        case 3:
            hostile.userWithoutMethodTable = run.pick(4) == 0;
            break;
        case 4:
            hostile.nullGetNextObject = run.pick(4) == 0;
            break;
        default:
            break;
    }
}

// One load, with its own guard, for up to DrawingsPerChurnWorld drawings. Before each drawing the
// list and switches are churned and the world rebuilt; after it come a few random clicks, a record
// check and an error take.
void churnWorld(Run& run, const std::string& path, const std::vector<Aircraft>& pool,
                int drawings) {
    StackGuard guard;
    size_t seen = 0;
    PanelHost host;
    auto owned = std::make_unique<ScenarioWorld>(run.scenario);
    ScenarioWorld* world = owned.get();
    host.setTrafficWorld(std::move(owned));
    if (!loadModule(run, host, path, guard)) return;
    host.installGauge();
    guardRoutines(host, guard);
    std::vector<MouseArea*> buttons = buttonsOf(host);
    std::string error;
    for (int d = 0; d < drawings; ++d) {
        churnList(run, world->scenario(), pool);
        // About 1 drawing in 50 reinstalls the gauge twice, the first time under marker 24 or 26
        // with one drawing, then under the traffic layout marker.
        if (run.pick(50) == 0) {
            // A later set-up finds a layout marker it does not know, and the next one the right
            // one.
            host.killGauge();
            world->scenario().hostile.layoutMarker = 24 + 2 * static_cast<uint32_t>(run.pick(2));
            if (!world->rebuild(error)) run.find(Category::Churn, "scenario rejected: " + error);
            host.installGauge();
            host.cycle();
            host.killGauge();
            world->scenario().hostile.layoutMarker = hostlayout::TrafficLayoutMarker;
            if (!world->rebuild(error)) run.find(Category::Churn, "scenario rejected: " + error);
            host.installGauge();
            // The reinstalled gauge may have new routine pointers, so they are guarded again
            // before the drawing.
            guardRoutines(host, guard);
        }
        // The rebuild makes the world take in the list churnList just made. A rejection is counted
        // under churn, which validateModule also adds into otherHostErrors.
        if (!world->rebuild(error)) run.find(Category::Churn, "scenario rejected: " + error);
        host.cycle();
        guardRoutines(host, guard);
        // Clicks 0 to 2 random buttons; a gauge without buttons gets none.
        for (int c = run.pick(3); c > 0 && !buttons.empty(); --c)
            clickArea(run, host, *buttons[run.pick(static_cast<int>(buttons.size()))]);
        // Problems checkRecords finds in the traffic records count as buffer findings.
        for (const std::string& problem : world->checkRecords())
            run.find(Category::Buffers, problem);
        takeHostErrors(run, host, seen);
        ++run.report.churnDrawings;
    }
    host.killGauge();
    host.unload();
    takeHostErrors(run, host, seen);
    takeStackFaults(run, guard);
    checkLedger(run, host);
}

// Splits the churn drawings into worlds of at most DrawingsPerChurnWorld; 600 drawings run as
// worlds of 250, 250 and 100. The aircraft pool is generated once from the seed and shared by
// every world.
void trafficChurn(Run& run, const std::string& path) {
    run.phase = "traffic churn";
    const Scenario poolScenario = generatedScenario(run.options.seed, MaxChurnObjects);
    for (int done = 0; done < run.options.churnDrawings;) {
        const int drawings = std::min(DrawingsPerChurnWorld, run.options.churnDrawings - done);
        churnWorld(run, path, poolScenario.aircraft, drawings);
        done += drawings;
        // Findings in the next world carry the number of drawings done before it.
        run.phase = "traffic churn, drawing " + std::to_string(done);
        // Steps are 250 apart, so every multiple of 10000 is reached except a partial last step.
        if (done % 10000 == 0) run.say("  " + std::to_string(done) + " churn drawings");
    }
    run.phase = "traffic churn";
}

// --- The report ------------------------------------------------------------------------------

std::string fileName(const std::string& path) {
    // Either slash ends the directory part; a path with neither is returned whole.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Integer division rounds toward zero, so -1500 bytes shows as "-1 KiB".
std::string kib(int64_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

// A check passes only with a zero count and no kept lines. On failure every kept line of the
// category goes to the report's findings, and the detail adds the count and the first line to the
// figures.
void addCheck(Run& run, const char* check, Category category, const std::string& figures) {
    const Tally& tally = run.tallies[category];
    CheckLine line{check, tally.count == 0 && tally.first.empty(), figures};
    if (!line.passed) {
        line.detail = std::to_string(tally.count) + " found; " + figures;
        for (const std::string& finding : tally.first) run.report.findings.push_back(finding);
        line.detail += tally.first.empty() ? "" : "; first: " + tally.first.front();
    }
    run.report.checks.push_back(line);
}

}  // namespace

// A fixed own ship with `count` aircraft generated by `seed` within 40 nm of its position; the
// same seed and count give the same scenario.
Scenario generatedScenario(uint32_t seed, int count) {
    Scenario scenario;
    scenario.user.name = "Own ship";
    scenario.user.type = "B738";
    scenario.user.ident = "GOWNR";
    scenario.user.latitudeDeg = 51.4706;
    scenario.user.longitudeDeg = -0.4619;
    scenario.user.altitudeFt = 83;
    scenario.user.headingDeg = 270;
    scenario.user.comMhz = 118.5;
    scenario.user.onGround = true;
    scenario.motion = true;
    scenario.generate.count = count;
    scenario.generate.seed = seed;
    scenario.generate.centreLatitudeDeg = scenario.user.latitudeDeg;
    scenario.generate.centreLongitudeDeg = scenario.user.longitudeDeg;
    scenario.generate.radiusNm = 40;
    std::string error;
    completeScenario(scenario, error);
    return scenario;
}

// Committed private memory of this process, by a walk of its address space.
int64_t privateBytes() {
    int64_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    uintptr_t at = 0;
    while (VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info) == sizeof info) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            total += static_cast<int64_t>(info.RegionSize);
        const uintptr_t next = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
        // Stops if the next address would not move forward, as happens when it wraps past the top
        // of the address space.
        if (next <= at) break;
        at = next;
    }
    return total;
}

// Every check must have passed and crashes must be zero.
bool ValidationReport::clean() const {
    return std::all_of(checks.begin(), checks.end(), [](const CheckLine& c) { return c.passed; }) &&
           crashes == 0;
}

std::string ValidationReport::summaryLine() const {
    return module + ": " + std::to_string(cycles) + " cycles, " + std::to_string(leakedGdiObjects) +
           " leaked GDI objects, " + std::to_string(stackFaults) + " stack faults, " +
           std::to_string(bufferOverruns) + " buffer overruns, " +
           std::to_string(hostileValueFaults) + " hostile-value faults, " +
           std::to_string(crashes) + " crashes";
}

// Runs the soak cycles, then the hostile sweep if asked and the module loaded, then the churn if
// the soak saw traffic reads, and last fills in the figures and check lines from the tallies.
ValidationReport validateModule(const std::string& modulePath, const ValidatorOptions& options,
                                void (*progress)(const std::string& line)) {
    Run run(options, progress);
    run.report.module = fileName(modulePath);
    // A scenario file that fails to load is a finding under "set-up"; the soak still runs with
    // whatever run.scenario then holds.
    if (!options.scenarioFile.empty()) {
        std::string error;
        if (!loadScenarioFile(options.scenarioFile, run.scenario, error)) {
            run.phase = "set-up";
            run.find(Category::Other, error);
        }
    } else {
        run.scenario = generatedScenario(options.seed, 30);
    }

    bool readsTraffic = false;
    // Memory growth is measured from this cycle to the last; with 5 cycles both figures are taken
    // after cycle 5, so the growth is 0.
    const int earlyCycle = std::min(10, options.cycles);
    for (int c = 1; c <= options.cycles; ++c) {
        soakCycle(run, modulePath, c, readsTraffic);
        // The failed load is already recorded, and report.cycles keeps the last cycle that loaded.
        if (run.loadFailed) break;  // a file that does not load is reported once
        run.report.cycles = c;
        if (c == earlyCycle) run.report.privateBytesEarly = privateBytes();
        if (c == options.cycles) run.report.privateBytesLast = privateBytes();
        // Progress goes out every 100 cycles and after the last, and only for runs of at least 100
        // cycles.
        if (progress && (c % 100 == 0 || c == options.cycles) && options.cycles >= 100)
            run.say("  " + std::to_string(c) + " cycles");
    }
    const int64_t growth = run.report.privateBytesLast - run.report.privateBytesEarly;
    run.report.memoryGrew = growth > MemoryGrowthLimitBytes;
    if (options.hostileValues && !run.loadFailed) hostileSweep(run, modulePath);
    // readsTraffic stays false if no cycle loaded, so such a module gets no churn either.
    if (readsTraffic && options.churnDrawings > 0) trafficChurn(run, modulePath);

    ValidationReport& r = run.report;
    r.gdiMisuses = run.tallies[Category::Gdi].count;
    r.stackFaults = run.tallies[Category::Stack].count;
    r.bufferOverruns = run.tallies[Category::Buffers].count;
    r.hostileValueFaults = run.tallies[Category::Hostile].count;
    r.threadsStarted = run.tallies[Category::Threads].count;
    // Churn findings have their own check line but are also added into the other host errors
    // figure.
    r.otherHostErrors = run.tallies[Category::Other].count + run.tallies[Category::Churn].count;

    addCheck(run, "library entry", Category::Entry, "loads, reports success, starts no thread");
    addCheck(run, "gdi", Category::Gdi,
             std::to_string(r.leakedGdiObjects) + " objects alive after unload, " +
                 std::to_string(r.gdiMisuses) + " misused");
    {
        // Built from the two memory figures rather than a tally; a failure adds its own finding
        // line.
        CheckLine memory{"memory", !r.memoryGrew,
                         "private " + kib(r.privateBytesEarly) + " after cycle " +
                             std::to_string(earlyCycle) + ", " + kib(r.privateBytesLast) +
                             " after cycle " + std::to_string(options.cycles) + " (" +
                             (growth >= 0 ? "+" : "") + kib(growth) + ")"};
        if (!memory.passed) r.findings.push_back("memory grew by " + kib(growth));
        r.checks.push_back(memory);
    }
    addCheck(run, "stack", Category::Stack, std::to_string(r.stackFaults) + " unbalanced calls");
    addCheck(run, "buffers", Category::Buffers,
             std::to_string(r.bufferOverruns) + " writes outside text buffers and traffic records");
    addCheck(run, "mouse", Category::Mouse, "no mouse routine reached after its areas went");
    addCheck(run, "threads", Category::Threads, "no thread started");
    addCheck(run, "hostile values", Category::Hostile,
             options.hostileValues ? std::to_string(r.hostileValueFaults) + " unusable results"
                                   : "not run");
    addCheck(run, "traffic churn", Category::Churn,
             readsTraffic ? std::to_string(r.churnDrawings) + " drawings"
                          : "not run: the module reads no traffic");
    addCheck(run, "other host errors", Category::Other, "none");
    return r;
}

}  // namespace panelhost
