// The panel host: a stand-in for the simulator's panel system that loads one gauge of a gauge
// module, drives it from load to unload, draws it and records everything the module does, so
// that module tests can assert on it. A Panel (panel.h) holds several of them in one process;
// the preview tool panelhost.exe is a panel of one.
//
// The service table and the intercepted imports are plain Windows routines without a context
// word, so they reach the host whose gauge made the call through a process-wide pointer: every
// driving routine of a host makes it the current one while the module runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "call_log.h"
#include "gauge_records.h"
#include "host_error.h"
#include "intercept_records.h"
#include "traffic_world.h"

namespace panelhost {

// What every gauge of a panel reads: the host variables and the traffic world. A host alone
// owns one; the hosts of a panel share the panel's.
struct SimulatorState {
    std::map<uint32_t, double> variables;  // unknown ids read 0.0
    std::unique_ptr<TrafficWorld> world;
    PanelServicesBlock* worldBlock = nullptr;  // the block the world is attached to
    // In a panel the world moves once per drawing cycle of the panel, not once per gauge.
    bool panelMovesWorld = false;
    // Every call of every gauge sharing this state, in order (kept when shared).
    bool keepCalls = false;
    CallLog log;
};

// The state every part of a host's interface reaches: defined in host_state.h, shared by the
// host's parts (services, element passes, pictures, the records).
class HostCore {
public:
    struct Impl;

protected:
    HostCore();
    ~HostCore();
    HostCore(const HostCore&) = delete;
    HostCore& operator=(const HostCore&) = delete;

    std::unique_ptr<Impl> impl_;
};

// What the gauge's module did, as the host recorded it.
class HostRecords : public virtual HostCore {
public:
    // Every call in order, typed, each naming this gauge; the accessors below are views of it.
    const CallLog& callLog() const;
    const std::vector<ServiceCall>& calls() const;
    std::vector<std::string> callNames()
        const;          // service names in order; host-made calls as "host:Name"
    void clearCalls();  // forgets the call log (the GDI ledger stays)
    const std::vector<MessageBoxCall>& messageBoxes() const;
    const std::vector<FindWindowCall>& findWindowCalls() const;
    const std::vector<TextOutCall>& textOuts() const;  // the module's TextOutA calls, in order
    HWND fakeMainWindow() const;                       // what FindWindowA returned
    const std::vector<GdiObjectRecord>& gdiObjects() const;  // the ledger, in order of creation
    int liveGdiObjects() const;  // objects the module made and has not deleted
    int gdiCallCount() const;    // every GDI32 call made by the module
    int gdiCallCount(const std::string& routine) const;  // calls of one GDI32 routine
    const std::vector<std::string>& errors()
        const;  // host errors: overruns, missing pictures, bad calls (their texts)
    const std::vector<HostError>& hostErrors() const;  // the same errors with their kinds
    const std::vector<std::string>& notes()
        const;  // harmless oddities: missing icon pictures, stock deletes
    const std::vector<FileOpenRecord>& fileOpens() const;  // every open the module tried, in order
    // Threads the module tried to start through its own imports (CreateThread, _beginthread,
    // _beginthreadex): each is refused and recorded as a host error, since a gauge runs on the
    // panel thread only. The routine names, in order.
    std::vector<std::string> threadStarts() const;
    const std::vector<KeyEvent>& keyEvents() const;    // SendKeyEvent calls, in order
    const std::vector<EventCall>& eventCalls() const;  // event routine calls, in order
};

// Calls of the module made to fail on purpose, the way a full disk or an exhausted GDI heap
// would, so that tests reach the module's error paths.
class HostFaults : public virtual HostCore {
public:
    // Makes the module's `nth` call (counted from 1, from now) of an intercepted routine fail
    // without reaching the real one: GDI32 routines answer 0 (NULL, FALSE; CLR_INVALID or
    // GDI_ERROR where that is their failure), FindWindowA NULL, MessageBoxA 0, fopen and _wfopen
    // NULL with errno ENOENT (reading) or EACCES, CreateFileA/W INVALID_HANDLE_VALUE with the
    // last error ERROR_FILE_NOT_FOUND (opening an existing file) or ERROR_ACCESS_DENIED.
    // A fault replaces an earlier one of the same routine; a Once fault is spent when it fires.
    // May be set before or after load. Returns false, and sets nothing, when nth < 1 or the
    // host cannot fail the routine (canFail).
    bool failCall(const std::string& routine, int nth, FailMode mode = FailMode::Once);
    void clearFaults();
    static bool canFail(const std::string& routine);
    const std::vector<InjectedFailure>& injectedFailures() const;  // in order
};

// The gauge's last drawing and what the host holds of its installed elements.
class HostDrawing : public virtual HostCore {
public:
    int width() const;  // root picture size: the drawn gauge
    int height() const;
    uint32_t pixel(int x, int y) const;  // 0x00RRGGBB of the last drawing; 0 outside
    // The last drawing, width() x height() pixels row by row; empty before the first.
    const std::vector<uint32_t>& drawing() const;
    int plotCount() const;  // PlotElements passes drawn so far
    bool writePng(const std::string& path) const;

    // Host-side views of installed elements, for tests.
    double iconValue(const ElementHeader* icon) const;    // last onValue result (NaN before any)
    double textValue(const ElementHeader* string) const;  // last onText result (NaN before any)
    std::pair<double, double> sliderValues(const ElementHeader* slider) const;  // last axis values
    HDC surfaceDc(const ElementHeader* element) const;  // the DC handed to a surface element, or 0
};

class PanelHost : public HostRecords, public HostFaults, public HostDrawing {
public:
    PanelHost();
    explicit PanelHost(std::shared_ptr<SimulatorState> shared);  // one gauge of a panel
    // Copies its calls into the shared log, or stops, as the shared state's keepCalls says.
    void followPanelLog();
    ~PanelHost();  // kills and unloads whatever is still loaded
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    // --- Module lifetime -----------------------------------------------------------------
    // Loads the module (a Unix path starting with '/' is taken from drive Z:), finds Linkage
    // and ImportTable, patches its import table and writes the services into every 0x0F
    // entry. The gauge is the one named `gaugeName` in Linkage's gauge list, or the first when
    // the name is empty. On failure returns false and an error naming the file and what is
    // missing; a module that another host of this process has loaded is refused.
    bool load(const std::string& path, std::string& error, const std::string& gaugeName = "");
    void unload();        // moduleStop if started, then FreeLibrary; safe to repeat
    bool loaded() const;  // a module is loaded
    void moduleStart();   // Linkage.moduleStart
    void moduleStop();    // Linkage.moduleStop

    // --- The gauge's routines, one by one (the gauge is Linkage.gaugeList[0]) -------------
    void query();       // onQuery
    void install();     // onInstall with the module's resource handle
    void initialize();  // onInitialize
    void update();      // onUpdate (text routines get (element, 0) in 610, the element in 800)
    void generate(uint32_t phase = 0);  // onGenerate
    void draw();                        // onDraw
    void kill();                        // onKill
    uint32_t event(uint32_t code);      // version 800: eventRoutine(header, code, 0); 0 otherwise

    // --- The host's order ----------------------------------------------------------------
    // query, install, initialize; version 800 also: parameterText filled first, mouseList
    // installed with the root picture's size and registered, then event 5 twice (the module
    // ignores the first after load).
    void installGauge();
    // One drawing cycle: version 800 marks surface pictures (bit 31) and sends event 10;
    // then update, generate(phase), draw.
    void cycle(uint32_t phase = 0);
    // Version 800: event 13 and the mouse list unregistered; then kill. Does nothing while the
    // gauge is not installed.
    void killGauge();

    // --- Mouse -----------------------------------------------------------------------------
    // A mouse event at gauge pixel (x, y): calls onMouse of the first registered button, in
    // list order, whose rectangle holds the point and whose eventMask has every bit of
    // `flags`. The point handed over is relative to that button's top left corner. Returns
    // whether a routine was called.
    bool click(int x, int y, uint32_t flags = MouseLeftClick);
    std::pair<int, int> gaugeAreaExtent() const;  // width, height InstallMouseAreas received
    bool mouseAreasRegistered() const;            // a mouse list is registered now
    MouseArea* mouseList() const;                 // the list InstallMouseAreas received, or null

    // --- Host variables and key events ----------------------------------------------------
    void setVariable(uint32_t id, double value);  // unknown ids read 0.0
    double variable(uint32_t id) const;
    const std::set<uint32_t>& boundVariables() const;  // ids passed to InitializeVariable

    // --- The module's records -------------------------------------------------------------
    LinkageRecord* linkage();
    ImportTableRecord* importTable();
    GaugeHeader* gauge();            // the gauge this host drives
    std::string gaugeLabel() const;  // "module!gauge name", as a panel line names it
    static std::vector<std::string> gaugeNames(const LinkageRecord& linkage);
    uint32_t headerVersion() const;  // 610 or 800 (0 when nothing is loaded)
    HMODULE module() const;
    PanelServices* services();            // the table written into ImportTable
    PanelServicesBlock* servicesBlock();  // the table with the words before it

    // --- Settings -------------------------------------------------------------------------
    // Run version-800 surface pictures with surfaceDc left 0 (set before installGauge).
    void setSurfaceEnabled(bool enabled);
    void setParameterText(const std::string& text);  // version-800 parameterText ("" by default)
    // A traffic world whose words the host writes before its service table; without one they
    // stay 0. Set before load.
    void setTrafficWorld(std::unique_ptr<TrafficWorld> world);
    TrafficWorld* trafficWorld();  // the world set, or null

    // The host that has a module loaded, or null; the service routines reach it this way.
    static PanelHost* active();
};

}  // namespace panelhost
