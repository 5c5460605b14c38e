// Module lifetime, the host's order of gauge routines, and the accessors of PanelHost.
#include "panel_host.h"

#include <algorithm>

#include "host_paths.h"
#include "host_state.h"
#include "private_fonts.h"
#include "system_message.h"
#include "wide_text.h"

namespace panelhost {
namespace {

// Hosts with a module loaded, in order of loading, and the one whose gauge runs now.
struct LoadedHost {
    // The host whose PanelHost::active returns while its routine runs or, failing that, as the
    // last one loaded.
    PanelHost* host;
    // The host's state, which activeImpl hands to the service routines and interception hooks.
    PanelHost::Impl* state;
};
// Appended by a successful load and removed by unload, matched by state pointer. back() is the
// most recently loaded host, the fallback when no routine is running.
std::vector<LoadedHost> loadedHosts;
// Both pointers are null outside every driving routine; only Running changes it.
LoadedHost runningHost{nullptr, nullptr};

// Makes a host the current one while one of its routines runs; scopes nest, so that a host
// routine calling another restores what was current before.
class Running {
public:
    // Saves whatever was current, possibly the null pair, so the destructor restores it. Example:
    // cycle on host A calls event, which makes A current again; leaving event restores A, and
    // leaving cycle restores the null pair.
    Running(PanelHost* host, PanelHost::Impl* state) : previous_(runningHost) {
        runningHost = LoadedHost{host, state};
    }
    ~Running() { runningHost = previous_; }
    // A copy would restore previous_ a second time on destruction, out of nesting order.
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    LoadedHost previous_;
};

// Casts only when the version word says 800. It gives null for a 610 gauge or no gauge, so callers
// test the result to choose the version-800 steps.
GaugeHeader800* header800(GaugeHeader* gauge) {
    return gauge && gauge->headerVersion == HeaderVersion800
               ? reinterpret_cast<GaugeHeader800*>(gauge)
               : nullptr;
}

// Converts to wide text for the W routine. Any answer other than INVALID_FILE_ATTRIBUTES passes,
// so a directory gets past here and is refused later by LoadLibraryW.
bool fileExists(const std::string& windowsPath) {
    return GetFileAttributesW(wideOf(windowsPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A module's gauge list is read up to its null end entry; a longer one has lost its end.
constexpr int MaxGauges = 64;

// "Z:\\a\\vistrak.gau" -> "vistrak", as a panel line names the module.
std::string moduleStem(const std::string& path) {
    // Either separator counts, so Unix and Windows paths give the same stem.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched only in the file name after the slash, so a dot in a directory name is ignored:
    // "Z:\\a.b\\gauge" gives "gauge".
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "lib.x.gau" gives "lib.x"; a name without a dot comes back
    // whole.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Import entries are read up to the all-zero end entry; a table longer than this is damaged.
constexpr int MaxImportEntries = 64;

// The x87 control word of the simulator's panel thread: 53-bit precision, round to nearest,
// every exception masked. A MinGW program starts with 64-bit precision, which moves results
// that fall within a rounding step of a boundary; the host sets the simulator's word before
// it loads a module and again at each of its driving routines, in case anything between them
// (a test, a library) changed it.
constexpr uint16_t HostFpuControlWord = 0x027F;

// fldcw takes a memory operand, hence the local copy of the constant. It changes only the x87 unit
// of the calling thread.
void useHostFloatingPoint() {
    const uint16_t word = HostFpuControlWord;
    __asm__ volatile("fldcw %0" : : "m"(word));
}

}  // namespace

// The running host comes first, so a service call made inside a routine reaches the gauge that
// made it. Between routines calls go to the most recently loaded host; with nothing loaded the
// result is null.
PanelHost::Impl* activeImpl() {
    if (runningHost.state) return runningHost.state;
    return loadedHosts.empty() ? nullptr : loadedHosts.back().state;
}

namespace {

// The hooks of interception reach the records of the gauge whose module runs now.
Interception* currentInterception() {
    // Null when no host is loaded, so the hooks must cope with having no records.
    PanelHost::Impl* s = activeImpl();
    return s ? &s->intercepted : nullptr;
}

}  // namespace

// Same choice as activeImpl, giving the PanelHost rather than its state.
PanelHost* PanelHost::active() {
    if (runningHost.host) return runningHost.host;
    return loadedHosts.empty() ? nullptr : loadedHosts.back().host;
}

// A host made alone gets its own SimulatorState, so its variables and world are shared with no
// other host.
PanelHost::PanelHost() : PanelHost(std::make_shared<SimulatorState>()) {}

HostCore::HostCore() = default;
HostCore::~HostCore() = default;

PanelHost::PanelHost(std::shared_ptr<SimulatorState> shared) {
    impl_ = std::make_unique<Impl>();
    // The lookup is process-wide; every constructor sets the same function, so the order in which
    // hosts are built does not matter.
    Interception::setCurrentLookup(&currentInterception);
    impl_->sim = std::move(shared);
    // Needs sim, so it runs only after the shared state is moved in.
    followPanelLog();
}

void PanelHost::followPanelLog() {
    // Mirrors into the shared log only while keepCalls is set; null stops mirroring. It must be
    // called again after keepCalls changes.
    impl_->callLog.mirrorTo(impl_->sim->keepCalls ? &impl_->sim->log : nullptr);
}

std::vector<std::string> PanelHost::gaugeNames(const LinkageRecord& linkage) {
    std::vector<std::string> names;
    // Stops at the first null entry or after MaxGauges, so names[i] always matches gaugeList[i];
    // load relies on that to pick the gauge by index.
    for (int i = 0; i < MaxGauges && linkage.gaugeList[i]; ++i) {
        const char* name = linkage.gaugeList[i]->gaugeName;
        // A gauge without a name still takes a slot, as "", keeping the indices aligned.
        names.push_back(name ? name : "");
    }
    return names;
}

std::string PanelHost::gaugeLabel() const { return impl_->label; }

PanelHost::~PanelHost() {
    // The gauge is killed while its module is still loaded, so its kill routines can run before
    // FreeLibrary.
    if (impl_->installed) killGauge();
    unload();
}

bool PanelHost::load(const std::string& path, std::string& error, const std::string& gaugeName) {
    Impl& s = *impl_;
    // One module per host; the caller must unload before loading another.
    if (s.module) {
        error = path + ": this host already has " + s.path + " loaded";
        return false;
    }
    const std::string file = windowsPath(path);
    if (!fileExists(file)) {
        error = path + ": no such file";
        return false;
    }
    // The faces the gauges name, where they are not installed (a fresh Wine set-up).
    loadPrivateFonts();
    // Set before LoadLibraryW because the module's own start-up code runs during the load.
    useHostFloatingPoint();
    // No error dialogs from the loader: a bad file must come back as an error.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(wideOf(file).c_str());
    // Read at once, before SetErrorMode, so the load's error code is the one reported.
    const DWORD loadError = GetLastError();
    SetErrorMode(previousMode);
    if (!module) {
        error = path + ": cannot be loaded as a Windows library: " + systemMessage(loadError) +
                "; not a gauge module";
        return false;
    }
    // The modules keep one state per loaded module, and its import table can be patched once.
    for (const LoadedHost& other : loadedHosts)
        if (other.state->module == module) {
            FreeLibrary(module);
            error = path + ": already loaded in this process, for " + other.state->label;
            return false;
        }

    // Both are exported data, not routines; GetProcAddress gives their addresses.
    auto* linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(module, "Linkage"));
    auto* importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module, "ImportTable"));
    std::string missing;
    if (!linkage) missing = "Linkage";
    // With both missing the text reads "Linkage and ImportTable".
    if (!importTable) missing += std::string(missing.empty() ? "" : " and ") + "ImportTable";
    if (!missing.empty()) {
        FreeLibrary(module);
        error = path + ": not a gauge module, it does not export " + missing;
        return false;
    }
    GaugeHeader* gauge = nullptr;
    std::string defect;
    // The gauge list is read only when the descriptor tag matches.
    if (linkage->descriptorTag != DescriptorTag) {
        defect = "Linkage has descriptor tag " + hex(linkage->descriptorTag) + ", not 0x13";
    } else {
        const std::vector<std::string> names = gaugeNames(*linkage);
        // The first match wins: an empty gaugeName takes index 0, and among duplicate names the
        // earliest is taken.
        for (size_t i = 0; i < names.size() && !gauge; ++i)
            if (gaugeName.empty() || names[i] == gaugeName) gauge = linkage->gaugeList[i];
        if (names.empty()) {
            defect = "Linkage lists no gauge";
        } else if (!gauge) {
            defect = "no gauge named \"" + gaugeName + "\"; the module has";
            for (const std::string& name : names) defect += " \"" + name + "\"";
        } else if (gauge->headerVersion != HeaderVersion610 &&
                   gauge->headerVersion != HeaderVersion800) {
            defect = "gauge header version " + std::to_string(gauge->headerVersion) +
                     " is neither 610 nor 800";
        } else if (!gauge->rootList || !gauge->rootList[0]) {
            defect = "the gauge has no root element";
        }
    }
    if (defect.empty()) {
        bool asksForServices = false;
        // The table is a list of (import id, pointer) pairs up to the all-zero end entry.
        const uint32_t* words = reinterpret_cast<const uint32_t*>(importTable);
        for (int i = 0; i < MaxImportEntries; ++i, words += 2) {
            if (words[0] == 0 && words[1] == 0) break;
            if (words[0] == ImportPanelServices) asksForServices = true;
        }
        // Without such an entry the module would never receive the service table.
        if (!asksForServices) defect = "ImportTable has no panel service entry (0x0F)";
    }
    if (!defect.empty()) {
        // Every refusal frees the module before s is touched, so a failed load leaves the host as
        // it was.
        FreeLibrary(module);
        error = path + ": " + defect;
        return false;
    }

    // From here on the module is ours: every routine and hook reaches this host.
    s.path = path;
    s.module = module;
    s.linkage = linkage;
    s.importTable = importTable;
    s.gauge = gauge;
    s.started = false;
    s.installed = false;
    // For example "/x/vistrak.gau" with gauge "ADI" gives "vistrak!ADI".
    s.label = moduleStem(path) + "!" + (gauge->gaugeName ? gauge->gaugeName : "");
    s.callLog.setGauge(s.label);
    // Registered before the module is hooked, so anything reaching activeImpl from here on finds
    // this host.
    loadedHosts.push_back(LoadedHost{this, &s});
    Running running(this, &s);

    // Hooks the module's imports; its calls are recorded against the host that currentInterception
    // finds.
    s.intercepted.attach(module);
    // The block is owned by the host and kept at one address, because its table's address is
    // written into the module's import table.
    s.block = std::make_unique<PanelServicesBlock>();
    *s.block = PanelServicesBlock{};
    fillServiceTable(s.block->table);
    if (TrafficWorld* world = s.world()) {
        // One world for the whole panel: the first module's block holds it, the others get
        // the same words leading to it.
        if (!s.sim->worldBlock) {
            world->attach(*s.block);
            s.sim->worldBlock = s.block.get();
        } else {
            // Later modules get copies of the first block's three words, so every gauge reads the
            // same world.
            s.block->wordMinus48 = s.sim->worldBlock->wordMinus48;
            s.block->wordMinus44 = s.sim->worldBlock->wordMinus44;
            s.block->wordMinus28 = s.sim->worldBlock->wordMinus28;
        }
    }
    // Second pass: every panel-service entry gets the table's address, stored as a 32-bit word,
    // which needs 32-bit pointers.
    uint32_t* words = reinterpret_cast<uint32_t*>(importTable);
    for (int i = 0; i < MaxImportEntries; ++i, words += 2) {
        if (words[0] == 0 && words[1] == 0) break;
        if (words[0] == ImportPanelServices) words[1] = reinterpret_cast<uint32_t>(&s.block->table);
    }
    return true;
}

// Order: stop the module, release elements and canvas, detach the world, free the module, unhook,
// clear the pointers, drop the block, leave the list.
void PanelHost::unload() {
    Impl& s = *impl_;
    // Does nothing when no module is loaded, so repeating it, or destroying a host whose load
    // failed, is harmless.
    if (!s.module) return;
    // Makes this host current so that moduleStop and the releases reach it.
    Running running(this, &s);
    if (s.started) moduleStop();
    s.releaseAllElements();
    s.canvas.release();
    // Only the host whose block holds the world detaches it, and frees the slot for the next load.
    if (s.world() && s.block && s.sim->worldBlock == s.block.get()) {
        s.world()->detach(*s.block);
        s.sim->worldBlock = nullptr;
    }
    FreeLibrary(s.module);
    s.intercepted.detach();
    s.module = nullptr;
    s.linkage = nullptr;
    s.importTable = nullptr;
    s.gauge = nullptr;
    s.installed = false;
    s.mouseList = nullptr;
    s.mouseRegistered = false;
    // Dropped only after FreeLibrary, so the module never holds a pointer into a freed block.
    s.block.reset();
    // Removed by state pointer, wherever it sits in the list.
    loadedHosts.erase(std::remove_if(loadedHosts.begin(), loadedHosts.end(),
                                     [&](const LoadedHost& h) { return h.state == &s; }),
                      loadedHosts.end());
}

bool PanelHost::loaded() const { return impl_->module != nullptr; }

void PanelHost::moduleStart() {
    // Does nothing before a load.
    if (!impl_->linkage) return;
    Running running(this, impl_.get());
    // Set before the routine runs; unload and installGauge read it to decide whether to stop or
    // start the module.
    impl_->started = true;
    if (impl_->linkage->moduleStart) impl_->linkage->moduleStart();
}

void PanelHost::moduleStop() {
    if (!impl_->linkage) return;
    Running running(this, impl_.get());
    impl_->started = false;
    if (impl_->linkage->moduleStop) impl_->linkage->moduleStop();
}

void PanelHost::query() {
    // Each routine makes this host current before its checks; a gauge routine left null is
    // skipped.
    Running running(this, impl_.get());
    if (impl_->gauge && impl_->gauge->onQuery) impl_->gauge->onQuery();
}
void PanelHost::install() {
    Running running(this, impl_.get());
    if (!impl_->gauge) return;
    // Marked installed even when onInstall is null, so killGauge still takes the gauge off.
    impl_->installed = true;
    if (impl_->gauge->onInstall)
        impl_->gauge->onInstall(reinterpret_cast<HINSTANCE>(impl_->module));
}
void PanelHost::initialize() {
    Running running(this, impl_.get());
    if (impl_->gauge && impl_->gauge->onInitialize) impl_->gauge->onInitialize();
}
void PanelHost::update() {
    Running running(this, impl_.get());
    if (impl_->gauge && impl_->gauge->onUpdate) impl_->gauge->onUpdate();
}
void PanelHost::generate(uint32_t phase) {
    Running running(this, impl_.get());
    if (impl_->gauge && impl_->gauge->onGenerate) impl_->gauge->onGenerate(phase);
}
void PanelHost::draw() {
    Running running(this, impl_.get());
    if (impl_->gauge && impl_->gauge->onDraw) impl_->gauge->onDraw();
}
void PanelHost::kill() {
    Running running(this, impl_.get());
    if (!impl_->gauge) return;
    // installed is cleared only here, so a second killGauge returns at its check.
    if (impl_->gauge->onKill) impl_->gauge->onKill();
    impl_->installed = false;
}

uint32_t PanelHost::event(uint32_t code) {
    Running running(this, impl_.get());
    GaugeHeader800* header = header800(impl_->gauge);
    // A 610 gauge or one without an event routine gets 0, and nothing is logged.
    if (!header || !header->eventRoutine) return 0;
    useHostFloatingPoint();
    TrafficWorld* world = impl_->world();
    // The world moves here once per gauge only when the panel does not move it once per cycle.
    if (world && code == 10 && !impl_->sim->panelMovesWorld) world->beforeDrawing();
    // startEvent gives the entry's index and finishEvent fills in its result, so calls logged
    // during the routine keep their order between them.
    const size_t logged = impl_->callLog.startEvent(code);
    const uint32_t result = header->eventRoutine(impl_->gauge, code, 0);
    impl_->callLog.finishEvent(logged, result);
    if (world) {
        std::vector<HostError> found;
        // Problems the world finds after the event are recorded as errors of this gauge.
        world->afterEvent(found);
        for (const HostError& problem : found) impl_->error(problem.text, problem.kind);
    }
    return result;
}

void PanelHost::installGauge() {
    Running running(this, impl_.get());
    Impl& s = *impl_;
    if (!s.gauge) return;
    useHostFloatingPoint();
    // The module is started once per load, on the first install.
    if (!s.started) moduleStart();
    GaugeHeader800* header = header800(s.gauge);
    // Points at the host's own string, set before query so the module sees it from its first
    // routine.
    if (header) header->parameterText = s.parameterText.c_str();
    query();
    install();
    initialize();
    if (header) {
        if (header->mouseList) {
            // The extent of the whole-gauge area is the root picture's size, as a version-610
            // gauge would pass it.
            auto* root = reinterpret_cast<StaticImageElement*>(s.root());
            int32_t noPicture[2] = {0, 0};
            // The picture's width field and the one after it are passed as a (width, height) pair;
            // with no picture the extent is 0 by 0.
            int32_t* extent = root->picture ? &root->picture->pixelWidth : noPicture;
            s.installMouseAreas(header->mouseList, s.gauge, extent, true);
            s.registerMouseAreas(header->mouseList, s.gauge, true);
        }
        event(5);
        event(5);
    }
}

void PanelHost::cycle(uint32_t phase) {
    Running running(this, impl_.get());
    Impl& s = *impl_;
    if (!s.gauge) return;
    useHostFloatingPoint();
    if (header800(s.gauge)) {
        // Surface pictures are marked as due for painting; the module clears the mark once it
        // has painted them.
        for (auto& [element, state] : s.elements)
            if (state.surfaceDc)
                const_cast<ElementHeader*>(element)->imageFlags |= ImageHostPainted;
        event(10);
    }
    // Both header versions run these three, a version-800 gauge after its event 10.
    update();
    generate(phase);
    draw();
}

void PanelHost::killGauge() {
    Running running(this, impl_.get());
    Impl& s = *impl_;
    if (!s.gauge || !s.installed) return;  // nothing on the panel to take off
    GaugeHeader800* header = header800(s.gauge);
    if (header) {
        // Sent before the mouse list is unregistered, so the module handles it with its areas
        // still in place.
        event(13);
        if (header->mouseList && s.mouseRegistered)
            s.unregisterMouseAreas(header->mouseList, s.gauge, true);
    }
    kill();
}

bool PanelHost::click(int x, int y, uint32_t flags) {
    Running running(this, impl_.get());
    Impl& s = *impl_;
    // Flags 0 would pass every eventMask test below, so it is refused here.
    if (!s.mouseRegistered || !s.mouseList || flags == 0) return false;
    useHostFloatingPoint();
    // A point outside the gauge area is refused even when a button reaches past it.
    if (x < 0 || y < 0 || x >= s.extentWidth || y >= s.extentHeight) return false;
    // Bounds the scan at 1024 entries when a list has no AreaEnd.
    for (int i = 0; i < 1024; ++i) {
        MouseArea& area = s.mouseList[i];
        if (area.areaType == AreaEnd) break;
        if (area.areaType != AreaButton || !area.onMouse) continue;
        // Half-open rectangles: left 10 with width 20 holds x from 10 to 29.
        if (x < area.left || y < area.top || x >= area.left + area.width ||
            y >= area.top + area.height)
            continue;
        // Every bit of flags must be in the mask: mask 0x3 accepts flags 0x1, but not 0x5.
        if ((area.eventMask & flags) != flags) continue;
        // A click at (15, 8) on an area at (10, 5) hands the routine (5, 3).
        MousePoint point{x - area.left, y - area.top};
        area.onMouse(&point, flags);
        return true;
    }
    return false;
}

std::pair<int, int> PanelHost::gaugeAreaExtent() const {
    return {impl_->extentWidth, impl_->extentHeight};
}
bool PanelHost::mouseAreasRegistered() const { return impl_->mouseRegistered; }
MouseArea* PanelHost::mouseList() const { return impl_->mouseList; }

// Writes the shared state, so every host of a panel reads the new value.
void PanelHost::setVariable(uint32_t id, double value) { impl_->sim->variables[id] = value; }
double PanelHost::variable(uint32_t id) const { return impl_->variable(id); }
const std::set<uint32_t>& PanelHost::boundVariables() const { return impl_->boundVariables; }
const std::vector<KeyEvent>& HostRecords::keyEvents() const {
    return impl_->callLog.all<KeyEvent>();
}
const std::vector<EventCall>& HostRecords::eventCalls() const {
    return impl_->callLog.all<EventCall>();
}

const CallLog& HostRecords::callLog() const { return impl_->callLog; }
const std::vector<ServiceCall>& HostRecords::calls() const {
    return impl_->callLog.all<ServiceCall>();
}
std::vector<std::string> HostRecords::callNames() const {
    std::vector<std::string> names;
    for (const ServiceCall& call : calls())
        names.push_back((call.byHost ? "host:" : "") + call.service);
    return names;
}
void HostRecords::clearCalls() { impl_->callLog.clear(); }
const std::vector<MessageBoxCall>& HostRecords::messageBoxes() const {
    return impl_->callLog.all<MessageBoxCall>();
}
const std::vector<FindWindowCall>& HostRecords::findWindowCalls() const {
    return impl_->callLog.all<FindWindowCall>();
}
const std::vector<TextOutCall>& HostRecords::textOuts() const {
    return impl_->callLog.all<TextOutCall>();
}
HWND HostRecords::fakeMainWindow() const { return reinterpret_cast<HWND>(FakeMainWindowHandle); }
const std::vector<GdiObjectRecord>& HostRecords::gdiObjects() const {
    return impl_->intercepted.gdiObjects;
}
int HostRecords::liveGdiObjects() const {
    int live = 0;
    for (const GdiObjectRecord& object : impl_->intercepted.gdiObjects)
        if (!object.createdBy.empty() && object.deletes == 0) ++live;
    return live;
}
int HostRecords::gdiCallCount() const { return impl_->intercepted.gdiCalls; }
int HostRecords::gdiCallCount(const std::string& routine) const {
    auto it = impl_->intercepted.gdiCallsByRoutine.find(routine);
    // A routine that was never called counts 0.
    return it == impl_->intercepted.gdiCallsByRoutine.end() ? 0 : it->second;
}
const std::vector<std::string>& HostRecords::errors() const { return impl_->errors; }
const std::vector<HostError>& HostRecords::hostErrors() const { return impl_->typedErrors; }
const std::vector<std::string>& HostRecords::notes() const { return impl_->notes; }

LinkageRecord* PanelHost::linkage() { return impl_->linkage; }
ImportTableRecord* PanelHost::importTable() { return impl_->importTable; }
GaugeHeader* PanelHost::gauge() { return impl_->gauge; }
uint32_t PanelHost::headerVersion() const { return impl_->version(); }
HMODULE PanelHost::module() const { return impl_->module; }
// Null when nothing is loaded, because the block exists only between load and unload.
PanelServices* PanelHost::services() { return impl_->block ? &impl_->block->table : nullptr; }
PanelServicesBlock* PanelHost::servicesBlock() { return impl_->block.get(); }

int HostDrawing::width() const { return impl_->drawingWidth; }
int HostDrawing::height() const { return impl_->drawingHeight; }
const std::vector<uint32_t>& HostDrawing::drawing() const { return impl_->lastDrawing; }
uint32_t HostDrawing::pixel(int x, int y) const {
    const Impl& s = *impl_;
    // Outside the drawing, or before the first one, gives 0.
    if (x < 0 || y < 0 || x >= s.drawingWidth || y >= s.drawingHeight || s.lastDrawing.empty())
        return 0;
    // Row by row: (3, 2) in a drawing 100 wide is index 203; the cast keeps the product in size_t.
    return s.lastDrawing[static_cast<size_t>(y) * s.drawingWidth + x];
}
int HostDrawing::plotCount() const { return impl_->plotCount; }
void PanelHost::setSurfaceEnabled(bool enabled) { impl_->surfaceEnabled = enabled; }
void PanelHost::setParameterText(const std::string& text) { impl_->parameterText = text; }
void PanelHost::setTrafficWorld(std::unique_ptr<TrafficWorld> world) {
    impl_->sim->world = std::move(world);
}
TrafficWorld* PanelHost::trafficWorld() { return impl_->world(); }

double HostDrawing::iconValue(const ElementHeader* icon) const {
    auto it = impl_->elements.find(icon);
    // NaN for an element the host does not hold, so a missing element is not mistaken for a value.
    return it == impl_->elements.end() ? std::numeric_limits<double>::quiet_NaN()
                                       : it->second.iconValue;
}
double HostDrawing::textValue(const ElementHeader* string) const {
    auto it = impl_->elements.find(string);
    return it == impl_->elements.end() ? std::numeric_limits<double>::quiet_NaN()
                                       : it->second.textValue;
}
std::pair<double, double> HostDrawing::sliderValues(const ElementHeader* slider) const {
    auto it = impl_->elements.find(slider);
    // An unknown slider reads (0, 0).
    return it == impl_->elements.end()
               ? std::pair<double, double>{0.0, 0.0}
               : std::pair<double, double>{it->second.sliderX, it->second.sliderY};
}
HDC HostDrawing::surfaceDc(const ElementHeader* element) const {
    auto it = impl_->elements.find(element);
    return it == impl_->elements.end() ? nullptr : it->second.surfaceDc;
}

}  // namespace panelhost

namespace panelhost {

bool HostFaults::canFail(const std::string& routine) { return Interception::canFail(routine); }

bool HostFaults::failCall(const std::string& routine, int nth, FailMode mode) {
    return impl_->intercepted.failCall(routine, nth, mode);
}

void HostFaults::clearFaults() { impl_->intercepted.clearFaults(); }

const std::vector<InjectedFailure>& HostFaults::injectedFailures() const {
    return impl_->callLog.all<InjectedFailure>();
}

const std::vector<FileOpenRecord>& HostRecords::fileOpens() const {
    return impl_->callLog.all<FileOpenRecord>();
}

std::vector<std::string> HostRecords::threadStarts() const {
    std::vector<std::string> routines;
    // Keeps only the routine names, in the log's order.
    for (const ThreadStartCall& start : impl_->callLog.all<ThreadStartCall>())
        routines.push_back(start.routine);
    return routines;
}

}  // namespace panelhost
